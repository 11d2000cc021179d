// Ray queries through PhysicsWorld against the engine's own ray test on the same scene,
// and the cost of one step of a busy scene. The hit counts differ: the engine's generic
// ray cast reports some rays that pass beside a box as hits on its face plane; ours tests
// the primitives exactly.

#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/physics_world.h"

namespace bv::physics {
namespace {

// Generates one random set of colliders and one of rays from fixed seeds, then casts the same rays
// through PhysicsWorld and through a bare Bullet world holding the same shapes, so the two timings
// can be compared. A separate benchmark steps a walled pit of falling bodies and trigger volumes
// and does not use the shared scene. The raycast benchmarks build their worlds before the timed
// loop and report the hits of a single pass over the rays.
constexpr int kColliders = 2000;
constexpr int kFullRays = 100000;
// A quick run (ctest) casts a few of them.
const int kRays = bv::bench::quickRun() ? 1000 : kFullRays;
constexpr float kRayLength = 50.0f;

struct Placed {
  ShapeDesc shape;
  Pose pose;
  int layer;
};

// The kind repeats every 20 colliders: 12 boxes, 5 spheres and 3 capsules, so 2000 colliders give
// 1200, 500 and 300. Layers go round 0 to 3 independently of the random draws, which puts 500
// colliders on each. Adding or reordering a draw changes every collider after it, and with it the
// hit counts.
std::vector<Placed> makeScene() {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
  std::uniform_real_distribution<float> height(0.0f, 20.0f);
  std::uniform_real_distribution<float> size(0.5f, 4.0f);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::vector<Placed> scene;
  for (int i = 0; i < kColliders; ++i) {
    Placed p;
    int kind = i % 20;
    if (kind < 12)
      p.shape = ShapeDesc::box({size(rng), size(rng), size(rng)});
    else if (kind < 17)
      p.shape = ShapeDesc::sphere(size(rng) * 0.5f);
    else
      p.shape = ShapeDesc::capsule(size(rng) * 0.25f, size(rng) * 1.5f);
    p.pose.position = {spread(rng), height(rng), spread(rng)};
    p.pose.rotation = Quaternion::euler(angle(rng), angle(rng), angle(rng));
    p.layer = i % 4;
    scene.push_back(p);
  }
  return scene;
}

struct Ray {
  Vector3 from;
  Vector3 dir;
};

// The vertical part is scaled by 0.3, so most rays run fairly level through the scene, which is
// 200 m wide but only about 20 m high. A direction shorter than 0.001 is thrown away before it is
// normalised, since dividing by a length near zero gives no usable direction. The loop runs on the
// size of the list, so a rejected draw is replaced and the count still comes to kRays.
std::vector<Ray> makeRays() {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
  std::uniform_real_distribution<float> height(0.0f, 20.0f);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::vector<Ray> rays;
  rays.reserve(kRays);
  while (rays.size() < static_cast<std::size_t>(kRays)) {
    Vector3 d{normal(rng), normal(rng) * 0.3f, normal(rng)};
    if (d.sqrMagnitude() < 1e-6f) continue;
    rays.push_back({{spread(rng), height(rng), spread(rng)}, d.normalized()});
  }
  return rays;
}

// Built on the first call and kept, so both worlds are filled from the same list.
const std::vector<Placed>& scene() {
  static const std::vector<Placed> s = makeScene();
  return s;
}
const std::vector<Ray>& rays() {
  static const std::vector<Ray> r = makeRays();
  return r;
}

// The same colliders straight in the engine, with the shapes our layer would build.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  RawScene() {
    for (const Placed& p : scene()) {
      std::unique_ptr<btCollisionShape> shape;
      switch (p.shape.type) {
        case ShapeType::Box:
          // Bullet takes half extents while the description holds full sizes: an edge of 4 becomes
          // 2.
          shape = std::make_unique<btBoxShape>(
              btVector3(p.shape.size.x, p.shape.size.y, p.shape.size.z) * 0.5f);
          break;
        case ShapeType::Sphere:
          shape = std::make_unique<btSphereShape>(p.shape.radius);
          break;
        case ShapeType::Capsule:
          // Bullet's capsule height is only the cylinder between the two caps, so both radii come
          // off the full height: radius 0.5 and height 3 leave 2. The radius and height are drawn
          // separately, so a capsule can be shorter than its caps; radius 0.9 and height 0.9 would
          // give -0.9, which is clamped to 0 and leaves a sphere.
          shape = std::make_unique<btCapsuleShape>(
              p.shape.radius, std::max(0.0f, p.shape.height - 2.0f * p.shape.radius));
          break;
      }
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      const Quaternion& q = p.pose.rotation;
      // The shape and transform must be set before the object is added, because Bullet computes
      // the broadphase bounds from them at that point.
      object->setWorldTransform(
          btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                      btVector3(p.pose.position.x, p.pose.position.y, p.pose.position.z)));
      // The mask leaves out the static group, so these objects do not pair with one another. Rays
      // still find them, since a default ray callback belongs to the default group, which the mask
      // includes.
      world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      shapes.push_back(std::move(shape));
      objects.push_back(std::move(object));
    }
    world.updateAabbs();
  }
};

