// Bake time of a 200 x 200 m block with obstacles, and the cost of one crowd update with
// agents walking between random points on it.

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <random>

#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace bv::navigation {
namespace {

// Lays out a flat ground with 150 turned box obstacles from a fixed random seed, then times baking
// it into a navigation mesh and updating a crowd that walks on that mesh. BM_Bake prepares the
// geometry once per run and bakes it anew in each iteration, while the crowd runs share one mesh
// baked on first use. Boxes are given by half extents, so 100 here means a ground 200 m wide.
constexpr float kHalfSize = 100;

NavGeometry cityBlock() {
  NavGeometry geometry;
  // The centre lies half a thickness below zero, which puts the top face at y = 0. The obstacles,
  // centred at 1.5 with a half height of 1.5, stand on it and reach y = 3.
  geometry.addBox({0, -0.5f, 0}, {kHalfSize, 0.5f, kHalfSize});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> where(-kHalfSize + 5, kHalfSize - 5);
  std::uniform_real_distribution<float> size(1, 4);
  std::uniform_real_distribution<float> turn(0, 90);
  for (int i = 0; i < 150; ++i) {
    geometry.addBox({where(random), 1.5f, where(random)}, {size(random), 1.5f, size(random)},
                    Quaternion::euler(0, turn(random), 0));
  }
  return geometry;
}

void BM_Bake(benchmark::State& state) {
  const NavGeometry geometry = cityBlock();
  NavMeshBuildSettings settings;
  settings.tileSize = static_cast<int>(state.range(0));
  settings.threads = static_cast<int>(state.range(1));
  int polygons = 0;
  for (auto _ : state) {
    NavMeshBuildResult result = NavMeshBuilder::build(geometry, settings);
    // SkipWithError does not leave the loop by itself, so the return is what stops the run after a
    // failed bake.
    if (!result) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    polygons = result.mesh->polygonCount();
  }
  state.counters["polygons"] = polygons;
}
// Arguments: tile size in cells (0: one tile), bake threads (0: automatic).
BENCHMARK(BM_Bake)
    ->Args({0, 1})
    ->Args({128, 1})
    ->Args({128, 0})
    ->Args({64, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

const std::shared_ptr<NavMesh>& cityMesh() {
  static const std::shared_ptr<NavMesh> mesh = NavMeshBuilder::build(cityBlock()).mesh;
  return mesh;
}

// One iteration is one frame at 60 Hz; agents that arrive get a new random destination.
void BM_CrowdUpdate(benchmark::State& state) {
  const int agentCount = static_cast<int>(state.range(0));
  NavCrowd crowd;
  crowd.setNavMesh(cityMesh());
  std::mt19937 random(11);
  std::uniform_real_distribution<float> where(-kHalfSize + 2, kHalfSize - 2);
  std::vector<NavAgentId> agents;
  for (int i = 0; i < agentCount; ++i) {
    NavAgentId id = crowd.addAgent({where(random), 0, where(random)});
    crowd.setDestination(id, {where(random), 0, where(random)});
    agents.push_back(id);
  }
  int retargets = 0;
  for (auto _ : state) {
    crowd.update(1.0f / 60.0f);
    for (NavAgentId id : agents) {
      // Retargeting happens inside the timed loop, so its cost is part of the frame. An agent left
      // without a path is retargeted as well, or it would drop out of the load.
      if (crowd.hasArrived(id) || !crowd.hasPath(id)) {
        crowd.setDestination(id, {where(random), 0, where(random)});
        ++retargets;
      }
    }
  }
  state.counters["retargets"] = retargets;
}
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Iterations(bv::bench::iterations(1000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdate)->Arg(1000)->Iterations(bv::bench::iterations(1000))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bv::navigation

BV_BENCH_MAIN()
