// Character controller: an upright capsule moved by collide-and-slide.
//
// move() runs three sweeps of the capsule grown by the skin width: up (the upward part of
// the motion, plus the step offset when walking on ground), sideways with up to four
// slides, then down (the downward part plus whatever the step lifted). Surfaces within the
// slope limit are walked up; steeper ones are walls. If the step lands the capsule on a
// wall-steep surface higher than it started, the move is redone without the step, so steps
// never climb steep slopes. Overlaps (something moved into the capsule) are resolved first.

#include <algorithm>
#include <cmath>

#include "platform/physics/finite_checks.h"
#include "platform/physics/query_callbacks.h"

namespace bv::physics {

namespace {

// Cap on the sideways sweeps in one attempt. Motion still left after the fourth is dropped, not
// carried over to the next move.
constexpr int kSlideIterations = 4;
// Each recovery pass resolves only the deepest overlap, so a capsule wedged between several
// surfaces can need more than one. What remains after the fourth pass is left as it is.
constexpr int kRecoverIterations = 4;
constexpr float kBackOff = 1e-3f;  // stop this short of a hit so the next sweep starts clear


// Both createController() and setControllerSettings() store settings through here, so the rest of
// the code can rely on finite values in range. A radius of -2 becomes 0.001, while a NaN radius
// becomes 0.5.
ControllerSettings clean(const ControllerSettings& s) {
  ControllerSettings out = s;
  // The finiteness test has to come first: std::max(NaN, min) would return the NaN.
  auto positive = [](float v, float min, float fallback) {
    return std::isfinite(v) ? std::max(v, min) : fallback;
  };
  out.radius = positive(s.radius, 1e-3f, 0.5f);
  out.height = positive(s.height, 0.0f, 2.0f);
  // move() takes the cosine of this angle. Between 0 and 180 degrees the cosine only falls, so a
  // larger limit makes more surfaces walkable.
  out.slopeLimit = std::isfinite(s.slopeLimit) ? std::clamp(s.slopeLimit, 0.0f, 180.0f) : 45.0f;
  out.stepOffset = positive(s.stepOffset, 0.0f, 0.3f);
  out.skinWidth = positive(s.skinWidth, 1e-4f, 0.08f);
  out.minMoveDistance = positive(s.minMoveDistance, 0.0f, 0.001f);
  if (!finite(s.center)) out.center = {};
  return out;
}

// Half the straight middle part of the capsule; height includes both round caps. Height 2 and
// radius 0.5 give 0.5, and a height below twice the radius gives 0, which is a sphere.
float halfSegment(const ControllerSettings& s) {
  return std::max(0.0f, s.height * 0.5f - s.radius);
}

// Keeps the deepest overlap found by one contactTest() and the direction that pushes the capsule
// out of it. Nothing resets the result, so recover() makes a new one for each pass.
struct Penetration final : btCollisionWorld::ContactResultCallback {
  Penetration(const PhysicsWorld::Impl& impl, const QueryFilter& filter,
              const btCollisionObject* self)
      : impl(impl), filter(filter), self(self) {}

  // Coarse check before contacts are computed. A body passes here if one of its layers fits, so
  // addSingleResult() still has to check the collider actually touched.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl.objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // The capsule can be either object of the pair, and both the child index and the sign of the
    // normal depend on which one it is.
    bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const ColliderRecord* c = impl.resolve(other, selfFirst ? index1 : index0);
    if (!c || !impl.colliderPasses(*c, filter)) return 0;
    // Distances are negative when shapes overlap. Since deepest starts at 0, contacts that merely
    // touch or are still apart never count.
    if (cp.getDistance() < deepest) {
      deepest = cp.getDistance();
      // Bullet's normal points from B towards A, so it already leads out when the capsule is A and
      // must be turned round when it is B.
      push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }

  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  const btCollisionObject* self;
  float deepest = 0.0f;
  btVector3 push{0, 0, 0};
};

// Working state for a single move() call. It holds references into the slot maps, so it must not
// outlive the call or any insertion there.
struct Mover {
  PhysicsWorld::Impl& m;
  ControllerRecord& ctrl;
  ColliderRecord& self;
  QueryFilter filter;
  // Smallest upward part of a unit normal that still counts as ground, about 0.707 for a 45 degree
  // limit.
  float minWalkableY;

