// Colliders: static ones, ones attached to bodies (solid: compound children; triggers: own
// objects that follow the body) and the capsules of character controllers.

#include <algorithm>
#include <cmath>

#include "platform/physics/finite_checks.h"
#include "platform/physics/world_impl.h"

namespace bv::physics {

namespace {


// Keeps collider records and puts each into the engine in one of four ways: a static object, a
// child of its body's compound, a trigger object following its body, or a controller's capsule.
// The pose is relative to the body when there is one and in world space otherwise. Edits that
// affect placement are passed as a lambda to changeCollider, while removeObject and placeObject
// take a collider's own object out and put it in; solid body colliders enter only through the
// body's rebuild. Layers run from 0 to kLayerCount - 1.
bool validLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}

// Keeps the order of the other ids, which becomes the child order at the body's next rebuild.
void eraseId(std::vector<ColliderId>& ids, ColliderId id) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

// Replaces btShape, so nothing in the engine may still use the old one. createCollider calls it
// before placement and setColliderShape from within its edit. The id must already be set, as it
// goes into the user index.
void PhysicsWorld::Impl::rebuildShape(ColliderRecord& c) {
  c.scaled = scaleShape(c.shape);
  c.btShape = makeShape(c.scaled);
  // Read by the per-child layer hook.
  c.btShape->setUserPointer(this);
  c.btShape->setUserIndex(static_cast<int>(c.id.index));
  // The shape's centre is kept as a translation applied after the pose: an unrotated pose at (1,
  // 0, 0) with centre (0, 2, 0) puts the shape at (1, 2, 0).
  c.offset = btTransform(btQuaternion::getIdentity(), c.scaled.center);
}

btTransform PhysicsWorld::Impl::shapeWorldTransform(const ColliderRecord& c) const {
  btTransform local = toBt(c.pose) * c.offset;
  if (const BodyRecord* b = bodies.get(c.body)) return b->rigid->getWorldTransform() * local;
  return local;
}

// Calling it twice does no harm, as the second call finds the collider detached and out of the
// world. The engine object is kept for placeObject to reuse.
void PhysicsWorld::Impl::removeObject(ColliderRecord& c) {
  // Must be read before the placement is overwritten below.
  if (c.placement == Placement::Static) staticsChanged = true;
  if (c.object && c.object->getWorldArrayIndex() >= 0) world.removeCollisionObject(c.object.get());
  // Compound children leave with their body's rebuild.
  c.placement = Placement::Detached;
  c.childIndex = -1;
}

// Expects a built shape and a collider that is not in the world. A controller takes precedence
// over a body, and a collider with neither is static.
void PhysicsWorld::Impl::placeObject(ColliderRecord& c) {
  if (!c.enabled) return;
  int flags;
  int activation;
  Placement placement;
  if (c.controller.valid()) {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    activation = DISABLE_DEACTIVATION;
    placement = Placement::Controller;
  } else if (c.body.valid()) {
    if (!c.isTrigger) return;  // becomes a compound child when its body is rebuilt
    // Kinematic because syncTriggers moves it by hand; without contact response, it overlaps
    // others and does not push them.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    activation = DISABLE_DEACTIVATION;
    placement = Placement::BodyTrigger;
  } else {
    flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // As the engine does for its own static bodies: never simulated, never "active".
    activation = ISLAND_SLEEPING;
    placement = Placement::Static;
  }
  // Created once and reused. The user pointer and indices lead from an engine object back to its
  // record.
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(this);
    c.object->setUserIndex(static_cast<int>(c.id.index));
    c.object->setUserIndex2(static_cast<int>(ObjectKind::Collider));
    c.object->setFriction(kFriction);
    c.object->setRestitution(0.0f);
  }
  btCollisionObject& o = *c.object;
  // Set on each placement, since rebuildShape may have replaced the shape since the last one.
  o.setCollisionShape(c.btShape.get());
  o.setCollisionFlags(flags);
  // The plain setter would not leave DISABLE_DEACTIVATION, which a reused object has when a body's
  // trigger becomes static.
  o.forceActivationState(activation);
  o.setWorldTransform(shapeWorldTransform(c));
  bool isStatic = placement == Placement::Static;
  // The mask leaves static objects out of each other's pairs, as neither of them moves.
  world.addCollisionObject(
      &o, isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter,
      isStatic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
               : btBroadphaseProxy::AllFilter);
  c.placement = placement;
  if (isStatic) {
    staticsChanged = true;
  } else {
    restingMoversStale = true;
  }
}

