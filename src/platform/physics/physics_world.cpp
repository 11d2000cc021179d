// World set-up, settings, the pair filter and the step.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/physics/finite_checks.h"
#include "platform/physics/world_impl.h"

namespace bv::physics {

namespace {

// Per-child layer filtering inside compound shapes. The engine offers this only as a
// process-wide hook; it reads everything it needs from the shapes, so one hook serves
// every world, and shapes that are not ours pass.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  // Each shape carries its world as user pointer and its collider's slot as user index, so the two
  // layers are comparable only when both pointers are set and equal.
  auto* w0 = static_cast<const PhysicsWorld::Impl*>(s0->getUserPointer());
  auto* w1 = static_cast<const PhysicsWorld::Impl*>(s1->getUserPointer());
  if (!w0 || w0 != w1) return true;
  const ColliderRecord* a = w0->colliders.atIndex(static_cast<std::uint32_t>(s0->getUserIndex()));
  const ColliderRecord* b = w0->colliders.atIndex(static_cast<std::uint32_t>(s1->getUserIndex()));
  if (!a || !b) return true;
  return w0->layersCollide(a->layer, b->layer);
}

void installChildPairHooks() {
  // The callbacks are process-wide variables of the engine, so the flag lets them be written once
  // however many worlds are built, even from different threads.
  static std::once_flag once;
  std::call_once(once, [] {
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
  });
}

// Trigger pairs the world measures itself skip the engine's near phase; the rest take it.
void nearPhase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  auto* impl = static_cast<PhysicsWorld::Impl*>(o0->getUserPointer());
  if (impl && impl == o1->getUserPointer() && &impl->dispatcher == &dispatcher &&
      impl->measureTriggerPair(*o0, *o1, dispatcher))
    return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  ObjectInfo a = impl_.info(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  ObjectInfo b = impl_.info(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!a.ours || !b.ours) {
    return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
  }
  if (a.body >= 0 && a.body == b.body) return false;
  if ((a.layerBits & b.collideMask) == 0 || (b.layerBits & a.collideMask) == 0) return false;
  // Triggers need something that moves and someone who hears them; solid pairs need
  // something the solver moves.
  if (a.trigger || b.trigger)
    return (a.heard || b.heard) && (a.mobility != Mobility::Static || b.mobility != Mobility::Static);
  return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
}

PhysicsWorld::Impl::Impl() {
  layerMatrix.fill(kAllLayers);
  world.setGravity(toBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Only moving objects refresh their bounds each step; static ones do so when moved.
  world.setForceUpdateAllAabbs(false);
  // Moving bounds grow by their half size along the motion, so a body walking at a few metres
  // a second is re-inserted (and re-paired) every few steps instead of every step. Wider
  // bounds only add candidate pairs; the narrowphase decides what touches.
  broadphase.setVelocityPrediction(1.0f);
  installChildPairHooks();
  dispatcher.setNearCallback(&nearPhase);
}

PhysicsWorld::Impl::~Impl() {
  // Take everything out before the records free the engine objects.
  bodies.forEach([&](BodyId, BodyRecord& b) {
    // The engine's array index is negative while an object is outside the world, so bodies that
    // are not in it are skipped.
    if (b.rigid->getWorldArrayIndex() >= 0) world.removeRigidBody(b.rigid.get());
  });
  colliders.forEach([&](ColliderId, ColliderRecord& c) {
    // A collider may have no engine object of its own, hence the null test first.
    if (c.object && c.object->getWorldArrayIndex() >= 0)
      world.removeCollisionObject(c.object.get());
  });
}

ObjectInfo PhysicsWorld::Impl::info(const btCollisionObject* object) const {
  ObjectInfo out;
  if (!object || object->getUserPointer() != this) return out;
  auto index = static_cast<std::uint32_t>(object->getUserIndex());
  if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
    const BodyRecord* b = bodies.atIndex(index);
    if (!b) return out;
    out.ours = true;
    out.mobility = b->kinematic ? Mobility::Kinematic : Mobility::Dynamic;
    out.layerBits = b->layerBits;
    out.collideMask = b->collideMask;
    out.body = index;
    out.heard = false;
    for (ColliderId id : b->children) {
      const ColliderRecord* child = colliders.get(id);
      if (child && child->heard) out.heard = true;
    }
    return out;
  }
  const ColliderRecord* c = colliders.atIndex(index);
  if (!c) return out;
  out.ours = true;
  out.mobility = mobility(*c);
  out.trigger = c->isTrigger;
  out.heard = c->heard;
  out.layerBits = 1u << c->layer;
  out.collideMask = layerMatrix[c->layer];
  if (c->placement == Placement::BodyTrigger) out.body = c->body.index;
  return out;
}

const ColliderRecord* PhysicsWorld::Impl::resolve(const btCollisionObject* object,
                                                  int childIndex) const {
  if (!object || object->getUserPointer() != this) return nullptr;
  auto index = static_cast<std::uint32_t>(object->getUserIndex());
  if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
    const BodyRecord* b = bodies.atIndex(index);
    if (!b) return nullptr;
    if (childIndex < 0 && b->children.size() == 1) childIndex = 0;  // a lone child, no compound
    // With several children and no child index there is no telling which one was hit, so the
    // answer is null, as it is for an index past the end.
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
    return colliders.get(b->children[static_cast<std::size_t>(childIndex)]);
  }
  return colliders.atIndex(index);
}

ColliderRecord* PhysicsWorld::Impl::resolve(const btCollisionObject* object, int childIndex) {
  return const_cast<ColliderRecord*>(static_cast<const Impl*>(this)->resolve(object, childIndex));
}

