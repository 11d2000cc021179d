// Rigid bodies: creation, mass properties, poses, velocities, forces.

#include <algorithm>
#include <cmath>

#include "platform/physics/finite_checks.h"
#include "platform/physics/world_impl.h"

namespace bv::physics {

namespace {

// Creates rigid bodies and changes their mass, pose, velocity and forces. A BodyRecord pairs a
// btRigidBody with a btCompoundShape of its enabled solid colliders, while its triggers are
// separate objects that syncTriggers moves along. Changes to the set of children or the kinematic
// state run between beginBodyChange, which takes the body out of the world and empties the
// compound, and endBodyChange, which refills it, works out mass properties and adds the body
// again. Mass and constraint changes need only applyMassProps, and the body stays in the world. A
// stale id makes a getter return a default and a setter do nothing.
constexpr float kMinMass = 1e-4f;
constexpr float kMaxMass = 1e9f;
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s


// NaN and infinity become 0, and so do negative values: -2 gives 0.
float cleanDrag(float d) {
  return std::isfinite(d) ? std::max(d, 0.0f) : 0.0f;
}
// Non-finite input gives 1; the rest is clamped, so 0 becomes 1e-4. A dynamic body thus never
// reaches the engine with zero mass, which would mark it static.
float cleanMass(float m) {
  return std::isfinite(m) ? std::clamp(m, kMinMass, kMaxMass) : 1.0f;
}

// One multiplier per axis, 0 where the axis is frozen and 1 where it is free. Freezing only y
// gives (1, 0, 1), so multiplying a velocity by it removes the y part.
btVector3 factor(Constraints c, Constraints x, Constraints y, Constraints z) {
  return {hasAny(c, x) ? 0.0f : 1.0f, hasAny(c, y) ? 0.0f : 1.0f, hasAny(c, z) ? 0.0f : 1.0f};
}

// Diagonal of the inertia tensor about the body origin, from the children's own inertia
// (shared by volume) moved by the parallel-axis rule. Off-diagonal terms are dropped.
btVector3 compoundInertia(const PhysicsWorld::Impl& m, const BodyRecord& b) {
  if (b.children.empty()) return btVector3(1, 1, 1) * (0.1f * b.mass);
  float total = 0.0f;
  for (ColliderId id : b.children) total += volume(m.colliders.get(id)->scaled);
  btVector3 sum(0, 0, 0);
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    const ColliderRecord* c = m.colliders.get(b.children[i]);
    // Mass is split by volume: children of volume 3 and 1 on an 8 kg body get 6 and 2 kg. If the
    // volumes sum to zero the split is even, which avoids dividing by zero.
    float share =
        total > 0.0f ? volume(c->scaled) / total : 1.0f / static_cast<float>(b.children.size());
    float mass = b.mass * share;
    btVector3 local;
    c->btShape->calculateLocalInertia(mass, local);
    // Index i is valid for both lists because endBodyChange adds to the compound and to children
    // in step.
    const btTransform& t = b.compound->getChildTransform(static_cast<int>(i));
    const btMatrix3x3& r = t.getBasis();
    const btVector3& d = t.getOrigin();
    // The first term is the diagonal of R * diag(local) * R^T, the child's inertia turned into the
    // body's axes. The second moves it to the body origin: a 2 kg child at (3, 0, 0) adds 0 about
    // x and 2 * 9 = 18 about y and z.
    for (int k = 0; k < 3; ++k) {
      float rotated = 0.0f;
      for (int j = 0; j < 3; ++j) rotated += r[k][j] * r[k][j] * local[j];
      sum[k] += rotated + mass * (d.length2() - d[k] * d[k]);
    }
  }
  // A tiny floor relative to the mass keeps each axis above zero, so none becomes locked by
  // accident.
  float floor = 1e-6f * b.mass;
  return {std::max(sum.x(), floor), std::max(sum.y(), floor), std::max(sum.z(), floor)};
}

}  // namespace

