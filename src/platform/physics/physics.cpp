// The Physics service: component registration and the queries. Transform sync and contact
// dispatch are in physics_sync.cpp and physics_dispatch.cpp.

#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_pose.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace bv {

Physics::Physics(Runtime& runtime) : runtime_(runtime) {}
Physics::~Physics() = default;

Physics& Physics::of(const Component& component) {
  return component.runtime().service<Physics>();
}

// ---------------------------------------------------------------- colliders

WheelCollider* Physics::asWheel(Collider* c) {
  // The kind tag set in the constructor decides the cast, so no RTTI is needed. Null means "not a
  // wheel", which lets callers use the result as both test and pointer.
  return c->kind_ == Collider::Kind::Wheel ? static_cast<WheelCollider*>(c) : nullptr;
}

CharacterController* Physics::asController(Collider* c) {
  return c->kind_ == Collider::Kind::Controller ? static_cast<CharacterController*>(c) : nullptr;
}

// Walks from the collider's own object up through its parents and returns the first live body, so
// the nearest one wins. Bodies that are not live are passed over: a collider below a body refused
// for the limit binds to a live body further up, or stays static when there is none.
Rigidbody* Physics::bodyFor(const Collider& collider) const {
  for (const GameObject* o = &collider.gameObject(); o; o = o->parentObject()) {
    for (Rigidbody* body : o->getComponents<Rigidbody>())
      if (body->live()) return body;
  }
  return nullptr;
}

// Serves both the first enabling and each later one. A disabled collider keeps its slot, and a
// shape or controller keeps its world object too, so coming back means refreshing that object, not
// building a second one.
void Physics::add(Collider& collider) {
  bool fresh = collider.slot_ == UINT32_MAX;
  // The slot has to exist before anything is created, because the create functions hand it to the
  // world as the user value that leads back to this component.
  if (fresh) collider.slot_ = colliders_.insert(collider);
  if (auto* wheel = asWheel(&collider)) {
    createWheel(*wheel);
    return;
  }
  if (auto* controller = asController(&collider)) {
    if (!controller->controller_) {
      createController(*controller);
    } else {
      // The transform may have moved while the controller was off, so the capsule is placed at the
      // current position before it is switched on again.
      controller->syncedPosition_ = worldPose(controller->transform()).position;
      world_.setControllerPosition(controller->controller_, controller->syncedPosition_);
      world_.setColliderEnabled(controller->id_, true);
    }
    return;
  }
  // An empty id means the shape was never created or was rejected as invalid, so enabling the
  // collider again retries a rejected one.
  if (!collider.id_) {
    createShape(collider);
    return;
  }
  // The hierarchy may have changed while the collider was off. The body is settled first, since
  // the pose is stored relative to it, and the collider is enabled last so that it does not return
  // with stale data.
  attach(collider);
  syncCollider(collider);
  world_.setColliderEnabled(collider.id_, true);
}

// Shapes and controllers are only switched off and keep their ids. Wheels are destroyed on disable
// and built anew on enable, which also looks up their body again.
void Physics::setEnabled(Collider& collider, bool enabled) {
  if (auto* wheel = asWheel(&collider)) {
    if (enabled) {
      createWheel(*wheel);
    } else if (wheel->wheel_) {
      world_.destroyWheel(wheel->wheel_);
      wheel->wheel_ = {};
      wheel->body_ = nullptr;
    }
    return;
  }
  if (enabled) {
    add(collider);
  } else if (collider.id_) {
    world_.setColliderEnabled(collider.id_, false);
  }
}

// Takes the collider out for good. Each handle is tested before use and cleared afterwards, so a
// second call changes nothing. A controller's id_ names the collider that came with its capsule,
// so it is cleared here without a destroyCollider call of its own.
void Physics::remove(Collider& collider) {
  if (auto* wheel = asWheel(&collider)) {
    if (wheel->wheel_) world_.destroyWheel(wheel->wheel_);
    wheel->wheel_ = {};
  } else if (auto* controller = asController(&collider)) {
    if (controller->controller_) world_.destroyController(controller->controller_);
    controller->controller_ = {};
  } else if (collider.id_) {
    world_.destroyCollider(collider.id_);
  }
  collider.id_ = {};
  collider.body_ = nullptr;
  if (collider.slot_ != UINT32_MAX) colliders_.erase(collider.slot_);
  collider.slot_ = UINT32_MAX;
}

