#pragma once
// Closed-form distances between the simple shapes a trigger pair is made of, so a crowd's
// trigger pairs skip the engine's general narrowphase (its collision algorithms, contact
// manifolds and their upkeep). The shapes are read as the engine models them: a sphere and a
// capsule exactly, a box as its inner box grown by its margin (rounded edges), so the answers
// agree with the engine's own tests.

#include <btBulletDynamicsCommon.h>

#include <optional>

namespace bv::physics {

// Signed distance between the two shapes (negative when they overlap), or nothing for a pair
// without a closed form here (box and capsule, two boxes).
std::optional<float> analyticDistance(const btCollisionShape& a, const btTransform& ta,
                                      const btCollisionShape& b, const btTransform& tb);

// Whether the shape has a closed form here at all (a sphere, a capsule or a box).
bool analyticShape(const btCollisionShape& shape);

}  // namespace bv::physics
