#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "physics_fixture.h"

namespace bv::physics {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// No body is assigned, so the trigger is static and stays at its own pose; overlaps begin and end
// only because something else moves, or because a collider is switched, destroyed or given other
// layers.
ColliderId addStaticTrigger(PhysicsWorld& w, Vector3 at, Vector3 size, std::uint64_t user) {
  ColliderDesc d;
  d.shape = ShapeDesc::box(size);
  d.pose.position = at;
  d.isTrigger = true;
  d.user = user;
  return w.createCollider(d);
}

// A kinematic body is not pulled by gravity, so the sphere stays where the test last put it. The
// radius of 0.5 sets the overlap limits used below: against a box of half width 1, the centres
// must be less than 1.5 apart along an axis.
BoxBody addKinematicSphere(PhysicsWorld& w, Vector3 at, std::uint64_t user) {
  BodyDesc bd;
  bd.pose.position = at;
  bd.isKinematic = true;
  BodyId body = w.createBody(bd);
  ColliderDesc cd;
  cd.shape = ShapeDesc::sphere(0.5f);
  cd.body = body;
  cd.user = user;
  return {body, w.createCollider(cd)};
}

TEST(Contacts, KinematicBodyCrossingATriggerEntersStaysAndExits) {
  PhysicsWorld world;
  addStaticTrigger(world, {0, 0, 0}, {2, 2, 2}, 10);
  BoxBody sphere = addKinematicSphere(world, {-3, 0, 0}, 20);
  EventLog log;
  std::vector<Lines> perStep;
  for (int i = 1; i <= 14; ++i) {
    // The target is set before the step, and the events of that same step must already reflect it:
    // the enter is expected in step 4, whose target is x = -1.4, not one step later.
    world.moveBody(sphere.body, {{-3.0f + 0.4f * static_cast<float>(i), 0, 0}, {}});
    log.step(world);
    // Taking the lines after each step keeps the steps apart; a single take at the end would lose
    // which step an event came from.
    perStep.push_back(log.take());
  }
  // Overlap while |x| < 1.5: steps 4 (x = -1.4) to 11 (x = 1.4).
  for (int i = 1; i <= 14; ++i) {
    // Stays empty for steps 1 to 3 and 13 to 14, so the comparison also proves that nothing is
    // reported before the enter or after the exit. The 0.4 stride never lands on the exact
    // touching distance of 1.5, which would make the result depend on rounding.
    Lines expected;
    if (i == 4) expected = {"TriggerEnter 10 20"};
    if (i > 4 && i <= 11) expected = {"TriggerStay 10 20"};
    if (i == 12) expected = {"TriggerExit 10 20"};
    EXPECT_EQ(perStep[static_cast<std::size_t>(i - 1)], expected) << "step " << i;
  }
}

// Covers overlaps that end, or begin again, without any movement. The sphere sits at the centre of
// the trigger throughout, so the changes in the log come from the enabled flag and the destruction
// alone.
TEST(Contacts, DisablingOrDestroyingAColliderInsideATriggerExits) {
  PhysicsWorld world;
  ColliderId trigger = addStaticTrigger(world, {0, 0, 0}, {4, 4, 4}, 10);
  BoxBody inside = addKinematicSphere(world, {0, 0, 0}, 20);
  EventLog log;
  log.step(world);
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerEnter 10 20", "TriggerStay 10 20"}));

  world.setColliderEnabled(trigger, false);
  log.step(world);
  // The second step shows that the exit is reported once and that a disabled trigger then stays
  // silent.
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerExit 10 20"}));

  world.setColliderEnabled(trigger, true);
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerEnter 10 20"}));

  // The exit names the destroyed collider by the values it had.
  world.destroyCollider(inside.collider);
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerExit 10 20"}));
  // take() empties only the log; the world still holds the events of its latest step, so the raw
  // exit event can be examined here. Its user number is still 20 while its collider id no longer
  // resolves, so a receiver must check the id before using it.
  ASSERT_EQ(world.contactEvents().size(), 1u);
  EXPECT_FALSE(world.isValid(world.contactEvents()[0].b));
}

// A trigger pair is paired only while one of its sides is heard: unheard, the pair costs no
// narrowphase and reports nothing; heard again, it enters at the next step.
TEST(Contacts, TriggerPairsNobodyHearsAreNeverPaired) {
  PhysicsWorld world;
  ColliderId trigger = addStaticTrigger(world, {0, 0, 0}, {4, 4, 4}, 10);
  BoxBody inside = addKinematicSphere(world, {0, 0, 0}, 20);
  EventLog log;
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerEnter 10 20"}));
  struct Step {
    const char* what;
    bool triggerHeard, sphereHeard;
    Lines expected;
  };
  const Step steps[] = {
      {"only the trigger heard", true, false, {"TriggerStay 10 20"}},
      {"neither: the pair goes", false, false, {"TriggerExit 10 20"}},
      {"still neither", false, false, {}},
      {"the sphere heard: back", false, true, {"TriggerEnter 10 20"}},
      {"both", true, true, {"TriggerStay 10 20"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    world.setColliderHeard(trigger, s.triggerHeard);
    world.setColliderHeard(inside.collider, s.sphereHeard);
    log.step(world);
    EXPECT_EQ(log.take(), s.expected);
  }
}

// A pair whose sides take Enter and Exit but no Stay reports no Stay, and still exits.
TEST(Contacts, TriggerStaysGoOnlyWhereSomeoneTakesThem) {
  PhysicsWorld world;
  ColliderId trigger = addStaticTrigger(world, {0, 0, 0}, {4, 4, 4}, 10);
  BoxBody sphere = addKinematicSphere(world, {0, 0, 0}, 20);
  world.setColliderHearsStay(trigger, false);
  world.setColliderHearsStay(sphere.collider, false);
  EventLog log;
  log.step(world);
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerEnter 10 20"}));
  world.setColliderHearsStay(sphere.collider, true);
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerStay 10 20"}));
  world.setColliderHearsStay(sphere.collider, false);
  world.moveBody(sphere.body, {{0, 10, 0}, {}});
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerExit 10 20"}));
}

TEST(Contacts, WhichPairsReport) {
  PhysicsWorld world;
  addGround(world);                                                 // user 1000, static solid
  addStaticTrigger(world, {0, 0, 0}, {2, 2, 2}, 10);                // overlaps the ground
  BoxBody kinematic = addKinematicSphere(world, {5, 0.4f, 0}, 20);  // sunk into the ground
  // A trigger on a kinematic body, overlapping the ground and the static trigger.
  BodyDesc bd;
  bd.isKinematic = true;
  bd.pose.position = {0.5f, 0, 0};
  BodyId carrier = world.createBody(bd);
  ColliderDesc td;
  // Radius 0.3 around (0.5, 0, 0) reaches from y = -0.3 to 0.3, so it cuts the ground's top at y =
  // 0 and lies inside the static trigger, but is far from the kinematic sphere at x = 5.
  td.shape = ShapeDesc::sphere(0.3f);
  td.body = carrier;
  td.isTrigger = true;
  td.user = 30;
  world.createCollider(td);
  EventLog log;
  log.step(world);
  // Not reported: static trigger vs ground (nothing moves), kinematic vs ground (nothing
  // the solver moves).
  EXPECT_EQ(log.take(), (Lines{"TriggerEnter 1000 30", "TriggerEnter 10 30"}));
  (void)kinematic;
}

// One step has to produce all three kinds at once: the mover leaves trigger 10 and lands in
// trigger 11 while the other sphere rests in trigger 12. The order is checked by comparing the
// whole list, not by searching it.
TEST(Contacts, EventsOfOneStepComeExitsFirstThenEntersThenStays) {
  PhysicsWorld world;
  addStaticTrigger(world, {0, 0, 0}, {2, 2, 2}, 10);
  addStaticTrigger(world, {3, 0, 0}, {2, 2, 2}, 11);
  addStaticTrigger(world, {0, 5, 0}, {2, 2, 2}, 12);
  BoxBody mover = addKinematicSphere(world, {0, 0, 0}, 20);
  BoxBody stayer = addKinematicSphere(world, {0, 5, 0}, 21);
  EventLog log;
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerEnter 10 20", "TriggerEnter 12 21"}));
  // The jump from x = 0 to x = 3 happens between two steps, so the exit from 10 and the enter into
  // 11 fall into the same step.
  world.setBodyPose(mover.body, {{3, 0, 0}, {}});
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"TriggerExit 10 20", "TriggerEnter 11 20", "TriggerStay 12 21"}));
  (void)stayer;
}

