// The component layer's share of a fixed step: reading every collider's transform and
// writing moved bodies back, on a city-sized static scene.

#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/runtime.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bv {
namespace {

// 2,000 static boxes, three levels deep under 20 district roots, and 100 resting bodies.
struct City {
  Runtime runtime;
  // Bound from runtime in its initialiser, so runtime must stay declared first: members are built
  // in declaration order.
  Physics& physics = runtime.service<Physics>();

  explicit City(bool bodiesSleep) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
    GameObject& ground = runtime.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>()->setSize({400, 1, 400});
    for (int d = 0; d < 20; ++d) {
      GameObject& district = runtime.createObject("District");
      district.transform().setPosition({spread(rng), 0, spread(rng)});
      for (int b = 0; b < 10; ++b) {
        GameObject& block = runtime.createObject("Block", &district.transform());
        // Offsets shrink with depth: blocks lie within 10 m of their district and parts within 5 m
        // of their block. A part's centre is at y 2 and its box is 4 tall, so its base is at 0,
        // level with the top of the ground box (-0.5 + 0.5).
        block.transform().setLocalPosition({spread(rng) * 0.1f, 0, spread(rng) * 0.1f});
        for (int i = 0; i < 10; ++i) {
          GameObject& part = runtime.createObject("Part", &block.transform());
          part.transform().setLocalPosition({spread(rng) * 0.05f, 2, spread(rng) * 0.05f});
          part.addComponent<BoxCollider>()->setSize({1, 4, 1});
        }
      }
    }
    for (int i = 0; i < 100; ++i) {
      GameObject& crate = runtime.createObject("Crate");
      crate.transform().setPosition({spread(rng) * 1.5f + 150.0f, 0.5f, spread(rng) * 1.5f});
      crate.addComponent<SphereCollider>();
      auto* body = crate.addComponent<Rigidbody>();
      body->setCanSleep(bodiesSleep);
    }
    // Two simulated seconds (100 x 0.02) pass during construction, which both benchmarks finish
    // before their timed loop starts.
    for (int i = 0; i < 100; ++i) physics.fixedStep(0.02f);
  }
};

void BM_ComponentSyncTransforms(benchmark::State& state) {
  City city(true);
  // The loop neither steps the world nor moves an object, so this times the sync alone.
  for (auto _ : state) city.physics.syncTransforms();
}
BENCHMARK(BM_ComponentSyncTransforms)->Unit(benchmark::kMicrosecond);

void BM_ComponentFixedStep(benchmark::State& state) {
  // Arg 0 forbids the crates to sleep and Arg 1 allows it; the scene is otherwise built the same
  // way.
  City city(state.range(0) != 0);
  for (auto _ : state) city.physics.fixedStep(0.02f);
}
BENCHMARK(BM_ComponentFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bv
