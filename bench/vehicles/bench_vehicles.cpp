// One physics step of the city with 40 AI cars driving the road loop. Reported per step:
// the whole fixed step as the runtime runs it (behaviours, transform sync, Bullet, contact
// callbacks), and as counters the car kit's own work (the controllers' and drivers'
// fixed-step work: sensors, steering, pedals, torques) and the raw Bullet world step of the
// same bodies, each timed inside the same iterations.

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/kits/car_ai_driver.h"
#include "platform/kits/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/register_render_types.h"
#include "platform/audio/register_audio_types.h"
#include "vehicles/register_vehicle_types.h"

namespace {

using namespace bv;
using Clock = std::chrono::steady_clock;

constexpr int kCars = 40;

struct City {
  std::unique_ptr<Runtime> runtime;
  std::vector<kits::CarController*> cars;
  std::vector<kits::CarAIDriver*> drivers;

  City() {
    physics::registerPhysicsTypes();
    render::registerRenderTypes();
    audio::registerAudioTypes();
    vehicles::registerVehicleTypes();
    RuntimeOptions options;
    const char* source = std::getenv("BV_SOURCE_DIR");
    options.dataRoot = std::string(source ? source : BV_SOURCE_DIR) + "/data";
    runtime = std::make_unique<Runtime>(options);
    Json scene = Json::parse(R"({"objects": [{"prefab": "prefabs/city.json"}]})");
    if (!runtime->loadSceneJson(scene, "bench.json")) std::abort();

    std::vector<Ref<Transform>> loop;
    Transform* route = runtime->find("City")->transform().find("RoadLoop");
    for (Transform* wp : route->children()) loop.push_back(Ref<Transform>(wp));
    GameObject* car = runtime->prefab("prefabs/city_car_1.json");
    const size_t n = loop.size();
    for (int i = 0; i < kCars; ++i) {
      // Spread along the loop: a share of the way from one waypoint to the next.
      float along = static_cast<float>(i) * static_cast<float>(n) / kCars;
      size_t from = static_cast<size_t>(along) % n, to = (from + 1) % n;
      float t = along - static_cast<float>(static_cast<int>(along));
      Vector3 a = loop[from]->position(), b = loop[to]->position();
      Vector3 at = Vector3::lerp(a, b, t) + Vector3{0, 0.6f, 0};
      GameObject& copy = runtime->instantiate(*car, at, Quaternion::lookRotation(b - a));
      auto* driver = copy.getComponent<kits::CarAIDriver>();
      driver->waypoints = loop;
      driver->setCurrentWaypoint(static_cast<int>(to));
      drivers.push_back(driver);
      cars.push_back(copy.getComponent<kits::CarController>());
    }
    runtime->advance(5.0);  // under way
  }
};

City& city() {
  static City c;
  return c;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CityStepWith40AiCars(benchmark::State& state) {
  City& c = city();
  Runtime& rt = *c.runtime;
  Physics& physics = rt.service<Physics>();
  const float dt = rt.time().fixedDeltaTime();
  double kit = 0.0, bullet = 0.0;
  for (auto _ : state) {
    rt.tick(dt);  // the whole fixed step and its frame

    state.PauseTiming();
    auto t0 = Clock::now();
    for (size_t i = 0; i < c.cars.size(); ++i) {
      c.drivers[i]->fixedUpdate();
      c.cars[i]->fixedUpdate();
    }
    kit += secondsSince(t0);
    t0 = Clock::now();
    physics.world().step(dt);
    bullet += secondsSince(t0);
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["kit_ms_per_step"] = kit * 1e3 / steps;
  state.counters["bullet_ms_per_step"] = bullet * 1e3 / steps;
  int moving = 0;
  for (auto* car : c.cars) moving += car->speed() > 5.0f ? 1 : 0;
  state.counters["cars_moving"] = moving;
}
BENCHMARK(BM_CityStepWith40AiCars)->Unit(benchmark::kMillisecond);

}  // namespace

BV_BENCH_MAIN()
