/*
 * Checks that the cache hands back the very same mesh when geometry and settings repeat, and bakes
 * again when either differs. Pointer identity is read together with bakeCount(), which separates a
 * reuse from a rebake. The first test carries the last mesh and the bake total from variant to
 * variant, so its order matters.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "nav_test_scene.h"

namespace bv::navigation {
namespace {

using test::wallScene;

TEST(NavMeshCacheTest, SameGeometryAndSettingsReuseTheMeshAnythingElseBakesAfresh) {
  NavMeshCache cache;
  const NavMeshBuildResult first = cache.build(wallScene(), {});
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.build(wallScene(), {}).mesh, first.mesh);
  EXPECT_EQ(cache.bakeCount(), 1);

  struct Variant {
    const char* what;
    std::function<void(NavGeometry&, NavMeshBuildSettings&)> change;
  };
  const Variant variants[] = {
      {"wall moved a hair", [](NavGeometry& g, NavMeshBuildSettings&) {
         // The scene arrives with its boxes in place, so they are dropped and added again with
         // only the wall's z changed, 0 to 0.001.
         g.clear();
         g.addBox({0, -0.5f, 0}, {test::kFloorHalf, 0.5f, test::kFloorHalf});
         g.addBox({0, 1, 0.001f}, test::kWallHalf);
       }},
      {"one more box", [](NavGeometry& g, NavMeshBuildSettings&) {
         g.addBox({8, 0.5f, 8}, {1, 0.5f, 1});
       }},
      {"other cell size", [](NavGeometry&, NavMeshBuildSettings& s) { s.cellSize = 0.3f; }},
      {"other agent radius", [](NavGeometry&, NavMeshBuildSettings& s) { s.agentRadius = 0.6f; }},
  };
  std::shared_ptr<NavMesh> last = first.mesh;
  int bakes = 1;
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.what);
    NavGeometry geometry = wallScene();
    NavMeshBuildSettings settings;
    variant.change(geometry, settings);
    const NavMeshBuildResult result = cache.build(geometry, settings);
    ASSERT_TRUE(result);
    EXPECT_NE(result.mesh, last);
    // The count rises inside the check: four variants take it from 1 to 5, and the closing check
    // expects 6.
    EXPECT_EQ(cache.bakeCount(), ++bakes);
    EXPECT_EQ(cache.build(geometry, settings).mesh, result.mesh);  // now that one is kept
    last = result.mesh;
  }
  // Only the last bake is kept: the original scene bakes again.
  EXPECT_NE(cache.build(wallScene(), {}).mesh, last);
  EXPECT_EQ(cache.bakeCount(), bakes + 1);
}

TEST(NavMeshCacheTest, AFailedBakeIsNotKept) {
  NavMeshCache cache;
  NavMeshBuildSettings invalid;
  // A cached failure would leave the count at 1.
  invalid.cellSize = 0;
  EXPECT_FALSE(cache.build(wallScene(), invalid));
  EXPECT_FALSE(cache.build(wallScene(), invalid));
  EXPECT_EQ(cache.bakeCount(), 2);
}

}  // namespace
}  // namespace bv::navigation