// Builds the world collider from the component's current state and records what was sent in the
// synced fields. On failure id_ and body_ stay empty but the slot is kept.
void Physics::createShape(Collider& collider) {
  const Transform& t = collider.transform();
  WorldTrs trs = worldTrs(t);
  physics::ColliderDesc desc;
  desc.shape = collider.shape();
  // A pose holds only position and rotation, so the world scale travels with the shape.
  desc.shape.scale = trs.scale;
  desc.isTrigger = collider.isTrigger_;
  desc.layer = clampLayer(collider.gameObject().layer());
  desc.user = collider.slot_;
  Rigidbody* body = bodyFor(collider);
  desc.body = body ? body->id_ : physics::BodyId{};
  // Attached colliders are placed in their body's frame, static ones in world space. With an
  // unrotated body at (10, 0, 0) and a collider at (10, 2, 0), the pose sent is (0, 2, 0).
  desc.pose = body ? relativePose(worldPose(body->transform()), trs.pose) : trs.pose;
  collider.id_ = world_.createCollider(desc);
  if (!collider.id_) {
    runtime_.log().error("Physics: collider on '" + collider.gameObject().path() +
                         "' has an invalid shape or pose and was not added");
    return;
  }
  collider.body_ = body;
  collider.syncedParent_ = t.parent();
  collider.syncedPose_ = desc.pose;
  collider.syncedScale_ = desc.shape.scale;
  collider.syncedLayer_ = desc.layer;
  // A new world collider is heard until the next sync works it out.
  collider.heard_ = true;
  collider.heardVersion_ = UINT32_MAX;
}

// Looks up the body again and rebinds only when it differs from the current one. The collider
// keeps its world pose across the change; what changes is the frame of syncedPose_, which is the
// body's while attached and the world's otherwise.
void Physics::attach(Collider& collider) {
  if (!collider.id_ || asController(&collider)) return;
  Rigidbody* body = bodyFor(collider);
  if (body == collider.body_.get()) return;
  physics::Pose world = worldPose(collider.transform());
  if (body) {
    collider.syncedPose_ = relativePose(worldPose(body->transform()), world);
    world_.attachCollider(collider.id_, body->id_, collider.syncedPose_);
  } else {
    collider.syncedPose_ = world;
    world_.detachCollider(collider.id_, world);
  }
  collider.body_ = body;
}

// Handles plain shapes only; controllers and wheels have controllerChanged and wheelChanged.
// Without an id there is nothing to update, since createShape reads the fields afresh.
void Physics::shapeChanged(Collider& collider) {
  if (!collider.id_ || collider.kind_ != Collider::Kind::Shape) return;
  physics::ShapeDesc shape = collider.shape();
  shape.scale = worldTrs(collider.transform()).scale;
  world_.setColliderShape(collider.id_, shape);
  collider.syncedScale_ = shape.scale;
}

// ---------------------------------------------------------------- controllers and wheels

namespace {

// Height follows |y| and radius the larger of |x| and |z|, so a mirrored scale cannot make them
// negative, while the center keeps the sign. With scale (2, 3, -4), height 2, radius 0.5 and
// center (0, 1, 1) become height 6, radius 2 and center (0, 3, -4). The other settings, such as
// stepOffset and skinWidth, are not scaled.
physics::ControllerSettings scaled(const physics::ControllerSettings& s, Vector3 scale) {
  physics::ControllerSettings out = s;
  out.height = s.height * std::fabs(scale.y);
  out.radius = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
  out.center = Vector3::scale(s.center, scale);
  return out;
}

}  // namespace

void Physics::createController(CharacterController& controller) {
  physics::ControllerDesc desc;
  WorldTrs trs = worldTrs(controller.transform());
  desc.position = trs.pose.position;
  desc.settings = scaled(controller.settings_, trs.scale);
  desc.layer = clampLayer(controller.gameObject().layer());
  desc.user = controller.slot_;
  controller.controller_ = world_.createController(desc);
  // The capsule's own collider id is stored as well, so query results can be matched to the
  // controller as they are to any other collider.
  controller.id_ = world_.controllerCollider(controller.controller_);
  controller.syncedPosition_ = desc.position;
  controller.syncedLayer_ = desc.layer;
}

void Physics::controllerChanged(CharacterController& controller) {
  if (!controller.controller_) return;
  world_.setControllerSettings(
      controller.controller_, scaled(controller.settings_, worldTrs(controller.transform()).scale));
}

