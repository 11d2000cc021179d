// Costs of the engine core's hot paths: the update loop, waiting routines, messages,
// instantiate and scene loading.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"

namespace bv {
namespace {

class Counter : public Behaviour {
  BV_COMPONENT(Counter, Behaviour)
 public:
  int count = 0;
  Ref<GameObject> link;
  void update() override { ++count; }
  void Damage(float amount) { count += static_cast<int>(amount); }
  // At 1/60 a tick, a wait of 1e6 takes about 60 million ticks to run out, so the routines stay
  // suspended while they are timed.
  Routine LongWait() { co_await wait(1e6); }
  static void reflect(TypeBuilder<Counter>& t) {
    t.field("count", &Counter::count).field("link", &Counter::link).method("Damage", &Counter::Damage);
  }
};

// Overrides nothing, so it adds a component without an update or a Damage method of its own.
class Idle : public Behaviour {
  BV_COMPONENT(Idle, Behaviour)
};

void FrameWithUpdatingBehaviours(benchmark::State& state) {
  Runtime runtime;
  runtime.time().setTimeScale(0);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) runtime.createObject("o").addComponent<Counter>();
  // An untimed first frame keeps the start-up work of the new components out of the measured
  // ticks.
  runtime.advanceFrames(1);
  for (auto _ : state) runtime.tick(1.0 / 60.0);
  // An inverted rate is time divided by count: 10,000 behaviours in a 50 us frame come to 5 ns
  // each.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithUpdatingBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The run with 0 routines is the baseline: it still holds the Counter's own update, so only the
// difference between the two runs belongs to the waiting routines.
void FrameWithWaitingRoutines(benchmark::State& state) {
  Runtime runtime;
  const int n = static_cast<int>(state.range(0));
  auto& object = runtime.createObject("host");
  auto* host = object.addComponent<Idle>();
  auto* counter = object.addComponent<Counter>();
  for (int i = 0; i < n; ++i) host->startRoutine(counter->LongWait());
  for (auto _ : state) runtime.tick(1.0 / 60.0);
  state.counters["routines"] = static_cast<double>(runtime.scheduler().routineCount());
}
// Setting up (and tearing down) 100,000 routines takes seconds: a quick run uses fewer.
BENCHMARK(FrameWithWaitingRoutines)->Arg(0)->Arg(bv::bench::quickRun() ? 1000 : 100000)->Unit(benchmark::kMicrosecond);

void MessagesUpATenDeepHierarchy(benchmark::State& state) {
  Runtime runtime;
  Transform* parent = nullptr;
  GameObject* leaf = nullptr;
  for (int depth = 0; depth < 10; ++depth) {
    // The first pass has a null parent and makes the root; each later object hangs under the one
    // before, so leaf ends as level9 with nine ancestors.
    leaf = &runtime.createObject("level" + std::to_string(depth), parent);
    leaf->addComponent<Counter>();
    leaf->addComponent<Idle>();
    parent = &leaf->transform();
  }
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) leaf->sendMessageUpwards("Damage", 1.0f);
  }
  // Items are messages sent, not the handlers each one reaches.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(MessagesUpATenDeepHierarchy)->Unit(benchmark::kMicrosecond);

Json prefabJson(int objects) {
  Json children = Json::array();
  // Starts at 1 because Root is itself one of the objects: 50 gives Root and 49 parts, each
  // linking back to Root.
  for (int i = 1; i < objects; ++i) {
    children.push_back({{"name", "part" + std::to_string(i)},
                        {"components", Json::array({{{"type", "Counter"}, {"link", "Root"}}})}});
  }
  return {{"objects", Json::array({{{"name", "Root"}, {"children", children}}})}};
}

void InstantiateFiftyObjectPrefab(benchmark::State& state) {
  // The JSON names its component type only as the string "Counter", so the type is registered
  // before anything is built from it.
  registerType<Counter>();
  Runtime runtime;
  BuiltFile built = buildSceneObjects(runtime, prefabJson(50), "prefab.json", &runtime.templateScene());
  GameObject* prefab = built.roots.at(0);
  for (auto _ : state) {
    GameObject& copy = runtime.instantiate(*prefab);
    benchmark::DoNotOptimize(&copy);
    // Each copy is destroyed off the clock, so the figure covers instantiation alone and copies
    // don't pile up between iterations.
    state.PauseTiming();
    runtime.destroyImmediate(&copy);
    state.ResumeTiming();
  }
}
BENCHMARK(InstantiateFiftyObjectPrefab)->Unit(benchmark::kMicrosecond);

void LoadThousandObjectScene(benchmark::State& state) {
  registerType<Counter>();
  Runtime runtime;
  Json objects = Json::array();
  for (int i = 0; i < 1000; ++i) {
    objects.push_back({{"name", "o" + std::to_string(i)},
                       {"position", {i, 0, 0}},
                       {"components", Json::array({{{"type", "Counter"}, {"count", i}, {"link", "o0"}}})}});
  }
  Json scene = {{"objects", objects}};
  // Serialised once, outside the loop, so that writing the text isn't timed.
  std::string text = scene.dump();
  for (auto _ : state) {
    Json parsed = Json::parse(text);  // parsing the file is part of loading it
    if (!runtime.loadSceneJson(parsed, "big.json")) state.SkipWithError("load failed");
  }
}
BENCHMARK(LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bv

BV_BENCH_MAIN()