void PhysicsWorld::Impl::applyGravity(BodyRecord& b) {
  bool on = b.useGravity && !b.kinematic;
  b.rigid->setGravity(on ? toBt(gravity) : btVector3(0, 0, 0));
}

// Pushes mass, inertia, sleep policy and frozen axes from the record to the engine body. It reads
// the compound and children, so they must be complete before the call.
void PhysicsWorld::Impl::applyMassProps(BodyRecord& b) {
  btRigidBody& r = *b.rigid;
  if (b.kinematic) {
    r.setMassProps(0.0f, btVector3(0, 0, 0));
    // Zero mass marks a body static; kinematic bodies must not be.
    r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body is moved from outside and must not fall asleep.
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setCollisionFlags(r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                  btCollisionObject::CF_KINEMATIC_OBJECT));
    r.setMassProps(b.mass, compoundInertia(*this, b));
    // The force variant is needed because setActivationState does not leave DISABLE_DEACTIVATION.
    // Only a body in that state is reset to active, so one that is asleep stays asleep through a
    // mass change.
    if (!b.canSleep)
      r.forceActivationState(DISABLE_DEACTIVATION);
    else if (r.getActivationState() == DISABLE_DEACTIVATION)
      r.forceActivationState(ACTIVE_TAG);
  }
  // setMassProps changes only the local inverse inertia; this derives the world-space one from it
  // and the current rotation.
  r.updateInertiaTensor();
  r.setLinearFactor(factor(b.constraints, Constraints::FreezePositionX,
                           Constraints::FreezePositionY, Constraints::FreezePositionZ));
  r.setAngularFactor(factor(b.constraints, Constraints::FreezeRotationX,
                            Constraints::FreezeRotationY, Constraints::FreezeRotationZ));
  // Comes after the mass is set, since setGravity turns the acceleration into a force using that
  // mass.
  applyGravity(b);
}

// Calls may nest: only the outermost one, taking the depth from 0 to 1, does the teardown. Each
// needs a matching endBodyChange, or the body stays out of the world.
void PhysicsWorld::Impl::beginBodyChange(BodyRecord& b) {
  if (b.changeDepth++ > 0) return;
  // The body leaves first, so the engine drops the pairs and contacts built on the old shape
  // before its children go.
  if (b.rigid->getWorldArrayIndex() >= 0) world.removeRigidBody(b.rigid.get());
  // Removing from the back means no remaining child changes index.
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  // Only the list of placed children is cleared. The attached list stays, and endBodyChange
  // rebuilds from it.
  for (ColliderId id : b.children) {
    if (ColliderRecord* c = colliders.get(id)) {
      c->placement = Placement::Detached;
      c->childIndex = -1;
    }
  }
  b.children.clear();
}

// Rebuilds the compound from the attached colliders once the outermost change ends. Disabled
// colliders and triggers stay attached but get no child.
void PhysicsWorld::Impl::endBodyChange(BodyId id, BodyRecord& b) {
  if (--b.changeDepth > 0) return;
  b.layerBits = 0;
  b.collideMask = 0;
  for (ColliderId cid : b.attached) {
    ColliderRecord* c = colliders.get(cid);
    if (!c || !c->enabled || c->isTrigger) continue;
    b.compound->addChildShape(toBt(c->pose) * c->offset, c->btShape.get());
    c->placement = Placement::BodyChild;
    // Taken before the push, so it equals the child's index in the compound. Skipped colliders
    // leave no gaps.
    c->childIndex = static_cast<int>(b.children.size());
    b.children.push_back(cid);
    // Both masks are unions over the children: layers 0 and 3 give layerBits 1 + 8 = 9. The body's
    // mask can therefore be wider than that of a single child.
    b.layerBits |= 1u << c->layer;
    b.collideMask |= layerMatrix[c->layer];
  }
  b.compound->recalculateLocalAabb();
  // One collider at the body's origin needs no compound around it; the compound stays as
  // the record of children either way.
  btCollisionShape* shape = b.compound.get();
  if (b.children.size() == 1) {
    const btTransform& t = b.compound->getChildTransform(0);
    // The limit is on the squared length, so 1e-12 means an offset under a millionth of a unit.
    if (t.getOrigin().length2() < 1e-12f && t.getRotation().getAngle() < 1e-6f)
      shape = b.compound->getChildShape(0);
  }
  b.rigid->setCollisionShape(shape);
  // Must follow the loop, which fills the children that inertia is computed from, and precede
  // addRigidBody, which sorts the body by the flags set here.
  applyMassProps(b);
  world.addRigidBody(b.rigid.get());
  restingMoversStale = true;  // a mover more for the queries to count
  // Re-adding drops the body's contacts; awake, it finds them again in the next step.
  wake(id);
}

