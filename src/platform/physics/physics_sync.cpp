// Transforms to the world before a step, dynamic bodies back to transforms after it.

#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_pose.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace bv {

// The order matters: edits made to transforms since the last step go in first, the world steps,
// and the results reach the transforms before dispatch, so contact callbacks see the poses this
// step produced. Transforms changed by a callback are picked up by the next syncTransforms.
void Physics::fixedStep(float fixedDelta) {
  syncTransforms();
  world_.step(fixedDelta);
  writeBack();
  dispatch();
}

void Physics::syncTransforms() {
  // Bodies first: attached colliders are placed relative to their body's transform.
  for (const Ref<Rigidbody>& ref : bodies_.items)
    if (Rigidbody* body = ref.get()) syncBody(*body);
  for (const Ref<Collider>& ref : colliders_.items) {
    Collider* c = ref.get();
    if (!c) continue;
    if (auto* wheel = asWheel(c)) {
      syncWheel(*wheel);
    } else if (auto* controller = asController(c)) {
      if (!controller->controller_) continue;
      // Only the position is compared and sent; turning or scaling the controller's object alone
      // sends nothing.
      Vector3 position = worldPose(controller->transform()).position;
      if (!sameVector(position, controller->syncedPosition_)) {
        world_.setControllerPosition(controller->controller_, position);
        controller->syncedPosition_ = position;
      }
      int layer = clampLayer(controller->gameObject().layer());
      if (layer != controller->syncedLayer_) {
        world_.setColliderLayer(controller->id_, layer);
        controller->syncedLayer_ = layer;
      }
    } else {
      syncCollider(*c);
    }
  }
}

void Physics::syncBody(Rigidbody& body) {
  if (!body.live()) return;
  const std::uint32_t version = body.transform().version();
  if (version == body.syncedVersion_) return;
  body.syncedVersion_ = version;
  physics::Pose pose = worldPose(body.transform());
  // The compare is exact, and writeBack stores the pose it wrote, so a body only the solver moved
  // is not placed again.
  if (samePose(pose, body.syncedPose_)) return;
  if (body.isKinematic_)
    world_.moveBody(body.id_, pose);  // travels, pushing what is in the way
  else
    world_.setBodyPose(body.id_, pose);
  body.syncedPose_ = pose;
}

void Physics::syncCollider(Collider& collider) {
  if (!collider.id_) return;
  const Transform& t = collider.transform();
  // Reparenting can change the body a collider belongs to.
  if (t.parent() != collider.syncedParent_) {
    // Attachment is settled before body_ is read below, so the versions and the relative pose
    // belong to the current body.
    collider.syncedParent_ = t.parent();
    attach(collider);
  }
  const std::uint32_t version = t.version();
  // Both versions count because an attached collider's pose is relative to its body, so moving
  // either one can change it. With the body at (10,0,0) and the collider at (10,1,0), both
  // unrotated, the pose is (0,1,0); shift both by 5 along x and it is still (0,1,0), so nothing is
  // sent.
  const std::uint32_t bodyVersion = collider.body_ ? collider.body_->transform().version() : 0;
  if (version != collider.syncedVersion_ || bodyVersion != collider.syncedBodyVersion_) {
    collider.syncedVersion_ = version;
    collider.syncedBodyVersion_ = bodyVersion;
    WorldTrs trs = worldTrs(t);
    physics::Pose pose =
        collider.body_ ? relativePose(worldPose(collider.body_->transform()), trs.pose) : trs.pose;
    if (!samePose(pose, collider.syncedPose_)) {
      world_.setColliderPose(collider.id_, pose);
      collider.syncedPose_ = pose;
    }
    // Scale is part of the shape, not of the pose, so a change goes through shapeChanged.
    if (!sameVector(trs.scale, collider.syncedScale_)) shapeChanged(collider);
  }
  // Checked outside the version test because the layer belongs to the game object, not the
  // transform. Going from layer 0 to 40 sends nothing, as 40 clamps to 0.
  int layer = clampLayer(collider.gameObject().layer());
  if (layer != collider.syncedLayer_) {
    world_.setColliderLayer(collider.id_, layer);
    collider.syncedLayer_ = layer;
  }
  syncHeard(collider);
}

