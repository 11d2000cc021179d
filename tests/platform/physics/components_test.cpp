/*
 * Drives the physics components through a whole Runtime, the way a game does: objects get
 * colliders and bodies, time is advanced, and the tests look at transforms, queries and contact
 * callbacks. ContactSpy components write the callbacks they hear as text lines into one list owned
 * by the fixture, and take hands that list over and empties it, so an expectation covers just the
 * steps since the last take. Destruction and moved colliders take effect at set points of a frame,
 * which is why many tests step between a change and its check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace bv {
namespace {

// Writes "<object> <callback> <other object>" for every contact callback it receives.
class ContactSpy : public Behaviour {
  BV_COMPONENT(ContactSpy, Behaviour)
 public:
  // Static because addComponent is called without arguments, so a spy cannot be handed its list.
  // While it is null, callbacks are dropped.
  static inline std::vector<std::string>* sink = nullptr;
  std::optional<Collision> lastCollision;

  void onTriggerEnter(Collider& o) override { note("TriggerEnter", o); }
  void onTriggerStay(Collider& o) override { note("TriggerStay", o); }
  void onTriggerExit(Collider& o) override { note("TriggerExit", o); }
  void onCollisionEnter(const Collision& c) override { noteCollision("CollisionEnter", c); }
  void onCollisionStay(const Collision& c) override { noteCollision("CollisionStay", c); }
  void onCollisionExit(const Collision& c) override { noteCollision("CollisionExit", c); }

 private:
  void note(const char* what, Collider& other) {
    if (sink) sink->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
  void noteCollision(const char* what, const Collision& c) {
    // Kept as a copy so that a test can look into the latest collision after the step; an exit
    // overwrites it too.
    lastCollision = c;
    note(what, *c.collider);
  }
};

// Each test gets its own runtime and an empty call list. The helpers build objects whose positions
// and sizes are in metres, with y up.
class PhysicsComponents : public ::testing::Test {
 protected:
  PhysicsComponents() { ContactSpy::sink = &calls; }
  // Runs before the members are destroyed, so a callback during the runtime's teardown finds no
  // sink instead of a dying list.
  ~PhysicsComponents() override { ContactSpy::sink = nullptr; }

  // Makes an object without a Rigidbody, so its collider is static. The size is the full extent:
  // height 1 centred at y = -0.5 puts the top at y = 0.
  GameObject& box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
    GameObject& o = runtime.createObject(name);
    o.transform().setPosition(at);
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
  }
  // Leaves the sphere at its default radius; the resting heights below rely on that being 0.5.
  GameObject& ball(const std::string& name, Vector3 at, bool kinematic = false) {
    GameObject& o = runtime.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>();
    o.addComponent<Rigidbody>()->setKinematic(kinematic);
    return o;
  }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.tick(0.02);  // one fixed step each
  }
  // Leaves calls empty, so a bare take() also serves to discard lines that a test does not care
  // about.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  Physics& physics() { return runtime.service<Physics>(); }

  // Declared before runtime and therefore destroyed after it.
  std::vector<std::string> calls;
  Runtime runtime;
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsComponents, BodiesFallOntoStaticCollidersAndBothSidesHearTheCollision) {
  GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& falling = ball("Ball", {0, 3, 0});
  ground.addComponent<ContactSpy>();
  ContactSpy* spy = falling.addComponent<ContactSpy>();
  runtime.advance(2.0);
  // The ground's top is at y = 0, so the ball's centre comes to rest one radius above it.
  EXPECT_NEAR(falling.transform().position().y, 0.5f, 0.02f);
  Lines got = take();
  // Guards the two indexed reads below. The number of Stay lines that follow is left open, as it
  // depends on when the ball lands.
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "Ground CollisionEnter Ball");
  EXPECT_EQ(got[1], "Ball CollisionEnter Ground");
  EXPECT_EQ(got.back(), "Ball CollisionStay Ground");
  ASSERT_TRUE(spy->lastCollision);
  ASSERT_EQ(spy->lastCollision->contactCount(), 1);
  EXPECT_NEAR(spy->lastCollision->contacts[0].normal.y, 1.0f, 1e-3f);  // towards the ball
  EXPECT_EQ(&spy->lastCollision->gameObject(), &ground);
  EXPECT_FALSE(spy->lastCollision->rigidbody);  // the ground has none
}

// A scene of more bodies than the world simulates (a stack of overlapping boxes): the first
// kMaxBodies fall, the rest stay put, one warning says so, and a freed place is taken again.
TEST_F(PhysicsComponents, BodiesBeyondTheLimitAreNotSimulated) {
  std::vector<GameObject*> balls;
  for (std::size_t i = 0; i < Physics::kMaxBodies + 20; ++i) {
    // At 3 m apart the balls do not touch, and there is no ground, so a drop in y shows plainly
    // whether a body is simulated.
    balls.push_back(&ball("B" + std::to_string(i), {static_cast<float>(i) * 3.0f, 10.0f, 0.0f}));
  }
  // Ten steps are 0.2 s, in which a free body falls about 0.2 m: from 10 to roughly 9.8, past the
  // 9.9 that fell tests for.
  step(10);
  auto fell = [](GameObject* o) { return o->transform().position().y < 9.9f; };
  EXPECT_TRUE(fell(balls[0]));
  EXPECT_TRUE(fell(balls[Physics::kMaxBodies - 1]));
  EXPECT_FALSE(fell(balls[Physics::kMaxBodies]));
  // Names start at B0, so the first ball left out carries the limit as its number. The literal 512
  // has to change along with kMaxBodies. One line stands for all twenty surplus balls.
  EXPECT_EQ(runtime.log().count("rigid bodies; B512 and any later ones are not simulated"), 1u);
  runtime.destroy(balls[0]);
  // The destroyed ball gives up its place only at the end of a frame, so one has to pass before
  // the new ball is made.
  step(1);
  GameObject& late = ball("Late", {0.0f, 10.0f, 5.0f});
  step(10);
  EXPECT_TRUE(fell(&late));
}

TEST_F(PhysicsComponents, TriggerCallbacksReachBothObjectsUntilTheyPart) {
  GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.addComponent<ContactSpy>();
  // The zone reaches 1 m from its centre and the ball 0.5 m, so they overlap while |x| < 1.5; at
  // -3 they are apart.
  GameObject& mover = ball("Mover", {-3, 0, 0}, true);
  mover.addComponent<ContactSpy>();
  step();
  EXPECT_TRUE(take().empty());

  mover.transform().setPosition({0, 0, 0});
  step();
  EXPECT_EQ(take(), (Lines{"Zone TriggerEnter Mover", "Mover TriggerEnter Zone"}));
  step();
  EXPECT_EQ(take(), (Lines{"Zone TriggerStay Mover", "Mover TriggerStay Zone"}));

  // Disabling the trigger ends the pair for both; deactivating the mover tells only the zone.
  zone.getComponent<BoxCollider>()->setEnabled(false);
  step();
  EXPECT_EQ(take(), (Lines{"Zone TriggerExit Mover", "Mover TriggerExit Zone"}));
  zone.getComponent<BoxCollider>()->setEnabled(true);
  step();
  // Drops the Enter lines of the pair that has just formed again, so the next take shows only what
  // the deactivation causes.
  take();
  mover.setActive(false);
  step();
  EXPECT_EQ(take(), (Lines{"Zone TriggerExit Mover"}));

  mover.setActive(true);
  step();
  EXPECT_EQ(take(), (Lines{"Zone TriggerEnter Mover", "Mover TriggerEnter Zone"}));
  runtime.destroy(&mover);  // at the end of this frame
  step();
  // The object lives until the frame ends, so this step still finds the pair and reports it to
  // both sides.
  EXPECT_EQ(take(), (Lines{"Zone TriggerStay Mover", "Mover TriggerStay Zone"}));
  step(3);
  EXPECT_TRUE(take().empty());  // a destroyed collider neither hears nor is heard of
}

// The body sits on the parent and the collider on the child. Both objects must hear the contact,
// and a ray hit must name the child as object and the parent's body as rigidbody.
TEST_F(PhysicsComponents, ChildCollidersMoveWithTheirBodyAndNameIt) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& car = runtime.createObject("Car");
  car.transform().setPosition({0, 2, 0});
  auto* body = car.addComponent<Rigidbody>();
  body->setMass(10);
  GameObject& shell = runtime.createObject("Shell", &car.transform());
  // Half the box's height above the car, so the box's bottom lies at the car's own origin and the
  // car rests at y = 0, with the box's top at y = 1.
  shell.transform().setLocalPosition({0, 0.5f, 0});
  shell.addComponent<BoxCollider>()->setSize({2, 1, 4});
  car.addComponent<ContactSpy>();
  shell.addComponent<ContactSpy>();
  runtime.advance(2.0);
  EXPECT_NEAR(car.transform().position().y, 0.0f, 0.02f);  // shell bottom on the ground

  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), &shell);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
  Lines got = take();
  EXPECT_NE(std::find(got.begin(), got.end(), "Shell CollisionEnter Ground"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "Car CollisionEnter Ground"), got.end());

  // Without its body the shell stays where it is, static.
  runtime.destroy(body);
  // Lets the deferred destruction happen and gives the shell time to fall if it were still
  // simulated.
  step(5);
  ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_FALSE(hit.rigidbody());
  EXPECT_EQ(hit.gameObject(), &shell);
}

// Turns are about y only, so the box stays upright and a vertical ray through its centre meets the
// top face squarely. No step is run first: a query must find colliders that were just made.
TEST_F(PhysicsComponents, CollidersSitWhereTheirTransformHierarchyPutsThem) {
  GameObject& root = runtime.createObject("Root");
  root.transform().setPosition({3, 1, -2});
  root.transform().setRotation(Quaternion::euler(0, 30, 0));
  root.transform().setLocalScale({2, 2, 2});
  GameObject& arm = runtime.createObject("Arm", &root.transform());
  arm.transform().setLocalPosition({1, 0.5f, 2});
  arm.transform().setLocalRotation(Quaternion::euler(0, 45, 0));
  arm.transform().setLocalScale({1, 0.5f, 1});
  GameObject& tip = runtime.createObject("Tip", &arm.transform());
  tip.transform().setLocalPosition({0, 2, 1});
  auto* box = tip.addComponent<BoxCollider>();
  box->setCenter({0, 0, 1});
  // Its height traced: 2 in the tip's parent, times 0.5 plus 0.5 gives 1.5 in the root, times 2
  // plus 1 gives 4. The ray should hit at 4.5.
  Vector3 centre = tip.transform().transformPoint({0, 0, 1});
  // Size 1 scaled by 2 * 0.5 in y: the top face is half a unit above the centre.
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(centre + Vector3{0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), &tip);
  EXPECT_NEAR(hit.point.x, centre.x, 1e-4f);
  EXPECT_NEAR(hit.point.y, centre.y + 0.5f, 1e-4f);
  // A point inside the collider is its own closest point.
  EXPECT_EQ(tip.getComponent<BoxCollider>()->closestPoint(centre), centre);
}

TEST_F(PhysicsComponents, QueriesUseObjectLayersAndSkipIgnoreRaycastByDefault) {
  GameObject& near = box("Near", {0, 0, 5}, {1, 1, 1});
  GameObject& far = box("Far", {0, 0, 10}, {1, 1, 1});
  near.setLayer(2);  // "Ignore Raycast"
  far.setLayer(8);
  step();
  RaycastHit hit;
  // Near stands in front on the ray, so hitting Far proves that the default mask leaves out layer
  // 2.
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), &far);
  EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers));
  // The mask picks layer 3 alone, where neither box is.
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 3));
  EXPECT_EQ(physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers).size(), 2u);
  EXPECT_TRUE(physics().linecast({0, 0, 0}, {0, 0, 20}, hit, 1u << 8));
  EXPECT_EQ(hit.gameObject(), &far);

  // Moving an object is seen from the next fixed step (or syncTransforms) on.
  far.transform().setPosition({0, 0, 30});
  EXPECT_TRUE(physics().linecast({0, 0, 0}, {0, 0, 20}, 1u << 8));
  physics().syncTransforms();
  EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 20}, 1u << 8));

  std::vector<Collider*> around = physics().overlapSphere({0, 0, 5}, 1.0f);
  // Near is found with no mask given, so the default that hides layer 2 from raycast does not
  // apply to this query.
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(&around[0]->gameObject(), &near);
  ASSERT_TRUE(physics().sphereCast({0, 0, 25}, 0.5f, {0, 0, 1}, hit, 10.0f, 1u << 8));
  // Far's near face is at 30 - 0.5 = 29.5. A sphere of radius 0.5 touches it with its centre at
  // 29, which is 4 from the start at 25.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsComponents, CharacterControllerMovesItsTransformAndTriggersSeeIt) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  box("Wall", {0, 2, 5}, {20, 4, 1});
  GameObject& gate = box("Gate", {-5, 1, 0}, {1, 2, 6}, true);
  gate.addComponent<ContactSpy>();
  GameObject& player = runtime.createObject("Player");
  player.transform().setPosition({0, 0.1f, 0});
  auto* cc = player.addComponent<CharacterController>();
  cc->setCenter({0, 1, 0});

  // Ten moves of 0.05 down are more than the 0.1 gap, so the player lands. Later moves keep the
  // downward part to stay in touch with the ground.
  for (int i = 0; i < 10; ++i) cc->move({0, -0.05f, 0});
  EXPECT_TRUE(cc->isGrounded());
  for (int i = 0; i < 40; ++i) cc->move({0, -0.05f, 0.1f});
  // The wall's near face is at z = 4.5 and the player must stop at 3.92. Forty free moves of 0.1
  // would reach 4.0, outside the tolerance, so the wall has to have stopped it.
  EXPECT_NEAR(player.transform().position().z, 4.5f - 0.5f - 0.08f, 0.01f);
  EXPECT_TRUE(hasAny(cc->collisionFlags(), CollisionFlags::Sides));

  player.transform().setPosition({-5, 0.1f, 0});  // teleport through the transform
  // The move has to start from the position just set on the transform; starting from where the
  // last move ended would put x back near 0.
  CollisionFlags flags = cc->move({0, -0.05f, 0});
  EXPECT_TRUE(hasAny(flags, CollisionFlags::Below));
  EXPECT_NEAR(player.transform().position().x, -5.0f, 1e-4f);
  // The gate hears of the player in the physics step, not during move.
  step();
  EXPECT_EQ(take(), (Lines{"Gate TriggerEnter Player"}));

  // No downward part is passed here, yet the player must still count as grounded at the end.
  for (int i = 0; i < 30; ++i) cc->simpleMove({0, 0, -3});
  EXPECT_LT(player.transform().position().z, -1.0f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsComponents, WheelCollidersCarryACarAndDriveIt) {
  box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  GameObject& car = runtime.createObject("Car");
  car.transform().setPosition({0, 1, 0});
  car.addComponent<BoxCollider>()->setSize({2, 0.5f, 4});
  car.addComponent<Rigidbody>()->setMass(1000);
  std::vector<WheelCollider*> wheels;
  for (Vector3 at : {Vector3{-0.9f, -0.3f, 1.5f}, Vector3{0.9f, -0.3f, 1.5f},
                     Vector3{-0.9f, -0.3f, -1.5f}, Vector3{0.9f, -0.3f, -1.5f}}) {
    // The wheels are children without a body of their own; they act on the car's Rigidbody.
    GameObject& w = runtime.createObject("Wheel", &car.transform());
    w.transform().setLocalPosition(at);
    auto* wheel = w.addComponent<WheelCollider>();
    wheel->setRadius(0.35f);
    wheels.push_back(wheel);
  }
  runtime.advance(3.0);
  // The mounts are then at 0.8 - 0.3 = 0.5 and the wheel centres at 0.35, one radius above the
  // ground. The box's bottom is at 0.55, so the wheels alone carry the car.
  EXPECT_NEAR(car.transform().position().y, 0.8f, 0.02f);
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->getGroundHit(hit));
  ASSERT_TRUE(hit.collider);
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  Vector3 at;
  Quaternion turn;
  wheels[0]->getWorldPose(at, turn);
  EXPECT_NEAR(at.y, 0.35f, 0.02f);

  // Roughly 4 * 500 / 0.35 = 5700 N on 1000 kg, or 5.7 m/s after a second without losses. The
  // bounds below leave room for slip and drag.
  for (WheelCollider* w : wheels) w->setMotorTorque(500);
  runtime.advance(1.0);
  EXPECT_GT(car.getComponent<Rigidbody>()->velocity().z, 4.0f);
  EXPECT_GT(car.transform().position().z, 1.5f);

  for (WheelCollider* w : wheels) w->setSuspensionDistance(0.15f);  // as a level script does
  EXPECT_FLOAT_EQ(wheels[0]->suspensionDistance(), 0.15f);
}

TEST_F(PhysicsComponents, PointQueryFindsTheBoxUnderATap) {
  GameObject& piece = runtime.createObject("Piece");
  piece.addComponent<BoxCollider2D>();
  GameObject& other = runtime.createObject("Other");
  other.transform().setPosition({3, 0, 0});
  other.addComponent<BoxCollider2D>();
  // The point is 0.2 and 0.4 away from Other's centre, within half of a unit box, and far from
  // Piece at the origin.
  RaycastHit2D hit = physics().overlapPoint2D({3.2f, 0.4f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.transform(), &other.transform());
  piece.transform().setPosition({3, 0, -1});  // slid in front, seen at once
  // Both boxes now cover the point and the one with the smaller z wins. Unlike the 3D linecast
  // above, this needs neither a step nor syncTransforms.
  EXPECT_EQ(physics().overlapPoint2D({3.2f, 0.4f}).transform(), &piece.transform());
  piece.setActive(false);
  EXPECT_EQ(physics().overlapPoint2D({3.2f, 0.4f}).transform(), &other.transform());
  EXPECT_FALSE(physics().overlapPoint2D({10, 0}));
}

TEST_F(PhysicsComponents, KinematicSwitchAndExplosionThroughTheComponent) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& held = ball("Held", {0, 3, 0}, true);
  auto* body = held.getComponent<Rigidbody>();
  runtime.advance(0.5);
  EXPECT_FLOAT_EQ(held.transform().position().y, 3.0f);
  body->setKinematic(false);
  runtime.advance(0.5);
  // Half a second of free fall is about 1.2 m, from 3 to near 1.8. The body must wake and fall
  // once it stops being kinematic.
  EXPECT_LT(held.transform().position().y, 2.0f);

  GameObject& crate = ball("Crate", {5, 0.5f, 0});
  runtime.advance(0.5);
  // The centre lies 2 m away on the -x side at the crate's own height, so the push goes along +x.
  // The velocity is read with no step in between, so the impulse must act on it at once.
  crate.getComponent<Rigidbody>()->addExplosionForce(10, {3, 0.5f, 0}, 5, 0, ForceMode::Impulse);
  EXPECT_GT(crate.getComponent<Rigidbody>()->velocity().x, 5.0f);
}

TEST_F(PhysicsComponents, SceneFilesSetPhysicsFieldsByName) {
  // Has to come before the scene is loaded, because the file names its component types as strings.
  physics::registerPhysicsTypes();
  Json scene = Json::parse(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Crate", "position": [0, 2, 0], "components": [
      {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": false},
      {"type": "Rigidbody", "mass": 5, "drag": 0.5, "constraints": 112},
      {"type": "WheelCollider", "radius": 0.4, "suspensionSpring": {"spring": 1000, "damper": 10,
       "targetPosition": 0.25}}]}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "physics.json"));
  GameObject* crate = runtime.find("Crate");
  auto* body = crate->getComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass(), 5.0f);
  // The file gives the flags as a number: 112 is 16 + 32 + 64, the three rotation bits together.
  EXPECT_EQ(body->constraints(), Constraints::FreezeRotation);
  EXPECT_EQ(crate->getComponent<BoxCollider>()->center(), (Vector3{0, 1, 0}));
  EXPECT_FLOAT_EQ(crate->getComponent<WheelCollider>()->suspensionSpring().targetPosition, 0.25f);
  runtime.advance(2.0);
  EXPECT_LT(crate->transform().position().y, 1.0f);  // the wheel holds little of 5 kg
  // The box is 2 high and centred 1 above the crate's origin, so its bottom is at the origin and a
  // crate that falls through the ground would drop below 0.
  EXPECT_GT(crate->transform().position().y, -0.05f);

  // At x = 5 the copy is still over the ground, which reaches 10 m to each side, and clear of the
  // first crate.
  GameObject& copy = runtime.instantiate(*crate, Vector3{5, 2, 0}, Quaternion::identity());
  EXPECT_FLOAT_EQ(copy.getComponent<Rigidbody>()->mass(), 5.0f);
  runtime.advance(2.0);
  EXPECT_GT(copy.transform().position().y, -0.05f);  // its collider came along
}

}  // namespace
}  // namespace bv