  struct Hit {
    bool hit = false;
    btVector3 normal{0, 0, 0};
  };

  // Moves `centre` by `delta`, stopping short of the first surface that opposes it.
  Hit sweep(btVector3& centre, const btVector3& delta) const {
    float length = delta.length();
    if (length < 1e-6f) return {};
    btVector3 dir = delta / length;
    btTransform from(btQuaternion::getIdentity(), centre);
    btTransform to(btQuaternion::getIdentity(), centre + delta);
    ClosestSweep cb(m, filter);
    cb.skipStartOverlap = false;
    cb.opposingOnly = true;
    cb.direction = dir;
    // The swept shape is larger than the real collider by the skin width, so a stop leaves the
    // collider about that far from the surface.
    m.world.convexSweepTest(ctrl.sweepShape.get(), from, to, cb);
    if (!cb.hit) {
      centre += delta;
      return {};
    }
    // The fraction is a share of the whole length: 0.4 of 0.5 is 0.2, less the back-off gives
    // 0.199. The clamp keeps a hit right at the start from moving the capsule backwards.
    centre += dir * std::max(0.0f, cb.m_closestHitFraction * length - kBackOff);
    return {true, cb.normal.normalized()};
  }

  // With a limit of 90 degrees or more minWalkableY is below 0, so upright walls pass too. The
  // slide loop therefore asks this even for normals that point down.
  bool walkable(const btVector3& n) const { return n.y() >= minWalkableY; }

  void recover(btVector3& centre) const {
    btCollisionObject& object = *self.object;
    for (int i = 0; i < kRecoverIterations; ++i) {
      // contactTest() reads the object's own transform, so it must follow centre before each pass.
      // move() writes the final transform afterwards.
      object.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
      Penetration cb(m, filter, &object);
      m.world.contactTest(&object, cb);
      if (cb.deepest >= -1e-4f) break;
      // An overlap 0.05 deep moves the capsule 0.051, just past contact.
      centre += cb.push * (-cb.deepest + kBackOff);
    }
  }

  struct Attempt {
    btVector3 centre;
    CollisionFlags flags = CollisionFlags::None;
    bool landedSteep = false;
  };

  // Writes nothing to the controller, so move() can discard the result and run it again from the
  // same start.
  Attempt attempt(const btVector3& start, Vector3 displacement, float stepUp) const {
    Attempt out{start};
    btVector3& centre = out.centre;
    const btVector3 up(0, 1, 0);

    float rise = std::max(displacement.y, 0.0f) + stepUp;
    float stepped = 0.0f;
    if (rise > 0.0f) {
      float before = centre.y();
      Hit h = sweep(centre, up * rise);
      if (h.hit) out.flags |= CollisionFlags::Above;
      // Only the step part is given back by the down sweep, and no more than was really climbed.
      // Rising 0.2 with a step of 0.3 climbs 0.5 and returns 0.3; a ceiling that stops a pure step
      // after 0.1 returns 0.1.
      stepped = std::min(centre.y() - before, stepUp);
    }

    btVector3 remaining(displacement.x, 0.0f, displacement.z);
    for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
      btVector3 before = centre;
      Hit h = sweep(centre, remaining);
      if (!h.hit) break;
      // Take off the distance already covered first, so that only the unused motion is redirected.
      remaining -= centre - before;
      const btVector3& n = h.normal;
      if (n.y() < -1e-3f && !walkable(n)) {
        out.flags |= CollisionFlags::Above;
        remaining -= n * remaining.dot(n);
      } else if (walkable(n)) {
        // Motion (1, 0, 0) against normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
        remaining -= n * remaining.dot(n);  // along the slope, climbing it
      } else {
        out.flags |= CollisionFlags::Sides;
        // Flattening the normal keeps a steep slope from turning sideways motion into a climb.
        btVector3 across(n.x(), 0.0f, n.z());
        if (across.length2() > 1e-12f) {
          across.normalize();
          remaining -= across * remaining.dot(across);  // along the wall, never up it
        }
      }
    }