// Trigger contacts go to the behaviours of the collider's object and of its body's object:
// a trigger pair with none on either side is not paired at all.
void Physics::syncHeard(Collider& collider) {
  const GameObject& own = collider.gameObject();
  const GameObject* bodyObject = collider.body_ ? &collider.body_->gameObject() : nullptr;
  const std::uint32_t bodyVersion = bodyObject ? bodyObject->componentsVersion() : 0;
  // The body's object is compared as well as its version, since two different bodies can have
  // equal version numbers.
  if (own.componentsVersion() == collider.heardVersion_ && bodyObject == collider.heardBodyObject_ &&
      bodyVersion == collider.heardBodyVersion_)
    return;
  collider.heardVersion_ = own.componentsVersion();
  collider.heardBodyObject_ = bodyObject;
  collider.heardBodyVersion_ = bodyVersion;
  auto listens = [](const GameObject& object, std::uint32_t callbacks) {
    for (const auto& c : object.components()) {
      if (c->typeInfo().callbacks & callbacks) return true;
    }
    return false;
  };
  const bool heard = listens(own, kCallsTriggerContacts) || (bodyObject && listens(*bodyObject, kCallsTriggerContacts));
  const bool hearsStay = listens(own, kCallsTriggerStay) || (bodyObject && listens(*bodyObject, kCallsTriggerStay));
  // Sent before the early return below: a behaviour that adds only a Stay callback can change this
  // while heard stays the same.
  world_.setColliderHearsStay(collider.id_, hearsStay);
  if (heard == collider.heard_) return;
  collider.heard_ = heard;
  world_.setColliderHeard(collider.id_, heard);
}

void Physics::syncWheel(WheelCollider& wheel) {
  if (!wheel.wheel_ || !wheel.body_) return;
  Vector3 position = wheelPosition(wheel.transform(), wheel.center_, wheel.body_->transform());
  // The position is in the body's frame, so a wheel carried along rigidly by its body normally
  // needs no update.
  if (sameVector(position, wheel.syncedPosition_)) return;
  wheel.syncedPosition_ = position;
  wheelChanged(wheel);
}

// Keeps no synced state: each live box is described afresh on every call. Rotation is reduced to
// the angle about z, while the z position is kept because it orders overlapping boxes.
void Physics::sync2D() {
  physics::PhysicsWorld2D& w = world_.world2D();
  for (const Ref<BoxCollider2D>& ref : boxes2D_.items) {
    BoxCollider2D* box = ref.get();
    if (!box || !box->id_) continue;
    const Transform& t = box->transform();
    WorldTrs trs = worldTrs(t);
    Vector3 scale = trs.scale;
    physics::Box2DDesc desc;
    desc.position = trs.pose.position;
    desc.rotation = trs.pose.rotation.eulerAngles().z;
    desc.size = box->size;
    desc.offset = box->offset;
    desc.scale = {scale.x, scale.y};
    desc.layer = clampLayer(box->gameObject().layer());
    desc.user = box->slot_;
    w.setBox(box->id_, desc);
  }
}

void Physics::writeBack() {
  for (const Ref<Rigidbody>& ref : bodies_.items) {
    Rigidbody* body = ref.get();
    if (!body || !body->live()) continue;
    bool follows = !body->isKinematic_ || body->moved_;  // kinematic: only after movePosition
    // Cleared before the sleeping test, so one movePosition counts for one step at most.
    body->moved_ = false;
    if (!follows || world_.isSleeping(body->id_)) continue;
    physics::Pose pose = world_.bodyPose(body->id_);
    Transform& t = body->transform();
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    // Read back through worldPose rather than copied from the solver: under a parent, the trip
    // through local values can round, and syncBody's exact compare would then take the difference
    // for an outside edit.
    body->syncedPose_ = worldPose(t);
    // Taken after both setters, so that their own changes do not look like new ones to syncBody.
    body->syncedVersion_ = t.version();
  }
}

}  // namespace bv
