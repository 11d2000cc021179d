// Cost of one frame with N active tweens. Each iteration is one whole frame
// (runtime.tick), so BM_Frame_NoTweens gives the frame's own cost to subtract.

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <functional>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/tween/tweener.h"

namespace {

using bv::Runtime;
using bv::Transform;
using bv::Vector3;
using bv::tween::Ease;
using bv::tween::Tweener;

constexpr double kFrame = 1.0 / 60.0;

std::vector<Transform*> makeObjects(Runtime& runtime, int count) {
  std::vector<Transform*> objects;
  for (int i = 0; i < count; ++i) objects.push_back(&runtime.createObject("T").transform());
  return objects;
}

Ease easeFor(int i) {
  return static_cast<Ease>(i % bv::tween::kEaseCount);
}

void BM_Frame_NoTweens(benchmark::State& state) {
  Runtime runtime;
  makeObjects(runtime, static_cast<int>(state.range(0)));
  runtime.service<Tweener>();
  for (auto _ : state) runtime.tick(kFrame);
}
BENCHMARK(BM_Frame_NoTweens)->Arg(1000);

// Long tweens that never finish during the run: every frame evaluates N curves.
void BM_Frame_ActiveTweens(benchmark::State& state) {
  Runtime runtime;
  auto objects = makeObjects(runtime, static_cast<int>(state.range(0)));
  Tweener& tweener = runtime.service<Tweener>();
  for (size_t i = 0; i < objects.size(); ++i) {
    Vector3 target{static_cast<float>(i), 10.0f, 0.0f};
    int kind = static_cast<int>(i % 3);
    Ease ease = easeFor(static_cast<int>(i));
    if (kind == 0) tweener.moveTo(*objects[i], target, 1e6f, ease);
    if (kind == 1) tweener.moveLocal(*objects[i], target, 1e6f, ease);
    if (kind == 2) tweener.scaleTo(*objects[i], target, 1e6f, ease);
  }
  for (auto _ : state) runtime.tick(kFrame);
  state.counters["tweens"] = static_cast<double>(tweener.activeCount());
}
BENCHMARK(BM_Frame_ActiveTweens)->Arg(1000);

// Short tweens restarted from their completion: about 1 in 15 finishes each frame.
void BM_Frame_RestartingTweens(benchmark::State& state) {
  Runtime runtime;
  auto objects = makeObjects(runtime, static_cast<int>(state.range(0)));
  Tweener& tweener = runtime.service<Tweener>();
  std::function<void(Transform*, int)> startOne = [&](Transform* t, int n) {
    Vector3 target{0.0f, static_cast<float>(n % 2), 0.0f};
    tweener.moveTo(*t, target, 0.25f, easeFor(n),
                   {.onComplete = [&startOne, t, n] { startOne(t, n + 1); }});
  };
  for (size_t i = 0; i < objects.size(); ++i) startOne(objects[i], static_cast<int>(i));
  for (auto _ : state) runtime.tick(kFrame);
  state.counters["tweens"] = static_cast<double>(tweener.activeCount());
}
BENCHMARK(BM_Frame_RestartingTweens)->Arg(1000);

}  // namespace

BV_BENCH_MAIN()
