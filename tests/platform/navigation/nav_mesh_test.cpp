#include <gtest/gtest.h>

#include <cmath>

#include "nav_test_scene.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace bv::navigation {
namespace {

using test::bakeWallScene;
using test::depthInWall;

struct TilingCase {
  const char* name;
  int tileSize;
};

class NavMeshTiling : public ::testing::TestWithParam<TilingCase> {};

// The same scene, baked as one tile and as 8 m tiles, routes around the wall either way.
TEST_P(NavMeshTiling, PathGoesAroundTheWall) {
  NavMeshBuildSettings settings;
  settings.tileSize = GetParam().tileSize;
  auto mesh = bakeWallScene(settings);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->tileCount() > 1, settings.tileSize == 32);

  NavPath path = mesh->findPath({0, 0, -5}, {0, 0, 5});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -5, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 5, 0.05f);
  // Around an end: at least out to x = 4 + radius, never through the wall.
  float widest = 0;
  for (const Vector3& c : path.corners) widest = std::max(widest, std::abs(c.x));
  EXPECT_GT(widest, 4.4f);
  for (size_t i = 1; i < path.corners.size(); ++i) {
    for (float t = 0; t <= 1; t += 0.05f) {
      const Vector3 p = Vector3::lerp(path.corners[i - 1], path.corners[i], t);
      // Clear of the wall by the radius, less what border simplification may shave off.
      EXPECT_LT(depthInWall(p), -0.2f) << "at " << p.x << ", " << p.z;
    }
  }
  // Straight would be 10 m; around the end at least 2 * sqrt(4.5^2 + 5^2).
  EXPECT_GT(path.length(), 13.0f);
  EXPECT_LT(path.length(), 16.0f);
}

INSTANTIATE_TEST_SUITE_P(Bake, NavMeshTiling,
                         ::testing::Values(TilingCase{"SingleTile", 0}, TilingCase{"Tiles", 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, NearestPointAndSamplePosition) {
  auto mesh = bakeWallScene();
  ASSERT_TRUE(mesh);
  // Above the floor: straight down onto it.
  auto onFloor = mesh->nearestPoint({3, 1.5f, 7});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->x, 3, 0.01f);
  EXPECT_NEAR(onFloor->y, 0, 0.25f);
  EXPECT_NEAR(onFloor->z, 7, 0.01f);
  // Past the floor's edge (+x): the edge, eroded by the agent radius.
  auto offEdge = mesh->nearestPoint({16, 0, 2});
  ASSERT_TRUE(offEdge);
  EXPECT_NEAR(offEdge->x, 14.5f, 0.15f);
  EXPECT_NEAR(offEdge->z, 2, 0.05f);
  EXPECT_FALSE(mesh->nearestPoint({40, 0, 0}));

  EXPECT_TRUE(mesh->samplePosition({16, 0, 2}, 2.0f));
  EXPECT_FALSE(mesh->samplePosition({16, 0, 2}, 1.0f));
  EXPECT_FALSE(mesh->samplePosition({0, 0, 0}, -1.0f));
}

TEST(NavMesh, RaycastStopsAtTheWall) {
  auto mesh = bakeWallScene();
  ASSERT_TRUE(mesh);
  NavRaycastHit blocked = mesh->raycast({0, 0, -5}, {0, 0, 5});
  EXPECT_TRUE(blocked.hit);
  // Wall face at -0.5, less the radius, to within a cell.
  EXPECT_NEAR(blocked.position.z, -1.0f, 0.3f);
  EXPECT_NEAR(blocked.distance, 4.0f, 0.3f);
  EXPECT_LT(blocked.normal.z, -0.9f);  // faces back towards the start

  NavRaycastHit clear = mesh->raycast({6, 0, -5}, {6, 0, 5});
  EXPECT_FALSE(clear.hit);
  EXPECT_NEAR(clear.position.z, 5, 0.01f);
}

// A floor handed in as triangles is walkable only when its outward side faces up, which
// checks that the coordinate change flips the winding.
TEST(NavMeshBuilder, TriangleWindingDecidesTheWalkableSide) {
  const std::vector<Vector3> corners = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  const std::vector<int> up = {0, 2, 1, 0, 3, 2};    // cross(b - a, c - a) = +y
  const std::vector<int> down = {0, 1, 2, 0, 2, 3};  // faces -y
  ASSERT_GT(Vector3::cross(corners[2] - corners[0], corners[1] - corners[0]).y, 0);

  NavGeometry facingUp;
  ASSERT_TRUE(facingUp.addTriangles(corners, up));
  auto mesh = NavMeshBuilder::build(facingUp).mesh;
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->samplePosition({2, 0, 3}, 0.5f));

  NavGeometry facingDown;
  ASSERT_TRUE(facingDown.addTriangles(corners, down));
  EXPECT_FALSE(NavMeshBuilder::build(facingDown));
}

TEST(NavMeshBuilder, RotatedBoxBlocksItsRotatedFootprint) {
  // A long thin wall turned 90 degrees about y runs along z instead of x.
  NavGeometry geometry;
  geometry.addBox({0, -0.5f, 0}, {15, 0.5f, 15});
  geometry.addBox({0, 1, 0}, {6, 1, 0.5f}, Quaternion::euler(0, 90, 0));
  auto mesh = NavMeshBuilder::build(geometry).mesh;
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->samplePosition({0, 0, 4}, 0.3f));  // inside the turned wall
  EXPECT_TRUE(mesh->samplePosition({4, 0, 0}, 0.3f));   // where the unturned wall would be
}

TEST(NavMeshBuilder, RejectsBadInput) {
  NavGeometry geometry = test::wallScene();
  struct Case {
    const char* what;
    NavMeshBuildSettings settings;
  };
  auto with = [](auto change) {
    NavMeshBuildSettings s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"zero cell size", with([](auto& s) { s.cellSize = 0; })},
      {"NaN radius", with([](auto& s) { s.agentRadius = NAN; })},
      {"slope of 90", with([](auto& s) { s.agentMaxSlope = 90; })},
      {"agent under 3 cells tall", with([](auto& s) { s.agentHeight = 0.3f; })},
      {"tiny tiles", with([](auto& s) { s.tileSize = 4; })},
  };
  for (const Case& c : cases) {
    NavMeshBuildResult result = NavMeshBuilder::build(geometry, c.settings);
    EXPECT_FALSE(result) << c.what;
    EXPECT_NE(result.error.find("navigation bake failed"), std::string::npos) << c.what;
  }
  EXPECT_FALSE(NavMeshBuilder::build(NavGeometry{}));

  NavGeometry steep;  // a 60-degree ramp only
  const std::vector<Vector3> ramp = {{0, 0, 0}, {0, 0, 4}, {4, 6.93f, 4}, {4, 6.93f, 0}};
  ASSERT_TRUE(steep.addTriangles(ramp, std::vector<int>{0, 1, 2, 0, 2, 3}));
  NavMeshBuildResult none = NavMeshBuilder::build(steep);
  EXPECT_FALSE(none);
  EXPECT_NE(none.error.find("walkable"), std::string::npos);

  NavGeometry bad;
  EXPECT_FALSE(bad.addBox({0, 0, 0}, {-1, 1, 1}));
  EXPECT_FALSE(bad.addBox({NAN, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(bad.addTriangles(ramp, std::vector<int>{0, 1, 4}));
  EXPECT_FALSE(bad.addTriangles(ramp, std::vector<int>{0, 1}));
  EXPECT_TRUE(bad.empty());
}

}  // namespace
}  // namespace bv::navigation
