#pragma once
// A 30 x 30 m floor with a 2 m high wall across its middle: from z < 0 to z > 0 the only
// ways are around the wall's ends at x = +-4.

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/navigation/nav_mesh_builder.h"

namespace bv::navigation::test {

inline constexpr Vector3 kWallCenter{0, 1, 0};
inline constexpr Vector3 kWallHalf{4, 1, 0.5f};
inline constexpr float kFloorHalf = 15;

inline NavGeometry wallScene() {
  NavGeometry geometry;
  geometry.addBox({0, -0.5f, 0}, {kFloorHalf, 0.5f, kFloorHalf});
  geometry.addBox(kWallCenter, kWallHalf);
  return geometry;
}

inline std::shared_ptr<NavMesh> bakeWallScene(NavMeshBuildSettings settings = {}) {
  NavMeshBuildResult result = NavMeshBuilder::build(wallScene(), settings);
  return result.mesh;
}

// How far into the wall's footprint a point is (negative: outside by that much).
inline float depthInWall(Vector3 p) {
  const float dx = kWallHalf.x - std::abs(p.x - kWallCenter.x);
  const float dz = kWallHalf.z - std::abs(p.z - kWallCenter.z);
  if (dx > 0 && dz > 0) return std::min(dx, dz);
  const float ox = std::max(-dx, 0.0f);
  const float oz = std::max(-dz, 0.0f);
  return -std::sqrt(ox * ox + oz * oz);
}

}  // namespace bv::navigation::test
