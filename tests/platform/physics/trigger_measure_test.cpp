// Trigger pairs measured in closed form against the engine's general narrowphase: the same
// scene stepped in two worlds, one with each, must report the same events step by step.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace bv::physics {
namespace {

using namespace testing;

struct Case {
  const char* name;
  ShapeDesc trigger;
  std::vector<ShapeDesc> body;  // the moving body's colliders (two make a compound)
  bool bodyTrigger = false;     // the body carries the trigger and the static collider is solid
};

// A shape of the case's type with random sizes and a random centre offset.
ShapeDesc jitter(ShapeDesc s, std::mt19937& random) {
  std::uniform_real_distribution<float> size(0.3f, 2.5f), offset(-0.5f, 0.5f);
  if (s.type == ShapeType::Box) s.size = {size(random), size(random), size(random)};
  if (s.type != ShapeType::Box) s.radius = size(random) * 0.5f;
  if (s.type == ShapeType::Capsule) s.height = 2.0f * s.radius + size(random) * 2.0f;
  s.center = {offset(random), offset(random), offset(random)};
  return s;
}

Quaternion randomRotation(std::mt19937& random) {
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  return Quaternion::euler(angle(random), angle(random), angle(random));
}

// One world: the trigger (or the solid) standing at the origin, the body passing through and
// around it on a random walk, turning as it goes. Returns every step's events.
std::vector<std::string> run(const Case& c, unsigned seed, bool analytic) {
  std::mt19937 random(seed);
  PhysicsWorld world;
  world.setAnalyticTriggers(analytic);
  ColliderDesc fixed;
  fixed.shape = jitter(c.trigger, random);
  fixed.pose.rotation = randomRotation(random);
  fixed.isTrigger = !c.bodyTrigger;
  fixed.user = 1;
  world.createCollider(fixed);
  BodyDesc bd;
  bd.isKinematic = true;
  bd.pose.position = {-6, 0, 0};
  BodyId body = world.createBody(bd);
  std::uint64_t user = 10;
  for (const ShapeDesc& s : c.body) {
    ColliderDesc cd;
    cd.shape = jitter(s, random);
    cd.body = body;
    cd.pose.position = {0, 0, 0.4f * static_cast<float>(user - 10)};
    cd.pose.rotation = randomRotation(random);
    cd.isTrigger = c.bodyTrigger;
    cd.user = user++;
    world.createCollider(cd);
  }
  std::uniform_real_distribution<float> wobble(-0.35f, 0.35f);
  EventLog log;
  Pose pose = bd.pose;
  for (int i = 0; i < 240; ++i) {
    // Towards the far side and back, wandering across the other shape's surface.
    const float goal = (i / 40) % 2 == 0 ? 6.0f : -6.0f;
    pose.position = pose.position + Vector3{(goal - pose.position.x) * 0.08f + wobble(random),
                                            wobble(random) - pose.position.y * 0.1f,
                                            wobble(random) - pose.position.z * 0.1f};
    pose.rotation = pose.rotation * Quaternion::euler(wobble(random) * 20, wobble(random) * 20, 0);
    world.moveBody(body, pose);
    log.step(world);
    log.lines.push_back("--");
  }
  return log.take();
}

// The step (counted from 1) where the two logs part.
int firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  int step = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return step;
    step += a[i] == "--";
  }
  return step;
}

TEST(TriggerMeasure, ClosedFormAgreesWithTheGeneralNarrowphase) {
  const ShapeDesc sphere = ShapeDesc::sphere(0.5f);
  const ShapeDesc box = ShapeDesc::box({1, 1, 1});
  const Case cases[] = {
      {"sphere-sphere", sphere, {sphere}},
      {"sphere-capsule Y", sphere, {ShapeDesc::capsule(0.5f, 2, CapsuleAxis::Y)}},
      {"sphere-capsule X", sphere, {ShapeDesc::capsule(0.5f, 2, CapsuleAxis::X)}},
      {"capsule-sphere Z", ShapeDesc::capsule(0.5f, 2, CapsuleAxis::Z), {sphere}},
      {"capsule-capsule", ShapeDesc::capsule(0.5f, 2), {ShapeDesc::capsule(0.5f, 2, CapsuleAxis::Z)}},
      {"sphere-box", sphere, {box}},
      {"box-sphere", box, {sphere}},
      {"sphere-compound", sphere, {ShapeDesc::capsule(0.5f, 2, CapsuleAxis::Z), sphere}},
      {"sphere-compound with a box", sphere, {box, ShapeDesc::capsule(0.5f, 2)}},
      {"body trigger-static capsule", ShapeDesc::capsule(0.5f, 2), {sphere}, true},
      {"left to the engine: box-capsule", box, {ShapeDesc::capsule(0.5f, 2)}},
      {"left to the engine: box-box", box, {box}},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      const std::vector<std::string> engine = run(c, seed, false);
      const std::vector<std::string> closed = run(c, seed, true);
      std::size_t events = 0;
      for (const std::string& line : engine) events += line != "--";
      EXPECT_GT(events, 0u) << c.name << " seed " << seed << ": the walk never met the trigger";
      EXPECT_EQ(closed, engine) << c.name << " seed " << seed << ": first difference in step "
                                << firstDifference(closed, engine);
    }
  }
}

}  // namespace
}  // namespace bv::physics
