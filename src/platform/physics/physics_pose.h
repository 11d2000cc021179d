#pragma once
// Poses between transforms and the physics world, for the component layer.

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"

namespace bv {

// q * v, inline: the library's is out of line and this runs for every collider each step.
inline Vector3 rotate(const Quaternion& q, Vector3 v) {
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::cross(u, t);
}

struct WorldTrs {
  physics::Pose pose;
  Vector3 scale;  // lossy
};

// World position, rotation and scale in one walk up the parents, composing each level's
// translation, rotation and scale directly rather than through matrices. Physics reads
// every collider's transform each step, so this is its hot path; all of physics uses it,
// so a pose it wrote compares equal when read back.
inline WorldTrs worldTrs(const Transform& t) {
  WorldTrs out{{t.localPosition(), t.localRotation()}, t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    Quaternion r = a->localRotation();
    out.pose.position =
        rotate(r, Vector3::scale(a->localScale(), out.pose.position)) + a->localPosition();
    out.pose.rotation = r * out.pose.rotation;
    out.scale = Vector3::scale(a->localScale(), out.scale);
  }
  return out;
}

inline physics::Pose worldPose(const Transform& t) {
  return worldTrs(t).pose;
}

// `pose` seen from `frame`; both rigid.
inline physics::Pose relativePose(const physics::Pose& frame, const physics::Pose& pose) {
  Quaternion inverse = Quaternion::inverse(frame.rotation);
  return {rotate(inverse, pose.position - frame.position), inverse * pose.rotation};
}

// Exact: a transform that was not touched computes bit-identical values.
inline bool samePose(const physics::Pose& a, const physics::Pose& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         a.position.z == b.position.z && a.rotation.x == b.rotation.x &&
         a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
         a.rotation.w == b.rotation.w;
}
inline bool sameVector(Vector3 a, Vector3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Layers outside 0..31 count as layer 0.
inline int clampLayer(int layer) {
  return layer >= 0 && layer < physics::kLayerCount ? layer : 0;
}

// A wheel's centre (its transform's point `center`) in its body's frame.
inline Vector3 wheelPosition(const Transform& wheel, Vector3 center, const Transform& body) {
  return relativePose(worldPose(body), {wheel.transformPoint(center), Quaternion::identity()})
      .position;
}

}  // namespace bv
