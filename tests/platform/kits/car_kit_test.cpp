/*
 * Runs the vehicle kit through simulated seconds of driving and checks the outcome within physical
 * tolerances, not exact trajectories. Cars are driven in three ways: by the scripted sticks, by an
 * AI driver following waypoints, or by setInputs with aiDriven set so that the sticks stay out of
 * it. Skid marks, engine and tyre sounds, the follow camera and boats are checked on the same
 * fixture. Tests on the ground first let a car settle for a second, since it is placed near its
 * resting height and its suspension still has to take the weight.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "car_kit_fixture.h"
#include "platform/kits/car_ai_driver.h"
#include "platform/kits/car_boat_controller.h"
#include "platform/kits/car_camera.h"
#include "platform/kits/car_sounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/register_audio_types.h"
#include "platform/kits/skidmarks_manager.h"

namespace bv::kits {
namespace {

using testing::CarKitTest;
using testing::levelSpeed;

// Yaw in degrees. The tests compare two headings through mathf::deltaAngle, because a plain
// subtraction goes wrong where the angle wraps round.
float heading(const Transform& t) { return t.eulerAngles().y; }

// One continuous drive: each stage starts from the speed and heading the last one left, so
// lengthening or moving a stage shifts the later ones.
TEST_F(CarKitTest, PlayerCarAcceleratesToItsTopSpeedSteersAndStopsWithinItsBrakingDistance) {
  ground();
  CarController& c = car();
  runtime.advance(1.0);  // settle on the suspension
  ASSERT_EQ(c.groundedWheels(), 4);
  EXPECT_TRUE(c.playerDriven());

  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(3.0);
  float after3 = c.speed();
  EXPECT_GT(after3, 30.0f);
  runtime.advance(12.0);
  EXPECT_LE(c.speed(), c.maxSpeed + 2.0f);  // the motor stops pushing at the limit
  EXPECT_GT(c.speed(), c.maxSpeed - 5.0f);
  EXPECT_NEAR(c.transform().position().x, 0.0f, 0.2f);  // straight on

  sticks().setAxis("Horizontal", 0.5f);
  float before = heading(c.transform());
  runtime.advance(1.0);
  float turned = mathf::deltaAngle(before, heading(c.transform()));
  EXPECT_GT(turned, 5.0f);  // a positive steer turns right
  // An up vector of 0.95 allows a lean of about 18 degrees, so the car must take the turn without
  // tipping.
  EXPECT_GT(c.transform().up().y, 0.95f);
  sticks().setAxis("Horizontal", 0.0f);
  runtime.advance(1.0);

  // Full brake: stopped within v² / (2 μ g) plus the distance the brake takes to bite.
  Rigidbody& body = *c.body();
  // The stopping formula needs the speed in metres per second, so it is taken from the rigid
  // body's velocity.
  float v = body.velocity().magnitude();
  Vector3 from = c.transform().position();
  // While the car rolls forward, pulling the stick back means brake and not reverse, hence a full
  // brake input and no throttle.
  sticks().setAxis("Vertical", -1.0f);
  runtime.advance(0.1);
  EXPECT_GT(c.brakeInput, 0.9f);
  EXPECT_EQ(c.throttleInput, 0.0f);
  float waited = 0.1f;
  // Advances single frames to catch the moment of stopping. The count starts at the 0.1 s already
  // spent, and the limit of 10 s ends the loop if the car never stops, which then fails the check
  // for under 5 s.
  while (c.speed() > 0.5f && waited < 10.0f) {
    runtime.advanceFrames(1);
    waited += 1.0f / 60.0f;
  }
  float travelled = Vector3::distance(from, c.transform().position());
  // Friction is taken as 1. At 20 m/s the ideal distance is 400 / 19.62, about 20.4 m, and the
  // limit below allows 25.5 m plus 2 m for the first tenth of a second.
  float ideal = v * v / (2.0f * 9.81f);
  EXPECT_LT(waited, 5.0f);
  EXPECT_LT(travelled, ideal * 1.25f + v * 0.1f);

  // Held back at a standstill, the car reverses, no faster than its reverse limit.
  runtime.advance(6.0);
  // The stick is still fully back from the braking stage, so the same input that stopped the car
  // now drives it backwards.
  EXPECT_LT(c.speed(), -5.0f);
  EXPECT_GE(c.speed(), -c.maxReverseSpeed - 2.0f);
}

// The touch HUD's pedals: Brake stops the car whatever the throttle stick says; Reverse
// pulls back as the stick does, braking first and then backing.
TEST_F(CarKitTest, TheBrakeButtonOverridesTheThrottleAndTheReverseButtonBacksUp) {
  ground();
  CarController& c = car();
  runtime.advance(1.0);
  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(3.0);
  ASSERT_GT(c.speed(), 30.0f);
  // The stick stays at full throttle while the button is held, so zero throttle here can only come
  // from the button.
  sticks().hold("Brake");
  runtime.advance(0.1);
  EXPECT_EQ(c.throttleInput, 0.0f);
  EXPECT_EQ(c.brakeInput, 1.0f);
  runtime.advance(4.0);
  EXPECT_LT(std::fabs(c.speed()), 0.5f);
  sticks().release("Brake");
  // The stick is centred before Reverse is held, so the backward motion comes from the button
  // alone.
  sticks().setAxis("Vertical", 0.0f);
  sticks().hold("Reverse");
  runtime.advance(4.0);
  EXPECT_LT(c.speed(), -5.0f);
  sticks().release("Reverse");
}

// The wheel model must sit where the collider reports its hub, suspension travel included. A
// kinematic body then marks the car as parked: it is no longer player-driven, and full throttle
// neither moves it nor reaches throttleInput.
TEST_F(CarKitTest, WheelModelsFollowTheirCollidersAndAParkedCarIgnoresTheSticks) {
  ground();
  CarController& c = car();
  runtime.advance(1.0);
  Vector3 hub;
  Quaternion turn;
  c.wheels[0].collider->getWorldPose(hub, turn);
  EXPECT_LT(Vector3::distance(c.wheels[0].model->position(), hub), 1e-3f);

  c.body()->setKinematic(true);
  EXPECT_FALSE(c.playerDriven());
  sticks().setAxis("Vertical", 1.0f);
  Vector3 parked = c.transform().position();
  runtime.advance(2.0);
  EXPECT_LT(Vector3::distance(parked, c.transform().position()), 1e-3f);
  EXPECT_EQ(c.throttleInput, 0.0f);
}

// A square loop of road 8 m wide around a 72 m block, waypoints at its corners and midpoints.
class AiLoopTest : public CarKitTest {
 protected:
  // North and South are 88 m long and include the corners, while East and West are 72 m and fill
  // the gap between them, so the slabs meet without overlapping. The waypoints are 40 m apart and
  // run clockwise seen from above, starting halfway up the west side.
  void SetUp() override {
    const float half = 40.0f;  // the road's centre line
    ground({0, 0, half}, {88, 1, 8}, "North");
    ground({0, 0, -half}, {88, 1, 8}, "South");
    ground({half, 0, 0}, {8, 1, 72}, "East");
    ground({-half, 0, 0}, {8, 1, 72}, "West");
    int n = 0;
    for (Vector3 p : {Vector3{-half, 0, 0}, Vector3{-half, 0, half}, Vector3{0, 0, half},
                      Vector3{half, 0, half}, Vector3{half, 0, 0}, Vector3{half, 0, -half},
                      Vector3{0, 0, -half}, Vector3{-half, 0, -half}}) {
      GameObject& w = runtime.createObject("Waypoint" + std::to_string(n++));
      w.transform().setPosition(p);
      points.push_back(Ref<Transform>(&w.transform()));
    }
  }
  // The car faces +Z, so when placed on the west side below the middle it already points at the
  // first waypoint. The position given is on the road surface, and 0.9 m is added for the car's
  // height.
  CarAIDriver& aiCar(Vector3 at, const std::string& name = "Car") {
    CarController& c = car(at + Vector3{0, 0.9f, 0}, 0.0f, name);
    auto* driver = c.gameObject().addComponent<CarAIDriver>();
    driver->waypoints = points;
    return *driver;
  }
  // Tests the car's centre only. The first band covers the east and west sides, the second the
  // north and south, corners included: (-40, -20) is on the road, (30, 30) is inside the block.
  // The height check catches a car that has dropped off the edge.
  static bool onRoad(Vector3 p) {
    float ax = std::fabs(p.x), az = std::fabs(p.z);
    bool inBand = (ax >= 36.0f && ax <= 44.0f && az <= 44.0f) ||
                  (az >= 36.0f && az <= 44.0f && ax <= 44.0f);
    return inBand && p.y > 0.2f;
  }
  std::vector<Ref<Transform>> points;
};

TEST_F(AiLoopTest, AiCarLapsAClosedLoopForAMinuteWithoutLeavingTheRoad) {
  CarAIDriver& driver = aiCar({-40, 0, -20});
  auto& c = *driver.getComponent<CarController>();
  // Checked before any frame has run, so adding the driver is enough to take the car over.
  EXPECT_TRUE(c.aiDriven);
  int laps = 0, last = driver.currentWaypoint();
  float fastest = 0.0f;
  // 600 steps of a tenth of a second make the minute. The position is tested after each step, and
  // ASSERT ends the run at the first departure, so the message names the place and time.
  for (int i = 0; i < 600; ++i) {
    runtime.advance(0.1);
    Vector3 p = c.transform().position();
    ASSERT_TRUE(onRoad(p)) << "left the road at " << p.x << ", " << p.z << " after "
                           << i * 0.1 << " s";
    // The waypoint index climbs from 0 to 7 and then starts again, so a drop in it marks a
    // completed lap.
    if (driver.currentWaypoint() < last) ++laps;
    last = driver.currentWaypoint();
    fastest = std::max(fastest, c.speed());
  }
  EXPECT_GE(laps, 1);
  EXPECT_LE(fastest, driver.cruiseSpeed + 3.0f);
  EXPECT_GT(c.transform().up().y, 0.9f);
}

TEST_F(AiLoopTest, AiCarBrakesForACarStoppedAheadAndGoesOnOnceItHasGone) {
  CarAIDriver& driver = aiCar({-40, 0, -30});
  GameObject& blocker = runtime.createObject("Blocker");
  blocker.transform().setPosition({-40, 1, 0});
  blocker.addComponent<BoxCollider>()->setSize({3, 2, 2});
  auto& c = *driver.getComponent<CarController>();
  runtime.advance(12.0);
  EXPECT_TRUE(driver.obstacleAhead());
  EXPECT_LT(levelSpeed(c), 1.0f);
  // Distance between the facing surfaces: the blocker's near face is 1 m before its centre and the
  // car's nose 2 m ahead of its own. With the car at z = -6 the gap is -1 - (-4) = 3 m.
  float gap = blocker.transform().position().z - 1.0f - (c.transform().position().z + 2.0f);
  EXPECT_GT(gap, 0.5f);  // stopped short, no contact
  EXPECT_LT(gap, driver.obstacleMargin + 2.0f);

  // Nothing else is told to the driver: it has to notice by itself that the way is clear and pick
  // up speed again.
  runtime.destroy(&blocker);
  runtime.advance(3.0);
  EXPECT_FALSE(driver.obstacleAhead());
  EXPECT_GT(c.speed(), 10.0f);
}

TEST_F(AiLoopTest, DestroyingTheDriverLeavesTheCarToThePlayer) {
  CarAIDriver& driver = aiCar({-40, 0, -20});
  auto& c = *driver.getComponent<CarController>();
  runtime.advance(3.0);
  // The flag is cleared and the driver destroyed with no frame in between. Do not use the driver
  // reference after this, while the car's own stays good because only the component is destroyed.
  c.aiDriven = false;
  runtime.destroy(&driver);
  runtime.advance(4.0);  // no stick: coasts and engine-brakes
  EXPECT_EQ(c.getComponent<CarAIDriver>(), nullptr);
  EXPECT_TRUE(c.playerDriven());
  EXPECT_EQ(c.throttleInput, 0.0f);
}

TEST_F(CarKitTest, SlidingWheelsMarkTheRoadUnlessTheMarksAreSwitchedOff) {
  ground();
  CarController& c = car();
  // The test creates no manager itself, so building the first car must have done it, and the
  // second car has to share it.
  GameObject* marksObject = runtime.find(SkidmarksManager::kObjectName);
  ASSERT_NE(marksObject, nullptr);
  auto* marks = marksObject->getComponent<SkidmarksManager>();
  car({10, 0.9f, 0}, 0.0f, "Second");
  EXPECT_EQ(runtime.findObjectsOfType<SkidmarksManager>().size(), 1u);

  runtime.advance(1.0);
  c.aiDriven = true;  // drive by hand: full throttle, then a locked brake
  c.setInputs(1.0f, 0.0f, 0.0f);
  runtime.advance(5.0);
  // Five seconds of full throttle on a straight line must leave no marks, so those counted next
  // come from the braking.
  EXPECT_EQ(marks->markCount(), 0);
  c.setInputs(0.0f, 1.0f, 1.0f);
  runtime.advance(0.5);
  EXPECT_GT(marks->markCount(), 0);
  // Marks lie on the surface, whose top is at y = 0, and not at the wheel hubs.
  for (const SkidMark& m : marks->marks()) EXPECT_NEAR(m.point.y, 0.0f, 0.05f);

  // Switching the object off hides the manager from find, but the component still exists, so the
  // pointer held here can go on reading its count.
  marksObject->setActive(false);
  EXPECT_EQ(SkidmarksManager::find(runtime), nullptr);
  int before = marks->markCount();
  // The car has just been braked, so it needs a new run-up for the second skid to be a fair
  // comparison with the first.
  c.setInputs(1.0f, 0.0f, 0.0f);
  runtime.advance(4.0);
  c.setInputs(0.0f, 1.0f, 1.0f);
  runtime.advance(0.5);
  EXPECT_EQ(marks->markCount(), before);
}

TEST_F(CarKitTest, TheEngineRisesWithSpeedAndTheTyresSquealOnlyWhileSliding) {
  // The audio and sound component types are registered before the first of them is added to an
  // object.
  audio::registerAudioTypes();
  registerType<CarSounds>();
  ground();
  CarController& c = car();
  auto* sounds = c.gameObject().addComponent<CarSounds>();
  auto clip = std::make_shared<audio::AudioClip>();
  clip->length = 1.0f;
  // Both sources loop a clip of one second, so a sound that is heard later has not simply failed
  // to run out. With playOnAwake off, a playing engine shows that CarSounds started it.
  for (const char* part : {"Engine", "Tyres"}) {
    auto* source = runtime.createObject(part, &c.transform()).addComponent<audio::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->setClip(clip);
    (std::string(part) == "Engine" ? sounds->engine : sounds->tyres) = Ref<audio::AudioSource>(source);
  }
  runtime.advance(1.0);
  EXPECT_TRUE(sounds->engine->isPlaying());
  EXPECT_NEAR(sounds->idlePitch, sounds->engine->pitch, 0.05f);
  c.aiDriven = true;
  c.setInputs(1.0f, 0.0f, 0.0f);
  runtime.advance(5.0);
  EXPECT_GT(sounds->engine->pitch, sounds->idlePitch + 0.3f);
  EXPECT_GT(sounds->engine->volume, sounds->idleVolume);
  // Speed alone must not set off the tyres: the car is at its fastest here but its wheels grip.
  EXPECT_FALSE(sounds->tyres->isPlaying());
  c.setInputs(0.0f, 1.0f, 1.0f);  // a locked brake slides
  runtime.advance(0.3);
  EXPECT_TRUE(sounds->tyres->isPlaying());
  runtime.advance(5.0);  // stopped
  EXPECT_FALSE(sounds->tyres->isPlaying());
}

// Five marks go into a ring of three, so x = 0 and 1 are overwritten and 2, 3 and 4 remain,
// returned oldest first. The sixth is only 0.05 from the last and is dropped; had it been stored,
// the first entry would be 3.
TEST_F(CarKitTest, SkidmarkRingKeepsTheNewestMarks) {
  auto& marks = SkidmarksManager::ensure(runtime);
  marks.maxMarks = 3;
  for (int i = 0; i < 5; ++i) marks.addMark({static_cast<float>(i), 0, 0}, Vector3::up());
  marks.addMark({4.05f, 0, 0}, Vector3::up());  // too close to the last one
  auto kept = marks.marks();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].point.x, 2.0f);
  EXPECT_EQ(kept[2].point.x, 4.0f);
}

TEST_F(CarKitTest, VehicleCameraJumpsBehindANewTargetAndFollowsIt) {
  ground();
  CarController& c = car({0, 0.9f, 0}, 90.0f);
  GameObject& cam = runtime.createObject("VehicleCamera");
  auto* follow = cam.addComponent<VehicleCamera>();
  // The position is read without advancing a frame, so setTarget itself must place the camera
  // instead of letting it glide there.
  follow->setTarget(&c.gameObject());
  Vector3 p = cam.transform().position();
  const float k = follow->sizeScale();  // the test car is shorter than a real one
  EXPECT_NEAR(p.x, -follow->distance * k, 1e-3f);  // behind a car heading +X
  EXPECT_NEAR(p.y, 0.9f + follow->height * k, 1e-3f);
  EXPECT_GT(cam.transform().forward().x, 0.9f);

  runtime.advance(1.0);
  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(4.0);
  Vector3 toCar = c.transform().position() - cam.transform().position();
  // Under acceleration the camera may lag or close in, so the distance has a range, from 0.8 to 2
  // times the resting one.
  EXPECT_GT(toCar.x, follow->distance * k * 0.8f);
  EXPECT_LT(toCar.x, follow->distance * k * 2.0f);
  EXPECT_GT(Vector3::dot(cam.transform().forward(), toCar.normalized()), 0.95f);

  // A vehicle twice a car's length is followed from twice as far and as high.
  c.getComponent<BoxCollider>()->setSize({1.8f, 0.6f, VehicleCamera::kCarLength * 2.0f});
  // The same target is set again so that the camera measures the enlarged box and jumps to its new
  // place at once.
  follow->setTarget(&c.gameObject());
  const Vector3 back = c.transform().position() - cam.transform().position();
  // After the drive the heading is no longer exact, so the distance is taken in the ground plane
  // whatever its direction. The vector runs from camera to car, which makes its y negative.
  EXPECT_NEAR(std::hypot(back.x, back.z), follow->distance * 2.0f, 0.05f);
  EXPECT_NEAR(-back.y, follow->height * 2.0f, 0.05f);
}

TEST_F(CarKitTest, VehicleCameraStandsFurtherFromALongVehicleAndNearerToAShortOne) {
  GameObject& cam = runtime.createObject("VehicleCamera");
  auto* follow = cam.addComponent<VehicleCamera>();
  struct Case {
    float length;
    float scale;
  };
  // The scale is the length over 4.2, kept between 0.8 and 2.2: 7 m gives 1.67, while 2 m would
  // give 0.48 and is raised to 0.8, and 20 m would give 4.76 and is cut to 2.2.
  for (Case c : {Case{4.2f, 1.0f}, Case{7.0f, 7.0f / 4.2f}, Case{2.0f, 0.8f}, Case{20.0f, 2.2f}}) {
    SCOPED_TRACE(c.length);
    GameObject& target = runtime.createObject("Target");
    target.addComponent<BoxCollider>()->setSize({2, 1, c.length});
    follow->setTarget(&target);
    Vector3 p = cam.transform().position();
    EXPECT_NEAR(-p.z, follow->distance * c.scale, 1e-3f);
    EXPECT_NEAR(p.y, follow->height * c.scale, 1e-3f);
    runtime.destroy(&target);
    // A frame passes with the target destroyed and no new one set, so the camera must also cope
    // with having lost it.
    runtime.advanceFrames(1);
  }
}

// Adds a boat with a rigid body and one box to the shared fixture. No ground is laid here, so
// unless a test adds some, only buoyancy can hold the boat up.
class BoatTest : public CarKitTest {
 protected:
  BoatController& boat(Vector3 at) {
    GameObject& b = runtime.createObject("Boat");
    b.transform().setPosition(at);
    auto* body = b.addComponent<Rigidbody>();
    body->setMass(800.0f);
    body->setAngularDrag(1.0f);
    b.addComponent<BoxCollider>()->setSize({2, 0.8f, 5});
    auto* controller = b.addComponent<BoatController>();
    controller->maxSpeed = 50.0f;
    return *controller;
  }
};

// The boat is dropped from y = 2 and gets six seconds to stop bobbing before its height is read.
// The mass cancels out of the resting depth: a floatDepth of 1 with a buoyancy of 2 would float
// 0.5 deep.
TEST_F(BoatTest, BoatFloatsLevelAtItsDraughtDrivesTurnsAndDriftsToAStop) {
  BoatController& b = boat({0, 2, 0});
  runtime.advance(6.0);
  float y = b.transform().position().y;
  // Floating: weight = buoyancy × depth / floatDepth, so depth = floatDepth / buoyancy.
  EXPECT_NEAR(y, b.waterLevel - b.floatDepth / b.buoyancy, 0.05f);
  EXPECT_EQ(b.wetFloaters(), 4);
  EXPECT_GT(b.transform().up().y, 0.99f);

  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(8.0);
  EXPECT_GT(b.speed(), 20.0f);
  EXPECT_LE(b.speed(), b.maxSpeed + 2.0f);
  sticks().setAxis("Horizontal", 1.0f);
  float before = b.transform().eulerAngles().y;
  runtime.advance(1.0);
  EXPECT_GT(mathf::deltaAngle(before, b.transform().eulerAngles().y), 10.0f);
  // Driving and turning at speed must neither lift the boat off the water nor push it under, so
  // the height is compared with the resting one.
  EXPECT_NEAR(b.transform().position().y, y, 0.3f);

  sticks().setAxis("Vertical", 0.0f);
  sticks().setAxis("Horizontal", 0.0f);
  // There is no brake input here: with both sticks centred, the boat has to lose its speed by
  // itself.
  runtime.advance(15.0);
  EXPECT_LT(b.body()->velocity().magnitude(), 0.5f);
}

TEST_F(BoatTest, ABoatOutOfTheWaterHasNoThrust) {
  // The slab's top is at y = 5 and the boat's underside starts at 6 - 0.4 = 5.6, so it drops a
  // little and comes to rest there with none of its floaters wet.
  ground({0, 5, 0}, {40, 1, 40});
  BoatController& b = boat({0, 6, 0});
  runtime.advance(2.0);
  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(2.0);
  EXPECT_EQ(b.wetFloaters(), 0);
  // Full throttle for two seconds must leave the boat almost still, since thrust depends on being
  // in the water.
  EXPECT_LT(b.body()->velocity().magnitude(), 0.2f);
}

}  // namespace
}  // namespace bv::kits