TEST(Contacts, FallingBodyCollidesWithTheGroundAndLeavesIt) {
  PhysicsWorld world;
  addGround(world);
  BoxBody ball = addSphereBody(world, {0, 2, 0}, 0.5f, 1.0f, 20);
  EventLog log;
  std::optional<ContactEvent> enter;
  // Steps the world directly, not through the log, because the full event is needed here. The
  // enter is therefore absent from the log, which starts with the stay that follows. The loop is
  // bounded so that a missing contact fails the assertion below instead of hanging.
  for (int i = 0; i < 100 && !enter; ++i) {
    world.step(kDt);
    for (const ContactEvent& e : world.contactEvents())
      if (e.kind == ContactKind::CollisionEnter) enter = e;
  }
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->userA, 1000u);  // the ground was made first
  EXPECT_EQ(enter->userB, 20u);
  EXPECT_EQ(enter->bodyB, ball.body);
  EXPECT_NEAR(enter->normal.y, -1.0f, 1e-3f);  // on the ball, towards the ground
  // The ball's lowest point as the step began: just short of the ground, or sunk in.
  EXPECT_EQ(Vector3(enter->point.x, 0, enter->point.z), Vector3::zero());
  EXPECT_LT(enter->point.y, 0.02f);
  EXPECT_GT(enter->point.y, -0.15f);
  // The velocity is that of A seen from B: the ground is at rest and the ball moves down, so y is
  // positive. A fall of 1.5 m, from a centre height of 2 to 0.5, gives about 5.4 m/s at 9.81 m/s²,
  // which leaves a margin above 4.
  EXPECT_GT(enter->relativeVelocity.y, 4.0f);  // ground relative to the falling ball
  EXPECT_GT(enter->impulse, 0.0f);

  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"CollisionStay 1000 20"}));
  world.setBodyPose(ball.body, {{0, 10, 0}, {}});
  log.step(world);
  // Two steps but one expected line: the exit must not be repeated while the ball falls freely
  // from y = 10.
  log.step(world);
  EXPECT_EQ(log.take(), (Lines{"CollisionExit 1000 20"}));
}

