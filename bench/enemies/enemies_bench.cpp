// One frame of the city with 100 creatures chasing the player, 50 guards patrolling and 200
// civilians walking (100 wanderers, 100 on spline paths), beside the bare crowd the same
// navigating agents make: the same agents, the same destination changes, stepped through
// NavCrowd with no game component in between.

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game_setup.h"
#include "app/project_layer_collisions.h"
#include "app/static_collider_geometry.h"
#include "enemies/enemy_ai_agent.h"
#include "enemies/patrol_1.h"
#include "level/level_manager.h"
#include "platform/core/frame_profile.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"
#include "platform/kits/spline_mover.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/navigation_system.h"

namespace bv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCreatures = 100;
constexpr int kGuards = 50;
constexpr int kWanderers = 100;
constexpr int kSplineWalkers = 100;
constexpr float kPlayerCircle = 12.0f;  // the player walks a circle round the plaza
constexpr float kPlayerSpeed = 4.0f;

std::filesystem::path dataRoot() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : BV_SOURCE_DIR_DEFAULT) / "data";
}

// The player's walk, the same in both benchmarks.
Vector3 playerAt(Vector3 centre, int frame) {
  const float angle = static_cast<float>(frame) * kFrame * kPlayerSpeed / kPlayerCircle;
  return centre + Vector3{std::cos(angle), 0, std::sin(angle)} * kPlayerCircle;
}

struct City {
  std::unique_ptr<Runtime> runtime;
  std::vector<Vector3> loop;  // the road loop's waypoints
  Vector3 plaza;
  GameObject* player = nullptr;
  std::vector<Vector3> creatureStarts;
  std::vector<std::vector<Vector3>> guardRoutes;
};

Vector3 near(kits::RandomSource& random, Vector3 p, float spread) {
  return p + Vector3{random.range(-spread, spread), 0, random.range(-spread, spread)};
}

// The city with its agents. Creatures start on the road loop, guards patrol three neighbouring
// loop waypoints, wanderers stand about the streets and spline walkers go round a block corner.
// `agents`: 0 the city alone, 1 with the creatures and guards, 2 with the civilians too.
City makeCity(int agents = 2) {
  app::registerAllTypes();
  RuntimeOptions options;
  options.dataRoot = dataRoot();
  City city;
  city.runtime = std::make_unique<Runtime>(options);
  Runtime& rt = *city.runtime;
  app::bakeStaticBoxColliders(rt);
  app::applyProjectLayerCollisions(rt);
  rt.loadSceneJson(Json::parse(R"({"objects": [{"prefab": "prefabs/city.json"}]})"), "city");
  rt.advanceFrames(1);
  for (Transform* w : rt.find("City/RoadLoop")->transform().children()) {
    city.loop.push_back(w->position());
  }
  city.plaza = rt.find("City/Landmarks/Plaza")->transform().position();

  GameObject& player = rt.createObject("PlayerMain");
  player.transform().setPosition(playerAt(city.plaza, 0));
  city.player = &player;
  GameObject& levelObject = rt.createObject("Level");
  levelObject.setActive(false);
  levelObject.addComponent<LevelManager>()->PlayerMain = &player;
  levelObject.setActive(true);

  auto& random = rt.service<kits::RandomSource>();
  const auto spawn = [&](const char* prefab, Vector3 at) -> GameObject& {
    return rt.instantiate(*rt.prefab(std::string("prefabs/") + prefab + ".json"), at,
                          Quaternion::euler(0, random.range(0.0f, 360.0f), 0));
  };
  const size_t n = city.loop.size();
  if (agents == 0) return city;
  for (int i = 0; i < kCreatures; ++i) {
    const Vector3 at = near(random, city.loop[static_cast<size_t>(i) % n], 3.0f);
    city.creatureStarts.push_back(at);
    spawn("creature", at);
  }
  for (int i = 0; i < kGuards; ++i) {
    const size_t k = static_cast<size_t>(i * 7) % n;
    std::vector<Vector3> route{city.loop[k], city.loop[(k + 1) % n], city.loop[(k + 2) % n]};
    auto* guard = spawn("guard", near(random, route[0], 2.0f)).getComponent<Patrol_1>();
    for (Vector3 p : route) {
      GameObject& marker = rt.createObject("GuardPoint");
      marker.transform().setPosition(p);
      guard->points.emplace_back(&marker.transform());
    }
    city.guardRoutes.push_back(route);
  }
  if (agents == 1) return city;
  for (int i = 0; i < kWanderers; ++i) spawn("civilian", near(random, city.loop[static_cast<size_t>(i * 3) % n], 4.0f));
  for (int i = 0; i < kSplineWalkers; ++i) {
    const Vector3 corner = city.loop[static_cast<size_t>(i * 5) % n];
    auto* mover = spawn("civilian_walker", corner).getComponent<kits::SplineMover>();
    for (Vector3 offset : {Vector3{-3, 0, -3}, Vector3{3, 0, -3}, Vector3{3, 0, 3}, Vector3{-3, 0, 3}}) {
      GameObject& w = rt.createObject("WalkerPoint");
      w.transform().setPosition(corner + offset);
      mover->waypoints.emplace_back(&w.transform());
    }
  }
  return city;
}

// The benchmark's frames: the player walks on round the plaza, the runtime ticks.
void playFrames(benchmark::State& state, City& city) {
  int frame = 0;
  for (auto _ : state) {
    city.player->transform().setPosition(playerAt(city.plaza, ++frame));
    city.runtime->tick(kFrame);
  }
}

double microsecondsPerFrame(const FrameProfile& p) {
  return 1e6 / static_cast<double>(std::max<std::uint64_t>(p.frames(), 1));
}

