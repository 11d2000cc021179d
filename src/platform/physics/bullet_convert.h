#pragma once
// The one place where our math types meet the engine's. Both use the same component order
// and the same quaternion product, so conversion is a copy; handedness only changes how
// angles are read, never the arithmetic.

#include <btBulletDynamicsCommon.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace bv::physics {

inline btVector3 toBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const Pose& p) {
  return btTransform(toBt(p.rotation.normalized()), toBt(p.position));
}
inline Vector3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline Pose fromBt(const btTransform& t) {
  return {fromBt(t.getOrigin()), fromBt(t.getRotation())};
}

}  // namespace bv::physics