    // When there is neither downward motion nor a step to give back, no down sweep runs, Below
    // stays unset and move() records the controller as not grounded.
    float drop = std::max(-displacement.y, 0.0f) + stepped;
    if (drop > 0.0f) {
      Hit h = sweep(centre, -up * drop);
      if (h.hit) {
        out.flags |= CollisionFlags::Below;
        // Below is set on steep surfaces as well, so grounded means something is underneath, not
        // that it can be walked on.
        out.landedSteep = !walkable(h.normal);
      }
    }
    return out;
  }
};

}  // namespace

// Returns an empty id for a non-finite position or a layer out of range. The controller is
// inserted before its collider because each record stores the other's id.
ControllerId PhysicsWorld::createController(const ControllerDesc& desc) {
  Impl& m = *impl_;
  if (!finite(desc.position) || desc.layer < 0 || desc.layer >= kLayerCount) return {};
  ControllerRecord record;
  record.settings = clean(desc.settings);
  record.position = desc.position;
  ControllerId id = m.controllers.insert(std::move(record));
  ControllerRecord& ctrl = *m.controllers.get(id);

  ColliderRecord collider;
  collider.serial = m.nextSerial++;
  collider.enabled = desc.enabled;
  collider.layer = desc.layer;
  collider.user = desc.user;
  collider.controller = id;
  ColliderId cid = m.colliders.insert(std::move(collider));
  ctrl.collider = cid;
  ColliderRecord& c = *m.colliders.get(cid);
  c.id = cid;
  // Builds the collider shape and the sweep shape and places the capsule in the world; until this
  // call the collider is detached.
  setControllerSettings(id, ctrl.settings);
  return id;
}

void PhysicsWorld::destroyController(ControllerId id) {
  Impl& m = *impl_;
  ControllerRecord* ctrl = m.controllers.get(id);
  if (!ctrl) return;
  if (ColliderRecord* c = m.colliders.get(ctrl->collider)) {
    // Disabling takes the engine object out of the world before erase() destroys the record that
    // owns it. Otherwise the world would keep a dangling pointer.
    m.changeCollider(*c, [](ColliderRecord& r) { r.enabled = false; });
    m.colliders.erase(ctrl->collider);
  }
  m.controllers.erase(id);
}

bool PhysicsWorld::isValid(ControllerId id) const {
  return impl_->controllers.get(id) != nullptr;
}

ColliderId PhysicsWorld::controllerCollider(ControllerId id) const {
  const ControllerRecord* ctrl = impl_->controllers.get(id);
  return ctrl ? ctrl->collider : ColliderId{};
}

ControllerSettings PhysicsWorld::controllerSettings(ControllerId id) const {
  const ControllerRecord* ctrl = impl_->controllers.get(id);
  return ctrl ? ctrl->settings : ControllerSettings{};
}

void PhysicsWorld::setControllerSettings(ControllerId id, const ControllerSettings& settings) {
  Impl& m = *impl_;
  ControllerRecord* ctrl = m.controllers.get(id);
  ColliderRecord* c = ctrl ? m.colliders.get(ctrl->collider) : nullptr;
  if (!c) return;
  ctrl->settings = clean(settings);
  const ControllerSettings& s = ctrl->settings;
  m.changeCollider(*c, [&](ColliderRecord& r) {
    r.shape = ShapeDesc::capsule(s.radius, s.height, CapsuleAxis::Y, s.center);
    r.pose = {ctrl->position, Quaternion::identity()};
    m.rebuildShape(r);
  });
  // Only the radius grows, which adds the skin on every side: radius 0.5, height 2 and skin 0.08
  // give a capsule 2.16 tall. It must be rebuilt with the collider or sweeps would use the old
  // size.
  ctrl->sweepShape =
      std::make_unique<btCapsuleShape>(s.radius + s.skinWidth, 2.0f * halfSegment(s));
}

Vector3 PhysicsWorld::controllerPosition(ControllerId id) const {
  const ControllerRecord* ctrl = impl_->controllers.get(id);
  return ctrl ? ctrl->position : Vector3{};
}

