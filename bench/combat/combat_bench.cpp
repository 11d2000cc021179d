// One frame of automatic fire in a city block: the player's gun shoots once at each of 30
// creatures standing among buildings, plus one round into a wall (an impact effect). Each shot
// is a ray, a "Damage" message up the creature's hierarchy and the creature routine; the frame
// also prepares the next ray. Beside it, the same 31 ray queries made bare, and an empty frame of
// the same scene, all in one run.

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <vector>

#include "combat/raycastfire.h"
#include "combat/weaponselector.h"
#include "level/level_manager.h"
#include "level/links/hunted_creature.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"

namespace bv {
namespace {

class BenchCreature : public Behaviour, public HuntedCreature {
  BV_COMPONENT(BenchCreature, Behaviour)
 public:
  int hits = 0;
  float damage = 0.0f;
  void TakeDamage(Vector3) override { ++hits; }
  void HeadShotScore() override {}
  void BodyShotScore() override {}
  [[nodiscard]] bool isAlive() const override { return true; }
  void Damage(float amount) { damage += amount; }
  static void reflect(TypeBuilder<BenchCreature>& t) { t.method("Damage", &BenchCreature::Damage); }
};

// Aims the firer at each target in turn and fires, once per frame.
class Volley : public Behaviour {
  BV_COMPONENT(Volley, Behaviour)
 public:
  raycastfire* firer = nullptr;
  std::vector<Vector3> targets;
  bool on = true;
  void update() override {
    if (!on) return;
    Transform& aim = firer->transform();
    for (Vector3 target : targets) {
      aim.lookAt(target);
      firer->ray = {aim.position(), aim.forward()};
      firer->fwrd = aim.forward();
      firer->fire();
    }
  }
};

struct CityBlock {
  Runtime runtime;
  raycastfire* firer = nullptr;
  Volley* volley = nullptr;
  std::vector<Vector3> targets;

  CityBlock() {
    // The level controller with objectives to spare: every hit is an ordinary one.
    runtime.createObject("LevelManager").addComponent<LevelManager>()->Objectives = 100;
    GameObject& ground = runtime.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>()->setSize({120, 1, 120});
    // Buildings around the street the player stands in.
    for (int x = -2; x <= 2; ++x) {
      for (int z = 0; z < 6; ++z) {
        if (x == 0) continue;
        GameObject& house = runtime.createObject("House");
        house.setTag("concrete");
        house.transform().setPosition({x * 12.0f, 6, 10 + z * 14.0f});
        house.addComponent<BoxCollider>()->setSize({8, 12, 10});
      }
    }
    // 30 creatures down the street and in the side alleys, each with a head.
    for (int i = 0; i < 30; ++i) {
      float x = static_cast<float>((i % 5) - 2) * 1.6f;
      float z = 8.0f + static_cast<float>(i / 5) * 9.0f;
      GameObject& body = runtime.createObject("Creature");
      body.setTag("Flesh");
      body.transform().setPosition({x, 0.8f, z});
      body.addComponent<BoxCollider>()->setSize({0.8f, 1.6f, 0.8f});
      body.addComponent<BenchCreature>();
      GameObject& head = runtime.createObject("Head", &body.transform());
      head.setTag("Flesh");
      head.transform().setLocalPosition({0, 1.05f, 0});
      head.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
      targets.push_back(body.transform().position());
    }
    targets.push_back({-10, 2, 20});  // one round into a house front: an impact

    GameObject& impact = runtime.createDetached("Impact", &runtime.templateScene());
    GameObject& player = runtime.createObject("Player");
    player.transform().setPosition({0, 1.8f, 0});
    player.addComponent<weaponselector>()->AIM = Ref<GameObject>(&runtime.createObject("AIM"));
    firer = player.addComponent<raycastfire>();
    firer->inaccuracy = 0.0f;
    firer->impactconcrete = Ref<GameObject>(&impact);
    firer->impactLifetime = 0.0f;
    volley = player.addComponent<Volley>();
    volley->firer = firer;
    volley->targets = targets;
    runtime.advanceFrames(2);
  }
};

void BM_AutomaticFireFrame(benchmark::State& state) {
  CityBlock city;
  for (auto _ : state) city.runtime.advanceFrames(1);
  state.counters["rays"] = static_cast<double>(city.targets.size());
}
BENCHMARK(BM_AutomaticFireFrame)->Unit(benchmark::kMicrosecond);

void BM_SameFrameWithoutFire(benchmark::State& state) {
  CityBlock city;
  city.volley->on = false;
  for (auto _ : state) city.runtime.advanceFrames(1);
}
BENCHMARK(BM_SameFrameWithoutFire)->Unit(benchmark::kMicrosecond);

void BM_BareRayQueries(benchmark::State& state) {
  CityBlock city;
  city.volley->on = false;
  Physics& physics = city.runtime.service<Physics>();
  Vector3 from = city.firer->transform().position();
  for (auto _ : state) {
    for (Vector3 target : city.targets) {
      RaycastHit hit;
      benchmark::DoNotOptimize(physics.raycast(from, (target - from).normalized(), hit, 100.0f));
    }
    RaycastHit prepared;  // the frame's ray preparation
    benchmark::DoNotOptimize(physics.raycast(from, Vector3::forward(), prepared, 100.0f));
  }
}
BENCHMARK(BM_BareRayQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bv

BV_BENCH_MAIN()