// The transform decides where the move starts and the world decides where it ends. A disabled
// controller still has its handle, so the enabled state is tested separately.
CollisionFlags Physics::move(CharacterController& controller, Vector3 motion) {
  if (!controller.controller_ || !controller.isActiveAndEnabled()) {
    runtime_.log().warning("CharacterController.move called on an inactive controller on '" +
                           controller.gameObject().path() + "'");
    return CollisionFlags::None;
  }
  Transform& t = controller.transform();
  Vector3 position = worldPose(t).position;
  // A difference from the last synced position means something else moved the transform, so the
  // capsule is teleported there before the move.
  if (!sameVector(position, controller.syncedPosition_))
    world_.setControllerPosition(controller.controller_, position);
  CollisionFlags flags = world_.move(controller.controller_, motion, runtime_.time().deltaTime());
  t.setPosition(world_.controllerPosition(controller.controller_));
  // Read back from the transform rather than copied from the world: going through parent
  // transforms can round the value, and the next call's comparison would then take that for a
  // teleport.
  controller.syncedPosition_ = worldPose(t).position;
  return flags;
}

// A wheel exists in the world only together with a live body. Without one this returns quietly and
// the wheel stays registered by its slot; reattachBelow calls again when a body is added above it.
void Physics::createWheel(WheelCollider& wheel) {
  if (wheel.wheel_) return;
  Rigidbody* body = bodyFor(wheel);
  if (!body) return;
  physics::WheelDesc desc;
  desc.body = body->id_;
  desc.settings = wheel.settings();
  desc.settings.position = wheelPosition(wheel.transform(), wheel.center_, body->transform());
  wheel.wheel_ = world_.createWheel(desc);
  wheel.body_ = body;
  wheel.syncedPosition_ = desc.settings.position;
  // Torque, brake and steering live in the component, so they are sent again to each new world
  // wheel and survive a disable or a change of body.
  world_.setMotorTorque(wheel.wheel_, wheel.motorTorque_);
  world_.setBrakeTorque(wheel.wheel_, wheel.brakeTorque_);
  world_.setSteerAngle(wheel.wheel_, wheel.steerAngle_);
}

void Physics::wheelChanged(WheelCollider& wheel) {
  if (!wheel.wheel_) return;
  physics::WheelSettings settings = wheel.settings();
  // The position in use is relative to the body and was worked out from the transforms, so the
  // last synced one is put in before the settings are sent.
  settings.position = wheel.syncedPosition_;
  world_.setWheelSettings(wheel.wheel_, settings);
}

// ---------------------------------------------------------------- bodies

void Physics::add(Rigidbody& body) {
  if (body.live()) return;
  if (body.slot_ == UINT32_MAX) {
    // Slots in use are all slots minus the free ones: 515 items with 3 free make 512, so the next
    // body is refused. A refused body gets no slot, and a later add can try again once one is
    // freed.
    if (bodies_.items.size() - bodies_.free.size() >= kMaxBodies) {
      if (!bodyLimitWarned_) {
        runtime_.log().warning("Physics: more than " + std::to_string(kMaxBodies) + " rigid bodies; " +
                               body.gameObject().name() + " and any later ones are not simulated");
        bodyLimitWarned_ = true;
      }
      return;
    }
    body.slot_ = bodies_.insert(body);
  }
  physics::BodyDesc desc;
  desc.pose = worldPose(body.transform());
  desc.mass = body.mass_;
  desc.drag = body.drag_;
  desc.angularDrag = body.angularDrag_;
  desc.isKinematic = body.isKinematic_;
  desc.useGravity = body.useGravity_;
  desc.constraints = body.constraints_;
  desc.canSleep = body.canSleep_;
  body.id_ = world_.createBody(desc);
  body.physics_ = this;
  body.syncedPose_ = desc.pose;
  // Runs last because bodyFor finds only live bodies. Colliders registered earlier, as static or
  // on a body further up, can now move to this one.
  reattachBelow(body);
}

// Visits all registered colliders below the body, but bodyFor still decides for each, so those
// with a nearer live body stay with it.
void Physics::reattachBelow(Rigidbody& body) {
  for (Collider* c : body.gameObject().getComponentsInChildren<Collider>(true)) {
    if (c->slot_ == UINT32_MAX) continue;  // not in the world
    if (auto* wheel = asWheel(c)) {
      if (!wheel->isActiveAndEnabled()) continue;
      // createWheel returns early for a wheel that exists, so one on another body must be
      // destroyed first to be built on the right one.
      if (wheel->wheel_ && bodyFor(*wheel) != wheel->body_.get()) {
        world_.destroyWheel(wheel->wheel_);
        wheel->wheel_ = {};
      }
      createWheel(*wheel);
    } else {
      attach(*c);
    }
  }
}

