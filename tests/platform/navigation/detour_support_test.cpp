/*
 * Compares the module's nearest-polygon search with Detour's own over a grid of points, three
 * search-box sizes and two bakes, one of them tiled. Both searches get the same query object,
 * centre and half extents; they must name the same polygon and, where one is found, the same point
 * on it.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "nav_test_scene.h"
#include "platform/navigation/detour_coordinates.h"
#include "platform/navigation/detour_support.h"

namespace bv::navigation {
namespace {

// The small-box-first search must give exactly Detour's own answer for the wide box, for
// points on the floor, above and below it, beside and on the wall, past the edge and far off.
TEST(DetourSupport, NearestPolyMatchesTheWideSearch) {
  NavMeshBuildSettings tiled;
  tiled.tileSize = 32;
  for (const NavMeshBuildSettings& settings : {NavMeshBuildSettings{}, tiled}) {
    auto mesh = test::bakeWallScene(settings);
    ASSERT_TRUE(mesh);
    // Detour allocates the query itself, so it has to go back through dtFreeNavMeshQuery. Declared
    // after mesh, it is freed before the mesh it reads.
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery);
    ASSERT_TRUE(dtStatusSucceed(query->init(mesh->detourMesh(), 2048)));
    int compared = 0;
    for (const Vector3 extents : {Vector3{10, 10, 10}, Vector3{2, 4, 2}, Vector3{1, 1, 1}}) {
      for (float x = -20; x <= 20; x += 1.75f) {
        for (float z = -20; z <= 20; z += 1.75f) {
          for (float y : {-3.0f, 0.0f, 0.4f, 1.5f, 2.6f, 6.0f}) {
            const DetourPoint center = toDetour({x, y, z});
            const DetourPoint half = toDetourExtents(extents);
            dtPolyRef expected = 0;
            float expectedPoint[3] = {0, 0, 0};
            query->findNearestPoly(center.data(), half.data(), &walkableFilter(), &expected,
                                   expectedPoint);
            float point[3] = {0, 0, 0};
            const dtPolyRef ref = findNearestPoly(*query, center.data(), half.data(), point);
            ASSERT_EQ(ref, expected) << x << ", " << y << ", " << z;
            // A reference of 0 means that neither search found a polygon, so there is no point to
            // compare.
            if (ref == 0) continue;
            ++compared;
            for (int i = 0; i < 3; ++i) ASSERT_FLOAT_EQ(point[i], expectedPoint[i]);
          }
        }
      }
    }
    // Keeps the test from passing on misses alone: the loops try 3 * 23 * 23 * 6 = 9522 searches
    // for each bake.
    EXPECT_GT(compared, 1000);
  }
}

}  // namespace
}  // namespace bv::navigation