// Places each trigger at body pose, then collider pose, then shape offset. Its broadphase box is
// refreshed too, or overlaps would still be looked for at the old place.
void PhysicsWorld::Impl::syncTriggers(const BodyRecord& b) {
  const btTransform& t = b.rigid->getWorldTransform();
  for (ColliderId id : b.attached) {
    ColliderRecord* c = colliders.get(id);
    if (!c || c->placement != Placement::BodyTrigger) continue;
    c->object->setWorldTransform(t * toBt(c->pose) * c->offset);
    world.updateSingleAabb(c->object.get());
  }
}

// Ignores stale ids and kinematic bodies. Activating also restarts the engine's countdown to
// sleep.
void PhysicsWorld::Impl::wake(BodyId id) {
  BodyRecord* b = bodies.get(id);
  if (b && !b->kinematic) b->rigid->activate(true);
}

// Touches are matched by collider serial on either side, and both bodies are woken. Otherwise a
// body resting on a collider that moves or goes away could stay asleep in mid-air.
void PhysicsWorld::Impl::wakeTouching(std::uint64_t serial) {
  for (const Touch& t : touching) {
    if (t.key.a != serial && t.key.b != serial) continue;
    wake(t.data.bodyA);
    wake(t.data.bodyB);
  }
}

// A non-finite pose or velocity yields an invalid id, while mass and drag are cleaned and
// accepted.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  if (!finite(desc.pose) || !finite(desc.velocity) || !finite(desc.angularVelocity)) return {};
  Impl& m = *impl_;
  BodyRecord record;
  record.mass = cleanMass(desc.mass);
  record.drag = cleanDrag(desc.drag);
  record.angularDrag = cleanDrag(desc.angularDrag);
  record.kinematic = desc.isKinematic;
  record.useGravity = desc.useGravity;
  record.canSleep = desc.canSleep;
  record.constraints = desc.constraints;
  // A handful of children at most: a linear walk beats maintaining a tree.
  record.compound = std::make_unique<btCompoundShape>(false, 0);
  // The inertia here is provisional, as endBodyChange replaces it below. There is no motion state,
  // so the transforms are set by hand.
  btRigidBody::btRigidBodyConstructionInfo info(record.mass, nullptr, record.compound.get(),
                                                btVector3(1, 1, 1));
  info.m_friction = kFriction;
  info.m_restitution = 0.0f;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  record.rigid = std::make_unique<btRigidBody>(info);
  btTransform t = toBt(desc.pose);
  record.rigid->setWorldTransform(t);
  // Otherwise the engine's interpolation state would still hold the identity pose from
  // construction.
  record.rigid->setInterpolationWorldTransform(t);
  // Stops addRigidBody from overwriting the per-body gravity that applyGravity sets.
  record.rigid->setFlags(record.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  record.rigid->setUserPointer(&m);
  record.rigid->setUserIndex2(static_cast<int>(ObjectKind::Body));

  BodyId id = m.bodies.insert(std::move(record));
  BodyRecord& b = *m.bodies.get(id);
  b.rigid->setUserIndex(static_cast<int>(id.index));
  // Starts as if beginBodyChange had run, so endBodyChange brings the depth to 0 and adds the body
  // for the first time.
  b.changeDepth = 1;
  m.endBodyChange(id, b);
  // Comes last because the factors are set in endBodyChange. With y frozen, a start velocity of
  // (2, 5, 0) becomes (2, 0, 0).
  if (!b.kinematic) {
    b.rigid->setLinearVelocity(toBt(desc.velocity) * b.rigid->getLinearFactor());
    b.rigid->setAngularVelocity(toBt(desc.angularVelocity) * b.rigid->getAngularFactor());
  }
  return id;
}