// Works in two passes around the destruction. The first drops the links to this body, the second
// finds each collider a new home, which may be a body further up. The list is gathered once and
// serves both.
void Physics::remove(Rigidbody& body) {
  if (body.live()) {
    std::vector<Collider*> below = body.gameObject().getComponentsInChildren<Collider>(true);
    for (Collider* c : below) {
      if (c->body_.get() != &body) continue;
      c->body_ = nullptr;  // the world keeps them, static, where they are
      if (auto* wheel = asWheel(c)) wheel->wheel_ = {};  // die with the body
    }
    world_.destroyBody(body.id_);
    // Cleared before the second pass so that bodyFor no longer returns this body.
    body.id_ = {};
    for (Collider* c : below) {
      if (c->slot_ == UINT32_MAX) continue;
      if (auto* wheel = asWheel(c)) {
        if (wheel->isActiveAndEnabled()) createWheel(*wheel);
      } else {
        attach(*c);
        syncCollider(*c);
      }
    }
  }
  // Outside the live check, so a slot held by a body that is not live is given back too.
  if (body.slot_ != UINT32_MAX) bodies_.erase(body.slot_);
  body.slot_ = UINT32_MAX;
}

// ---------------------------------------------------------------- 2D

void Physics::add(BoxCollider2D& box) {
  if (box.id_) return;
  box.slot_ = boxes2D_.insert(box);
  physics::Box2DDesc desc;
  desc.user = box.slot_;
  desc.layer = clampLayer(box.gameObject().layer());
  box.id_ = world_.world2D().createBox(desc);
  // The description carries only slot and layer, so a sync follows at once to bring in the rest of
  // the box's state.
  sync2D();
}

void Physics::remove(BoxCollider2D& box) {
  if (box.id_) world_.world2D().destroy(box.id_);
  box.id_ = {};
  if (box.slot_ != UINT32_MAX) boxes2D_.erase(box.slot_);
  box.slot_ = UINT32_MAX;
}

RaycastHit2D Physics::overlapPoint2D(Vector2 point, std::uint32_t layerMask) {
  sync2D();  // 2D boxes are few and often tweened: always current
  RaycastHit2D hit;
  auto found = world_.world2D().overlapPoint(point, layerMask);
  if (!found) return hit;
  BoxCollider2D* box = boxes2D_.at(found->user);
  // Slots are reused, so the id must match as well; otherwise a result could name a different box
  // that took over the slot.
  if (!box || box->id_ != found->collider) return hit;
  hit.collider = box;
  hit.point = point;
  return hit;
}

// ---------------------------------------------------------------- queries

Collider* Physics::colliderOf(physics::ColliderId id) const {
  // Goes from id to user value to slot to component. Validity is checked before the user value is
  // read, and the final id comparison rejects a component that has since taken over the slot.
  if (!world_.isValid(id)) return nullptr;
  Collider* c = colliders_.at(world_.colliderUser(id));
  return c && c->id_ == id ? c : nullptr;
}

// When the slot's component no longer matches the world collider, the hit keeps its point, normal
// and distance but its collider reads as empty.
RaycastHit Physics::toHit(const physics::RaycastHit& h) const {
  RaycastHit hit;
  Collider* c = colliders_.at(h.user);
  if (c && c->id_ == h.collider) hit.collider = c;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  return hit;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  auto found = world_.raycast(origin, direction, maxDistance, layerMask, triggers);
  if (!found) return false;
  hit = toHit(*found);
  return true;
}

// Answers yes or no only, so no component is looked up.
bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return world_.raycast(origin, direction, maxDistance, layerMask, triggers).has_value();
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  for (const physics::RaycastHit& h :
       world_.raycastAll(origin, direction, maxDistance, layerMask, triggers))
    hits.push_back(toHit(h));
  return hits;
}

bool Physics::linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  auto found = world_.linecast(start, end, layerMask, triggers);
  if (!found) return false;
  hit = toHit(*found);
  return true;
}

bool Physics::linecast(Vector3 start, Vector3 end, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  return world_.linecast(start, end, layerMask, triggers).has_value();
}

bool Physics::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
  auto found = world_.sphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
  if (!found) return false;
  hit = toHit(*found);
  return true;
}

std::vector<Collider*> Physics::overlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  // Ids without a matching component are left out, and the rest keep the world's order. The result
  // holds plain pointers, unlike the Ref in a hit, so it should not be kept beyond the colliders'
  // lifetime.
  std::vector<Collider*> out;
  for (physics::ColliderId id : world_.overlapSphere(center, radius, layerMask, triggers))
    if (Collider* c = colliderOf(id)) out.push_back(c);
  return out;
}

}  // namespace bv