// A bad shape, pose or layer, or a body id that no longer exists, yields an invalid id. An unset
// body id makes the collider static.
ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc) {
  Impl& m = *impl_;
  if (!validShape(desc.shape) || !finite(desc.pose) || !validLayer(desc.layer)) return {};
  if (desc.body.valid() && !m.bodies.get(desc.body)) return {};
  ColliderRecord record;
  // Touches are keyed by this running number.
  record.serial = m.nextSerial++;
  record.shape = desc.shape;
  record.pose = desc.pose;
  record.isTrigger = desc.isTrigger;
  record.enabled = desc.enabled;
  record.layer = desc.layer;
  record.user = desc.user;
  ColliderId id = m.colliders.insert(std::move(record));
  ColliderRecord& c = *m.colliders.get(id);
  c.id = id;
  m.rebuildShape(c);
  // The body lists the collider even when it is disabled or a trigger; endBodyChange decides what
  // becomes a child.
  m.changeCollider(c, [&](ColliderRecord& r) {
    r.body = desc.body;
    if (BodyRecord* b = m.bodies.get(desc.body)) b->attached.push_back(id);
  });
  return id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  Impl& m = *impl_;
  ColliderRecord* c = m.colliders.get(id);
  // A controller's capsule cannot be destroyed through this call.
  if (!c || c->controller.valid()) return;
  // With no body and disabled, the collider is skipped by both placeObject and endBodyChange, so
  // nothing in the engine refers to the record when it is erased.
  m.changeCollider(*c, [&](ColliderRecord& r) {
    if (BodyRecord* b = m.bodies.get(r.body)) eraseId(b->attached, id);
    r.body = {};
    r.enabled = false;
  });
  m.colliders.erase(id);
}

bool PhysicsWorld::isValid(ColliderId id) const {
  return impl_->colliders.get(id) != nullptr;
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c && c->enabled;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  ColliderRecord* c = impl_->colliders.get(id);
  if (!c || c->enabled == enabled) return;
  impl_->changeCollider(*c, [&](ColliderRecord& r) { r.enabled = enabled; });
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c && c->isTrigger;
}

// On a body this moves the collider between the compound and an object of its own, so the body's
// inertia changes too: triggers have no share in it.
void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
  ColliderRecord* c = impl_->colliders.get(id);
  if (!c || c->controller.valid() || c->isTrigger == trigger) return;
  impl_->changeCollider(*c, [&](ColliderRecord& r) { r.isTrigger = trigger; });
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c ? c->layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
  ColliderRecord* c = impl_->colliders.get(id);
  if (!c || !validLayer(layer) || c->layer == layer) return;
  // Goes through a full change because endBodyChange gathers the layers into the body's masks.
  impl_->changeCollider(*c, [&](ColliderRecord& r) { r.layer = layer; });
}

void PhysicsWorld::setColliderHearsStay(ColliderId id, bool hearsStay) {
  if (ColliderRecord* c = impl_->colliders.get(id)) c->hearsStay = hearsStay;
}

std::uint64_t PhysicsWorld::colliderUser(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c ? c->user : 0;
}

void PhysicsWorld::setColliderHeard(ColliderId id, bool heard) {
  Impl& m = *impl_;
  ColliderRecord* c = m.colliders.get(id);
  if (!c || c->heard == heard) return;
  c->heard = heard;
  // The broadphase filters pairs when they form: pair the object afresh.
  btCollisionObject* object = c->object.get();
  // A compound child has no broadphase entry of its own; its body's pairs stand for it.
  if (c->placement == Placement::BodyChild) {
    BodyRecord* b = m.bodies.get(c->body);
    object = b ? b->rigid.get() : nullptr;
  }
  // An object outside the broadphase needs nothing now, since its pairs form when it is added.
  if (object && object->getBroadphaseHandle()) m.world.refreshBroadphaseProxy(object);
}

void PhysicsWorld::setColliderUser(ColliderId id, std::uint64_t user) {
  if (ColliderRecord* c = impl_->colliders.get(id)) c->user = user;
}

ShapeDesc PhysicsWorld::colliderShape(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c ? c->shape : ShapeDesc{};
}