// The colliders outlive the body: each stays where it was in the world and, if enabled, becomes a
// static object. The body's wheels are erased with it.
void PhysicsWorld::destroyBody(BodyId id) {
  Impl& m = *impl_;
  BodyRecord* b = m.bodies.get(id);
  if (!b) return;
  for (WheelId w : b->wheels) m.wheels.erase(w);
  btTransform t = b->rigid->getWorldTransform();
  m.beginBodyChange(*b);
  std::vector<ColliderId> attached = std::move(b->attached);
  b->attached.clear();
  for (ColliderId cid : attached) {
    ColliderRecord* c = m.colliders.get(cid);
    if (!c) continue;
    m.wakeTouching(c->serial);
    m.removeObject(*c);
    // Turns the body-relative pose into a world pose: an unrotated body at (10, 0, 0) with a
    // collider at (0, 1, 0) gives (10, 1, 0).
    c->pose = fromBt(t * toBt(c->pose));
    // Cleared before placeObject, which would otherwise take the collider for an attached one.
    c->body = {};
    m.placeObject(*c);
  }
  m.bodies.erase(id);  // out of the world since beginBodyChange
}

bool PhysicsWorld::isValid(BodyId id) const {
  return impl_->bodies.get(id) != nullptr;
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? fromBt(b->rigid->getWorldTransform()) : Pose{};
}

// Teleports the body, wakes what touched it and brings its triggers along.
void PhysicsWorld::setBodyPose(BodyId id, Pose pose) {
  Impl& m = *impl_;
  BodyRecord* b = m.bodies.get(id);
  if (!b || !finite(pose)) return;
  btTransform t = toBt(pose);
  if (b->kinematic) {
    // Both transforms are set because the engine derives a kinematic body's velocity from their
    // difference, and a teleport should not count as motion. A target still pending from moveBody
    // is dropped.
    b->rigid->setWorldTransform(t);
    b->rigid->setInterpolationWorldTransform(t);
    b->kinematicTarget.reset();
  } else {
    // For a dynamic body this call also updates the interpolation pose and the world inertia.
    b->rigid->setCenterOfMassTransform(t);
    b->rigid->activate(true);
  }
  m.syncTriggers(*b);
  if (b->rigid->getWorldArrayIndex() >= 0) m.world.updateSingleAabb(b->rigid.get());
  for (ColliderId cid : b->attached)
    if (const ColliderRecord* c = m.colliders.get(cid)) m.wakeTouching(c->serial);
}

// For a kinematic body this only stores a target, so bodyPose still returns the old pose right
// after the call, and a later call replaces the target. Other bodies teleport at once.
void PhysicsWorld::moveBody(BodyId id, Pose pose) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || !finite(pose)) return;
  if (b->kinematic)
    b->kinematicTarget = toBt(pose);
  else
    setBodyPose(id, pose);
}

Vector3 PhysicsWorld::velocity(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? fromBt(b->rigid->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vector3 v) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || b->kinematic || !finite(v)) return;
  b->rigid->setLinearVelocity(toBt(v) * b->rigid->getLinearFactor());
  b->rigid->activate(true);
}

Vector3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? fromBt(b->rigid->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vector3 w) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || b->kinematic || !finite(w)) return;
  b->rigid->setAngularVelocity(toBt(w) * b->rigid->getAngularFactor());
  b->rigid->activate(true);
}