// Teleports without sweeping. Velocity is cleared so the jump is not reported as speed, while
// flags and grounded keep their values from the last move.
void PhysicsWorld::setControllerPosition(ControllerId id, Vector3 position) {
  Impl& m = *impl_;
  ControllerRecord* ctrl = m.controllers.get(id);
  if (!ctrl || !finite(position)) return;
  ctrl->position = position;
  ctrl->velocity = {};
  ColliderRecord& c = *m.colliders.get(ctrl->collider);
  c.pose.position = position;
  // A disabled collider has no engine object to update, so only its stored pose changes.
  if (c.placement == Placement::Controller) {
    c.object->setWorldTransform(m.shapeWorldTransform(c));
    m.world.updateSingleAabb(c.object.get());
  }
}

CollisionFlags PhysicsWorld::move(ControllerId id, Vector3 displacement, float dt) {
  Impl& m = *impl_;
  ControllerRecord* ctrl = m.controllers.get(id);
  if (!ctrl) return CollisionFlags::None;
  ColliderRecord& self = *m.colliders.get(ctrl->collider);
  // Returning here leaves position, velocity, flags and grounded untouched.
  if (self.placement != Placement::Controller || !finite(displacement)) return CollisionFlags::None;
  const ControllerSettings& s = ctrl->settings;
  if (displacement.magnitude() < s.minMoveDistance) {
    // Too small to move: nothing touched, the grounded state stays as it was.
    ctrl->velocity = {};
    // After this, isGrounded() can be true while collisionFlags() is None. Overlap recovery is
    // skipped as well.
    ctrl->flags = CollisionFlags::None;
    return ctrl->flags;
  }

  // The small slack lets a surface exactly at the slope limit pass despite rounding.
  Mover mover{m, *ctrl, self, {}, std::cos(s.slopeLimit * mathf::kDeg2Rad) - 1e-4f};
  mover.filter.solidOnly = true;
  mover.filter.hitTriggers = false;
  mover.filter.collideWithLayer = self.layer;
  // The sweeps start inside the controller's own capsule, which would otherwise block them.
  mover.filter.excludeObject = self.object.get();

  btVector3 start = toBt(ctrl->position + s.center);
  btVector3 centre = start;
  mover.recover(centre);
  // Uses the ground state of the previous move, so an airborne controller gets no step.
  bool walking = ctrl->grounded &&
                 (displacement.x * displacement.x + displacement.z * displacement.z) > 1e-12f;
  float stepUp = walking ? s.stepOffset : 0.0f;
  Mover::Attempt result = mover.attempt(centre, displacement, stepUp);
  // Height is compared with the recovered centre, so being pushed up out of an overlap is not
  // mistaken for a climb.
  if (stepUp > 0.0f && result.landedSteep && result.centre.y() > centre.y() + 1e-4f)
    result = mover.attempt(centre, displacement, 0.0f);

  Vector3 before = ctrl->position;
  ctrl->position = fromBt(result.centre) - s.center;
  ctrl->flags = result.flags;
  ctrl->grounded = hasAny(result.flags, CollisionFlags::Below);
  // Measured from the distance really covered, including any recovery push: 0.1 in 0.02 s gives 5.
  // A zero, negative or non-finite dt gives zero velocity.
  ctrl->velocity = dt > 0.0f && std::isfinite(dt) ? (ctrl->position - before) / dt : Vector3{};
  self.pose.position = ctrl->position;
  self.object->setWorldTransform(m.shapeWorldTransform(self));
  // Queries find the capsule through its broadphase box, which would otherwise stay at the old
  // place.
  m.world.updateSingleAabb(self.object.get());
  return ctrl->flags;
}

bool PhysicsWorld::isGrounded(ControllerId id) const {
  const ControllerRecord* ctrl = impl_->controllers.get(id);
  return ctrl && ctrl->grounded;
}

CollisionFlags PhysicsWorld::collisionFlags(ControllerId id) const {
  const ControllerRecord* ctrl = impl_->controllers.get(id);
  return ctrl ? ctrl->flags : CollisionFlags::None;
}

Vector3 PhysicsWorld::controllerVelocity(ControllerId id) const {
  const ControllerRecord* ctrl = impl_->controllers.get(id);
  return ctrl ? ctrl->velocity : Vector3{};
}

}  // namespace bv::physics