TEST(Contacts, LayerMatrixLetsBodiesPassThrough) {
  PhysicsWorld world;
  ColliderId ground = addGround(world);
  world.setColliderLayer(ground, 8);
  BoxBody ball = addSphereBody(world, {0, 1, 0}, 0.5f, 1.0f, 20);
  world.setColliderLayer(ball.collider, 9);
  world.setLayerCollision(8, 9, false);
  // Asked with the layers swapped, to show that the setting holds for the pair in either order.
  EXPECT_FALSE(world.layersCollide(9, 8));
  EventLog log;
  for (int i = 0; i < 50; ++i) log.step(world);
  EXPECT_TRUE(log.take().empty());
  // The ground is 1 thick with its top at 0, so a centre below -1 has passed right through it and
  // is not merely sunk in.
  EXPECT_LT(world.bodyPose(ball.body).position.y, -1.0f);

  world.setLayerCollision(8, 9, true);
  world.setBodyPose(ball.body, {{0, 1, 0}, {}});
  for (int i = 0; i < 50; ++i) world.step(kDt);
  // With the pair allowed again the ball rests with its centre one radius, 0.5, above the ground.
  EXPECT_NEAR(world.bodyPose(ball.body).position.y, 0.5f, 0.03f);
}

// A moving trigger whose layer meets only characters: the static geometry it sweeps through
// on other layers is never paired, while a character on a listed layer still enters it.
TEST(Contacts, TheLayerMatrixKeepsATriggerLayerFromStaticGeometry) {
  PhysicsWorld world;
  ColliderId ground = addGround(world, 0.0f);  // layer 0
  ColliderDesc wall;
  wall.shape = ShapeDesc::box({1, 2, 1});
  wall.pose.position = {1, 1, 0};
  wall.layer = 8;
  wall.user = 30;
  world.createCollider(wall);
  BoxBody walker = addKinematicSphere(world, {0, 1, 0}, 40);
  ColliderDesc area;
  // Radius 3 around a centre at y = 1 covers the ground, the wall and the enemy from the first
  // step, so silence about the first two can only come from the layers.
  area.shape = ShapeDesc::sphere(3.0f);
  area.body = walker.body;
  area.isTrigger = true;
  area.layer = 15;
  area.user = 50;
  ColliderId danger = world.createCollider(area);
  BoxBody enemy = addKinematicSphere(world, {2, 1, 0}, 60);
  world.setColliderLayer(enemy.collider, 10);

  // One row per layer, with bit n standing for layer n. Only row 15 is narrowed: rows 0 and 8
  // still have bit 15 set, yet the pairs 0-15 and 8-15 must not collide, so a bit cleared on one
  // side has to be enough.
  std::array<std::uint32_t, kLayerCount> rows{};
  rows.fill(~0u);
  rows[15] = 1u << 10;  // the trigger layer meets the enemy layer only
  world.setLayerCollisionMatrix(rows);
  EXPECT_FALSE(world.layersCollide(0, 15));
  EXPECT_FALSE(world.layersCollide(8, 15));
  EXPECT_FALSE(world.layersCollide(15, 15));
  EXPECT_TRUE(world.layersCollide(10, 15));
  EXPECT_TRUE(world.layersCollide(0, 8));

  EventLog log;
  for (int i = 1; i <= 3; ++i) {
    world.moveBody(walker.body, {{0.1f * static_cast<float>(i), 1, 0}, {}});
    log.step(world);
  }
  Lines events = log.take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "TriggerEnter 50 60");
  // The last five characters are the two user numbers, so this accepts enter and stay alike and
  // rejects a line about another pair.
  for (const std::string& line : events) EXPECT_EQ(line.substr(line.size() - 5), "50 60") << line;
  (void)ground;
  (void)danger;

  // Back to a full matrix: the ground and the wall are heard again.
  rows.fill(~0u);
  world.setLayerCollisionMatrix(rows);
  log.step(world);
  events = log.take();
  // Searched for instead of compared as a whole list, because the enemy is still inside the area
  // and its pair may be reported in the same step.
  EXPECT_NE(std::find(events.begin(), events.end(), "TriggerEnter 1000 50"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "TriggerEnter 30 50"), events.end());
}