// Adds the spin's share to the linear velocity: turning at 2 rad/s about z, a point 3 units along
// x from the centre gains (0, 6, 0).
Vector3 PhysicsWorld::pointVelocity(BodyId id, Vector3 point) const {
  const BodyRecord* b = impl_->bodies.get(id);
  if (!b) return {};
  btVector3 rel = toBt(point) - b->rigid->getCenterOfMassPosition();
  return fromBt(b->rigid->getVelocityInLocalPoint(rel));
}

float PhysicsWorld::mass(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? b->mass : 0.0f;
}

// A non-finite mass is refused here and keeps the old one. A kinematic body records the new mass,
// but the engine sees it only once the body turns dynamic.
void PhysicsWorld::setMass(BodyId id, float mass) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || !std::isfinite(mass)) return;
  b->mass = cleanMass(mass);
  impl_->applyMassProps(*b);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->kinematic;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  Impl& m = *impl_;
  BodyRecord* b = m.bodies.get(id);
  if (!b || b->kinematic == kinematic) return;
  // A pending move is completed now, so the body changes mode at the pose it was last sent to.
  if (b->kinematicTarget) {
    b->rigid->setWorldTransform(*b->kinematicTarget);
    b->kinematicTarget.reset();
  }
  btTransform t = b->rigid->getWorldTransform();
  for (ColliderId cid : b->attached)
    if (const ColliderRecord* c = m.colliders.get(cid)) m.wakeTouching(c->serial);
  // Membership in the engine's moving-body list is decided when a body is added.
  m.beginBodyChange(*b);
  b->kinematic = kinematic;
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  // Follows the zeroed velocities because it copies them, with the pose, into the interpolation
  // state.
  b->rigid->setCenterOfMassTransform(t);
  m.endBodyChange(id, *b);
}

bool PhysicsWorld::useGravity(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b) return;
  b->useGravity = use;
  impl_->applyGravity(*b);
  // A sleeping body would not react to the change.
  impl_->wake(id);
}

float PhysicsWorld::drag(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? b->drag : 0.0f;
}

// Drag is kept in the record and not passed to the engine's own damping here.
void PhysicsWorld::setDrag(BodyId id, float drag) {
  if (BodyRecord* b = impl_->bodies.get(id)) b->drag = cleanDrag(drag);
}

float PhysicsWorld::angularDrag(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
  if (BodyRecord* b = impl_->bodies.get(id)) b->angularDrag = cleanDrag(drag);
}

Constraints PhysicsWorld::constraints(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? b->constraints : Constraints::None;
}

void PhysicsWorld::setConstraints(BodyId id, Constraints c) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b) return;
  b->constraints = c;
  impl_->applyMassProps(*b);
  // The new factors limit later changes only, so motion already under way along a frozen axis is
  // removed here.
  b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() * b->rigid->getLinearFactor());
  b->rigid->setAngularVelocity(b->rigid->getAngularVelocity() * b->rigid->getAngularFactor());
}

bool PhysicsWorld::isSleeping(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeUp(BodyId id) {
  impl_->wake(id);
}

// Refused for kinematic bodies and those that may not sleep. Velocities are zeroed so the body
// does not resume its old motion on waking.
void PhysicsWorld::sleep(BodyId id) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || b->kinematic || !b->canSleep) return;
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  b->rigid->setActivationState(ISLAND_SLEEPING);
}

// Force and Acceleration accumulate for the next step, while Impulse and VelocityChange alter the
// velocity at once.
void PhysicsWorld::addForce(BodyId id, Vector3 force, ForceMode mode) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || b->kinematic || !finite(force)) return;
  btRigidBody& r = *b->rigid;
  btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      r.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels the engine's division: 3 m/s² on 10 kg is a force of 30, and
      // 30 / 10 is 3 again.
      r.applyCentralForce(f * b->mass);
      break;
    case ForceMode::Impulse:
      r.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      r.applyCentralImpulse(f * b->mass);
      break;
  }
  r.activate(true);
}