// The controller test comes first because a controller's collider moves without having a body. A
// body handle that no longer resolves counts as static.
Mobility PhysicsWorld::Impl::mobility(const ColliderRecord& c) const {
  if (c.placement == Placement::Controller || c.controller.valid()) return Mobility::Kinematic;
  if (!c.body.valid()) return Mobility::Static;
  const BodyRecord* b = bodies.get(c.body);
  if (!b) return Mobility::Static;
  return b->kinematic ? Mobility::Kinematic : Mobility::Dynamic;
}

void PhysicsWorld::Impl::readdAll() {
  // The pair filter runs when pairs are made; re-adding makes it judge every pair again.
  btCollisionObjectArray& all = world.getCollisionObjectArray();
  // Removing and adding objects reorders the engine's array, so the loop works on a copy.
  std::vector<btCollisionObject*> objects(all.size());
  for (int i = 0; i < all.size(); ++i) objects[static_cast<std::size_t>(i)] = all[i];
  for (btCollisionObject* o : objects) {
    if (auto* rigid = btRigidBody::upcast(o)) {
      world.removeRigidBody(rigid);
      world.addRigidBody(rigid);
    } else {
      // Group and mask live in the broadphase proxy, which removal destroys, so they must be read
      // before it.
      int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
      int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
      world.removeCollisionObject(o);
      world.addCollisionObject(o, group, mask);
    }
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vector3 g) {
  if (!finite(g)) return;
  impl_->gravity = g;
  impl_->world.setGravity(toBt(g));
  // This follows the world's own setGravity, which can write the new value into bodies directly,
  // so applyGravity has the last word per body. Waking them lets resting bodies react to the
  // change.
  impl_->bodies.forEach([&](BodyId id, BodyRecord& b) {
    impl_->applyGravity(b);
    impl_->wake(id);
  });
}

Vector3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}
void PhysicsWorld::setQueriesHitTriggers(bool hit) {
  impl_->queriesHitTriggers = hit;
}
bool PhysicsWorld::queriesHitTriggers() const {
  return impl_->queriesHitTriggers;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // Re-pairing touches every object in the world, so a call that changes nothing ends here.
  if (impl_->layersCollide(a, b) == collide) return;
  auto set = [&](int row, int column) {
    if (collide)
      impl_->layerMatrix[row] |= 1u << column;
    else
      impl_->layerMatrix[row] &= ~(1u << column);
  };
  set(a, b);
  set(b, a);
  // Bodies go through their change cycle before readdAll(), since re-adding makes the filter read
  // each body's layerBits and collideMask again.
  impl_->bodies.forEach([&](BodyId id, BodyRecord& body) {
    impl_->beginBodyChange(body);
    impl_->endBodyChange(id, body);
  });
  impl_->readdAll();
}

void PhysicsWorld::setLayerCollisionMatrix(const std::array<std::uint32_t, kLayerCount>& rows) {
  std::array<std::uint32_t, kLayerCount> matrix{};
  for (int a = 0; a < kLayerCount; ++a) {
    for (int b = 0; b < kLayerCount; ++b) {
      // If row 2 has bit 5 but row 5 lacks bit 2, the product is 0 for (2, 5) and for (5, 2), so
      // the stored matrix is symmetric whatever is passed in.
      if ((rows[a] >> b) & (rows[b] >> a) & 1u) matrix[a] |= 1u << b;
    }
  }
  // Comparing after the symmetric reduction means rows that differ only in one-sided bits cause no
  // re-pairing.
  if (matrix == impl_->layerMatrix) return;
  impl_->layerMatrix = matrix;
  impl_->bodies.forEach([&](BodyId id, BodyRecord& body) {
    impl_->beginBodyChange(body);
    impl_->endBodyChange(id, body);
  });
  impl_->readdAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->layersCollide(a, b);
}

void PhysicsWorld::setAnalyticTriggers(bool on) { impl_->analyticTriggers = on; }

void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  m.events.clear();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  m.restingMoversStale = true;  // the broadphase sorts its proxies again in the step

  m.bodies.forEach([&](BodyId, BodyRecord& b) {
    if (b.kinematic && b.kinematicTarget) {
      // The engine derives the kinematic velocity from the previous pose to this one.
      b.rigid->setWorldTransform(*b.kinematicTarget);
      b.kinematicTarget.reset();
      m.syncTriggers(b);
    }
    b.preStepVelocity = b.rigid->getLinearVelocity();
  });

  m.updateWheels(dt);

  m.bodies.forEach([&](BodyId, BodyRecord& b) {
    if (b.kinematic || !b.rigid->isActive()) return;
    float linear = std::clamp(1.0f - dt * b.drag, 0.0f, 1.0f);
    float angular = std::clamp(1.0f - dt * b.angularDrag, 0.0f, 1.0f);
    if (linear != 1.0f) b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() * linear);
    if (angular != 1.0f) b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() * angular);
  });

  // maxSubSteps 0: exactly one step of dt.
  m.world.stepSimulation(dt, 0, dt);

  // Only dynamic bodies moved in the step (kinematic ones were placed, and their bounds
  // refreshed, before it): their triggers follow and their bounds are refreshed for queries
  // made before the next step.
  m.bodies.forEach([&](BodyId, BodyRecord& b) {
    if (b.kinematic || !b.rigid->isActive()) return;
    m.syncTriggers(b);
    if (b.rigid->getWorldArrayIndex() >= 0) m.world.updateSingleAabb(b.rigid.get());
  });

  m.collectContacts();
}

std::span<const ContactEvent> PhysicsWorld::contactEvents() const {
  return impl_->events;
}

PhysicsWorld2D& PhysicsWorld::world2D() {
  return impl_->world2D;
}
const PhysicsWorld2D& PhysicsWorld::world2D() const {
  return impl_->world2D;
}

}  // namespace bv::physics