TEST(Contacts, EachChildOfACompoundBodyObeysItsOwnLayer) {
  PhysicsWorld world;
  ColliderId ground = addGround(world);
  world.setColliderLayer(ground, 10);
  BodyDesc bd;
  bd.pose.position = {0, 1, 0};
  BodyId body = world.createBody(bd);
  ColliderDesc left;
  left.shape = ShapeDesc::sphere(0.5f, {-1, 0, 0});
  left.body = body;
  left.layer = 8;
  left.user = 1;
  // Copies the body along with the rest, so both spheres hang on the same body and differ in
  // offset, layer and user.
  ColliderDesc right = left;
  right.shape = ShapeDesc::sphere(0.5f, {1, 0, 0});
  right.layer = 9;
  right.user = 2;
  world.createCollider(left);
  world.createCollider(right);
  world.setLayerCollision(9, 10, false);
  EventLog log;
  for (int i = 0; i < 100; ++i) log.step(world);
  // The right sphere sinks through the ground while the left one holds: the body tips.
  Vector3 axis = world.bodyPose(body).rotation * Vector3::right();
  // The axis is the body's own right direction in world space. It starts level with y = 0 and
  // turns negative as the right side drops.
  EXPECT_LT(axis.y, -0.3f);
  // User numbers here are 1000, 1 and 2, so a space followed by 2 can only come from the right
  // sphere.
  for (const std::string& line : log.take()) EXPECT_EQ(line.find(" 2"), std::string::npos) << line;
}

TEST(Contacts, ASleepingBodyWakesWhenItsSupportGoes) {
  PhysicsWorld world;
  ColliderId ground = addGround(world);
  BoxBody box = addBoxBody(world, {0, 0.5f, 0});
  // Stops as soon as the box sleeps; the assertion after it matters because an awake box would
  // fall anyway and prove nothing about waking.
  for (int i = 0; i < 200 && !world.isSleeping(box.body); ++i) world.step(kDt);
  ASSERT_TRUE(world.isSleeping(box.body));
  world.destroyCollider(ground);
  steps(world, 25);
  // Still asleep, the box would hang at y = 0.5. Ending below -0.5 means it fell more than 1 m.
  EXPECT_LT(world.bodyPose(box.body).position.y, -0.5f);
}

}  // namespace
}  // namespace bv::physics