void PhysicsWorld::addRelativeForce(BodyId id, Vector3 force, ForceMode mode) {
  const BodyRecord* b = impl_->bodies.get(id);
  if (!b) return;
  // Only the rotation is applied, since a force is a direction and not a point.
  addForce(id, fromBt(b->rigid->getWorldTransform().getBasis() * toBt(force)), mode);
}

void PhysicsWorld::addTorque(BodyId id, Vector3 torque, ForceMode mode) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || b->kinematic || !finite(torque)) return;
  btRigidBody& r = *b->rigid;
  btVector3 t = toBt(torque);
  // Acceleration and velocity change ignore inertia: scale by the world inertia tensor.
  auto timesInertia = [&](const btVector3& v) {
    const btMatrix3x3& basis = r.getWorldTransform().getBasis();
    // Inertia is diagonal only in the body's axes, so the vector is turned into them, scaled per
    // axis and turned back. With inertia (2, 4, 4) and no rotation, (0, 3, 0) becomes a torque of
    // (0, 12, 0).
    btVector3 local = basis.transpose() * v;
    btVector3 inertia = r.getLocalInertia();
    return basis * (local * inertia);
  };
  switch (mode) {
    case ForceMode::Force:
      r.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      r.applyTorque(timesInertia(t));
      break;
    case ForceMode::Impulse:
      r.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Changes the spin directly, so inertia plays no part; the factor keeps frozen axes still.
      r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
      break;
  }
  r.activate(true);
}

void PhysicsWorld::addRelativeTorque(BodyId id, Vector3 torque, ForceMode mode) {
  const BodyRecord* b = impl_->bodies.get(id);
  if (!b) return;
  addTorque(id, fromBt(b->rigid->getWorldTransform().getBasis() * toBt(torque)), mode);
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vector3 force, Vector3 point, ForceMode mode) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || b->kinematic || !finite(force) || !finite(point)) return;
  btRigidBody& r = *b->rigid;
  // The engine wants the offset from the centre of mass in world axes. A force off that centre
  // also spins the body.
  btVector3 rel = toBt(point) - r.getCenterOfMassPosition();
  btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      r.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      // Scaling by mass makes the linear part independent of it, but the spin still depends on the
      // body's inertia.
      r.applyForce(f * b->mass, rel);
      break;
    case ForceMode::Impulse:
      r.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      r.applyImpulse(f * b->mass, rel);
      break;
  }
  r.activate(true);
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, Vector3 position, float radius,
                                     float upwardsModifier, ForceMode mode) {
  const Impl& m = *impl_;
  const BodyRecord* b = m.bodies.get(id);
  if (!b || b->kinematic || !std::isfinite(force) || !finite(position) || !std::isfinite(radius) ||
      !std::isfinite(upwardsModifier))
    return;
  Vector3 centre = fromBt(b->rigid->getCenterOfMassPosition());
  float distance = Vector3::distance(centre, position);
  // Uses the nearest of the body's centre and its solid colliders, so a large body is hit when
  // only its near side lies within the radius.
  for (ColliderId cid : b->children)
    distance = std::min(distance, Vector3::distance(closestPoint(cid, position), position));
  float falloff = 1.0f;
  // Falls off linearly: at distance 2 of radius 5 the factor is 0.6. A radius of zero or less
  // means no limit and full force.
  if (radius > 0.0f) {
    if (distance > radius) return;
    falloff = 1.0f - distance / radius;
  }
  // Lowering the origin tilts the push upwards; the falloff above still uses the real position.
  Vector3 from = position - Vector3::up() * upwardsModifier;
  Vector3 direction = (centre - from).normalized();
  // A zero direction would lose the force, so it goes straight up.
  if (direction.sqrMagnitude() == 0.0f) direction = Vector3::up();
  addForce(id, direction * (force * falloff), mode);
}

}  // namespace bv::physics