std::unique_ptr<PhysicsWorld> makeOurScene() {
  auto world = std::make_unique<PhysicsWorld>();
  for (const Placed& p : scene()) {
    ColliderDesc d;
    d.shape = p.shape;
    d.pose = p.pose;
    d.layer = p.layer;
    world->createCollider(d);
  }
  return world;
}

void BM_RaycastOurs(benchmark::State& state) {
  auto world = makeOurScene();
  auto mask = static_cast<std::uint32_t>(state.range(0));
  std::int64_t hits = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the hits of one pass over the rays, however many
    // iterations run.
    hits = 0;
    for (const Ray& r : rays()) {
      auto hit = world->raycast(r.from, r.dir, kRayLength, mask);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * kRays);
}
// The second run sets only the two lowest mask bits, while the colliders are spread over layers 0
// to 3.
BENCHMARK(BM_RaycastOurs)
    ->Arg(static_cast<std::int64_t>(kAllLayers))
    ->Arg(0x3)
    ->Unit(benchmark::kMillisecond);

void BM_RaycastBullet(benchmark::State& state) {
  RawScene raw;
  std::int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays()) {
      btVector3 from(r.from.x, r.from.y, r.from.z);
      // The directions have unit length, so the end point lies exactly kRayLength away and both
      // benchmarks cover the same stretch. No layer is passed to Bullet, so the run of
      // BM_RaycastOurs to compare with is the one using kAllLayers.
      Vector3 end = r.from + r.dir * kRayLength;
      btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      raw.world.rayTest(from, to, callback);
      hits += callback.hasHit();
      benchmark::DoNotOptimize(callback.m_closestHitFraction);
    }
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastBullet)->Unit(benchmark::kMillisecond);

// 500 dynamic bodies tumbling in a walled pit with 200 trigger volumes; sleeping is off
// (range 0) so every body is simulated every step, or on (range 1) after settling.
void BM_Step500Bodies200Triggers(benchmark::State& state) {
  bool canSleep = state.range(0) != 0;
  PhysicsWorld world;
  auto staticBox = [&](Vector3 at, Vector3 size, bool trigger) {
    ColliderDesc d;
    d.shape = ShapeDesc::box(size);
    d.pose.position = at;
    d.isTrigger = trigger;
    world.createCollider(d);
  };
  // Sizes here are full extents: the floor's top is at y = 0, and the walls, 1 thick and centred
  // at 15.5, have their inner faces at 15 and rise to y = 10. Bodies start within 13 of the
  // middle, clear of the walls.
  staticBox({0, -0.5f, 0}, {30, 1, 30}, false);
  staticBox({15.5f, 5, 0}, {1, 10, 30}, false);
  staticBox({-15.5f, 5, 0}, {1, 10, 30}, false);
  staticBox({0, 5, 15.5f}, {30, 10, 1}, false);
  staticBox({0, 5, -15.5f}, {30, 10, 1}, false);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-13.0f, 13.0f);
  std::uniform_real_distribution<float> up(0.5f, 12.0f);
  // Scaling the height by 0.3 puts the trigger centres between 0.15 and 3.6, low in the pit where
  // the bodies pile up.
  for (int i = 0; i < 200; ++i)
    staticBox({across(rng), up(rng) * 0.3f, across(rng)}, {2, 2, 2}, true);
  for (int i = 0; i < 500; ++i) {
    BodyDesc bd;
    bd.pose.position = {across(rng), up(rng), across(rng)};
    bd.canSleep = canSleep;
    BodyId body = world.createBody(bd);
    ColliderDesc cd;
    cd.shape = i % 2 ? ShapeDesc::box({0.8f, 0.8f, 0.8f}) : ShapeDesc::sphere(0.45f);
    cd.body = body;
    world.createCollider(cd);
  }
  // Let the pile form (and, with sleeping on, mostly come to rest).
  int warmUp = bv::bench::quickRun() ? 5 : canSleep ? 600 : 150;  // a quick run only checks it runs
  // These steps run before the timed loop, so the first fall, from heights of up to 12, is not
  // measured.
  for (int i = 0; i < warmUp; ++i) world.step(kDefaultFixedDelta);
  std::size_t events = 0;
  for (auto _ : state) {
    world.step(kDefaultFixedDelta);
    // Overwritten on each step, so the counter reports the last step's events and not a total.
    events = world.contactEvents().size();
  }
  std::size_t awake = 0;
  // The handles are rebuilt instead of stored, which relies on a new world numbering its bodies 0
  // to 499 in creation order, with 1 as the second field. Creating another body before these would
  // shift the count.
  for (std::uint32_t i = 0; i < 500; ++i) awake += !world.isSleeping(BodyId{i, 1});
  state.counters["events"] = static_cast<double>(events);
  state.counters["awake"] = static_cast<double>(awake);
}
BENCHMARK(BM_Step500Bodies200Triggers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bv::physics

BV_BENCH_MAIN()
