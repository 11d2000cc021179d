#pragma once
// Collider geometry after scaling: engine shapes, nearest points, volumes. Shapes are
// centred on their own frame; the collider's centre becomes the frame's offset.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/physics_types.h"

namespace bv::physics {

struct ScaledShape {
  ShapeType type = ShapeType::Box;
  btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                      // sphere, capsule
  float halfSegment = 0.0f;                 // capsule: half its straight part
  int axis = 1;                             // capsule
  btVector3 center{0, 0, 0};                // scaled centre in the collider's frame
};

bool validShape(const ShapeDesc& shape);
ScaledShape scaleShape(const ShapeDesc& shape);
std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& shape);
// Nearest point of the solid to `p`, both in the shape's own frame.
btVector3 closestPointLocal(const ScaledShape& shape, const btVector3& p);
float volume(const ScaledShape& shape);
// Exact ray test in the shape's frame, `dir` of unit length. A ray that starts inside the
// solid, or on its surface (closer than kRayStartTolerance), does not hit it. On a hit, `t`
// is the distance and `normal` the outward normal.
inline constexpr float kRayStartTolerance = 1e-4f;
bool rayLocal(const ScaledShape& shape, const btVector3& origin, const btVector3& dir, float maxT,
              float& t, btVector3& normal);

}  // namespace bv::physics