void PhysicsWorld::setColliderShape(ColliderId id, const ShapeDesc& shape) {
  Impl& m = *impl_;
  ColliderRecord* c = m.colliders.get(id);
  if (!c || c->controller.valid() || !validShape(shape)) return;
  m.changeCollider(*c, [&](ColliderRecord& r) {
    r.shape = shape;
    m.rebuildShape(r);
  });
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c ? c->pose : Pose{};
}

// Takes one of three routes: an object of its own is moved in place, a child of a compound in use
// is updated there, and the rest goes through a full change.
void PhysicsWorld::setColliderPose(ColliderId id, Pose pose) {
  Impl& m = *impl_;
  ColliderRecord* c = m.colliders.get(id);
  if (!c || c->controller.valid() || !finite(pose)) return;
  if (c->placement == Placement::Static || c->placement == Placement::BodyTrigger) {
    // Moving an object in place keeps its contacts; what rested on it wakes.
    m.wakeTouching(c->serial);
    // Stored first because shapeWorldTransform reads it.
    c->pose = pose;
    c->object->setWorldTransform(m.shapeWorldTransform(*c));
    m.world.updateSingleAabb(c->object.get());
    if (c->placement == Placement::Static) m.staticsChanged = true;
    return;
  }
  BodyRecord* b = m.bodies.get(c->body);
  // A lone collider at the body's origin is used without the compound, so updating a child
  // transform would not move it. That case falls through to the rebuild, which chooses the shape
  // again.
  if (c->placement == Placement::BodyChild && b &&
      b->rigid->getCollisionShape() == b->compound.get()) {
    // Animated child colliders move every frame: update the compound in place.
    c->pose = pose;
    b->compound->updateChildTransform(c->childIndex, toBt(pose) * c->offset, true);
    // Inertia depends on where the children sit, so it is worked out again.
    m.applyMassProps(*b);
    m.world.updateSingleAabb(b->rigid.get());
    m.wake(c->body);
    return;
  }
  // Also reached by disabled colliders, which are not placed anywhere.
  m.changeCollider(*c, [&](ColliderRecord& r) { r.pose = pose; });
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c ? c->body : BodyId{};
}

ControllerId PhysicsWorld::colliderController(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.get(id);
  return c ? c->controller : ControllerId{};
}

void PhysicsWorld::attachCollider(ColliderId id, BodyId body, Pose localPose) {
  Impl& m = *impl_;
  ColliderRecord* c = m.colliders.get(id);
  if (!c || c->controller.valid() || !m.bodies.get(body) || !finite(localPose)) return;
  m.changeCollider(*c, [&](ColliderRecord& r) {
    // Removing the id first keeps it from being listed twice when the collider is attached again
    // to the same body.
    if (BodyRecord* old = m.bodies.get(r.body)) eraseId(old->attached, id);
    r.body = body;
    r.pose = localPose;
    m.bodies.get(body)->attached.push_back(id);
  });
}

// Does nothing for a collider without a body. The given world pose replaces the body-relative one,
// and if enabled the collider becomes static where it is put.
void PhysicsWorld::detachCollider(ColliderId id, Pose worldPose) {
  Impl& m = *impl_;
  ColliderRecord* c = m.colliders.get(id);
  if (!c || !c->body.valid() || !finite(worldPose)) return;
  m.changeCollider(*c, [&](ColliderRecord& r) {
    if (BodyRecord* old = m.bodies.get(r.body)) eraseId(old->attached, id);
    r.body = {};
    r.pose = worldPose;
  });
}

Vector3 PhysicsWorld::closestPoint(ColliderId id, Vector3 point) const {
  const Impl& m = *impl_;
  const ColliderRecord* c = m.colliders.get(id);
  // A stale id or a non-finite point returns the point unchanged.
  if (!c || !finite(point)) return point;
  btTransform t = m.shapeWorldTransform(*c);
  // Solved in the shape's own frame and turned back: for a shape at (3, 0, 0) without rotation,
  // the point (5, 0, 0) is (2, 0, 0) locally, and a local answer of (1, 0, 0) returns as (4, 0,
  // 0).
  btVector3 local = t.invXform(toBt(point));
  return fromBt(t(closestPointLocal(c->scaled, local)));
}

}  // namespace bv::physics