void BM_EnemiesFrame(benchmark::State& state) {
  City city = makeCity(static_cast<int>(state.range(0)));
  Runtime& rt = *city.runtime;
  playFrames(state, city);
  int chasing = 0;
  for (EnemyAIAgent* c : rt.findObjectsOfType<EnemyAIAgent>()) chasing += !c->navMesh->isStopped();
  state.counters["creatures_still_running"] = chasing;
}

// The same frames with the runtime's frame profile on. The counters split a frame, in
// microseconds, into the enemies' and civilians' own logic (the behaviour phases: fixedUpdate,
// update, routines, lateUpdate; the bench's player has none), the navigation step, and the
// physics step with its contact callbacks. The goal compares logic + navigation with the bare
// crowd. Phases are timed, not each callback, so the measuring adds a few clock reads a frame.
void BM_EnemyLogicAndNavigation(benchmark::State& state) {
  City city = makeCity(static_cast<int>(state.range(0)));
  Runtime& rt = *city.runtime;
  rt.profile().setEnabled(true);
  playFrames(state, city);
  const FrameProfile& p = rt.profile();
  const double perFrame = microsecondsPerFrame(p);
  double logic = 0.0;
  for (FramePhase phase : {FramePhase::FixedUpdate, FramePhase::Update, FramePhase::Routines,
                           FramePhase::LateUpdate})
    logic += p.phaseSeconds(phase);
  double navigation = 0.0;
  for (const FrameProfile::Entry& e : p.subsystemHooks()) {
    if (e.name.find("NavigationSystem") != std::string::npos) navigation += e.seconds;
  }
  state.counters["logic_us"] = logic * perFrame;
  state.counters["navigation_us"] = navigation * perFrame;
  state.counters["logic_and_navigation_us"] = (logic + navigation) * perFrame;
  state.counters["physics_us"] = p.phaseSeconds(FramePhase::FixedStep) * perFrame;
  state.counters["frame_us"] = p.frameSeconds() * perFrame;
}

// Where the logic goes: each component type's callbacks, timed one by one (which adds two
// clock reads per callback), in microseconds per frame; types under 1 us are left out.
void BM_EnemyLogicByComponent(benchmark::State& state) {
  City city = makeCity();
  Runtime& rt = *city.runtime;
  rt.profile().setEnabled(true, true);
  playFrames(state, city);
  const FrameProfile& p = rt.profile();
  const double perFrame = microsecondsPerFrame(p);
  for (const FrameProfile::Entry& e : p.componentCallbacks()) {
    if (e.seconds * perFrame >= 1.0) state.counters[e.name + "_us"] = e.seconds * perFrame;
  }
}

// The navigating agents alone: creatures re-aimed at the player whenever the player has moved
// more than the chase's repath distance from their last destination, guards sent to their next
// point when they arrive.
void BM_BareCrowd(benchmark::State& state) {
  City city = makeCity();
  const std::shared_ptr<navigation::NavMesh> mesh =
      city.runtime->service<navigation::NavigationSystem>().navMesh();
  navigation::NavCrowd crowd;
  crowd.setNavMesh(mesh);
  navigation::NavAgentParams creature;
  creature.speed = 3.5f;
  creature.radius = 1.0f;
  creature.height = 2.5f;
  navigation::NavAgentParams guard;
  guard.speed = 2.5f;
  guard.radius = 0.4f;
  guard.autoBraking = false;
  std::vector<navigation::NavAgentId> creatures, guards;
  std::vector<Vector3> aimed(kCreatures);
  std::vector<int> next(kGuards, 1);
  for (Vector3 p : city.creatureStarts) creatures.push_back(crowd.addAgent(p, creature));
  for (const auto& route : city.guardRoutes) {
    guards.push_back(crowd.addAgent(route[0], guard));
    crowd.setDestination(guards.back(), route[1]);
  }
  int frame = 0;
  for (auto _ : state) {
    const Vector3 player = playerAt(city.plaza, ++frame);
    for (size_t i = 0; i < creatures.size(); ++i) {
      if (frame == 1 || Vector3::distance(player, aimed[i]) > enemies::kRepathDistance) {
        crowd.setDestination(creatures[i], player);
        aimed[i] = player;
      }
    }
    for (size_t i = 0; i < guards.size(); ++i) {
      if (!crowd.pathPending(guards[i]) && crowd.remainingDistance(guards[i]) < 0.5f) {
        crowd.setDestination(guards[i], city.guardRoutes[i][static_cast<size_t>(next[i])]);
        next[i] = (next[i] + 1) % 3;
      }
    }
    crowd.update(kFrame);
  }
}

// Five runs of each, reported with their median and their minimum: on a shared machine the
// least disturbed run is the closest to what the code costs.
double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Argument: 0 the city alone (the frame's baseline), 1 creatures and guards, 2 everyone.
BENCHMARK(BM_EnemiesFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(bv::bench::iterations(600))->Repetitions(bv::bench::repetitions(5))
    ->ComputeStatistics("min", minimum)->DisplayAggregatesOnly()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyLogicAndNavigation)->Arg(1)->Arg(2)->Iterations(bv::bench::iterations(600))->Repetitions(bv::bench::repetitions(5))
    ->ComputeStatistics("min", minimum)->DisplayAggregatesOnly()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyLogicByComponent)->Iterations(bv::bench::iterations(600))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCrowd)->Iterations(bv::bench::iterations(600))->Repetitions(bv::bench::repetitions(5))->ComputeStatistics("min", minimum)
    ->DisplayAggregatesOnly()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bv

BV_BENCH_MAIN()
