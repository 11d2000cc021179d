// The small vehicle components: riders and wheels, the drone's ground button, the showcase
// cameras and sounds, orbit and arrow cameras, liveries, spinning, light curves, markers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/kits/drone_controller.h"
#include "vehicles/arrow_look_script.h"
#include "vehicles/drone_collision.h"
#include "vehicles/drone_propelers.h"
#include "vehicles/drag_mouse_orbit_for_boat.h"
#include "vehicles/light_behavior_auto.h"
#include "vehicles/move_script.h"
#include "vehicles/on_camera_enable.h"
#include "level/playaudio.h"
#include "vehicles/playaudio_bike.h"
#include "vehicles/rotate.h"
#include "vehicles/set_biker.h"
#include "vehicles/set_hele_texture.h"
#include "vehicles/switch_main_cam.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles_fixture.h"

namespace bv::test {
namespace {

// Each test builds its objects in code on top of this small scene, advances the runtime by frames
// or seconds, and reads back what the components did. The selections some of them depend on go
// into the runtime's GameManager before the vehicle or component is created. The runtime belongs
// to the fixture, so no scene, log or input carries over from one test to the next. The ground box
// is 1 high and centred at -0.5, which puts its top at y = 0. The emoji is reached through the
// LevelManager on an inactive object.
const char* kGround = R"({"objects": [
 {"name": "Ground", "tag": "Ground", "layer": 8, "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
 {"name": "Controller", "active": false, "components": [{"type": "LevelManager", "Emoji": "Emoji"}]},
 {"name": "Emoji"}
]})";

class DetailsTest : public VehiclesTest {
 protected:
  // A scene that fails to load is a fatal failure inside SetUp, so gtest skips the test body
  // instead of running it on an empty runtime.
  void SetUp() override { load(kGround); }
};

TEST_F(DetailsTest, TheSelectedCharacterRidesAndAnUnknownOneIsSkipped) {
  // One character inside the range of riders, one past it, and zero. Earlier bikes stay in the
  // scene, so the checks go through the local reference and not through a lookup by name.
  for (int character : {3, 9, 0}) {
    GameManager::Instance(runtime).CurrentChracter = character;
    GameObject& bike = runtime.instantiate(*runtime.prefab("prefabs/bike_2.json"));
    runtime.advanceFrames(2);
    int shown = 0;
    // Riders are numbered from 1. The bike prefab has to keep children Rider1 to Rider5, because
    // the result of the lookup is dereferenced directly.
    for (int c = 1; c <= 5; ++c) {
      bool on = bike.transform().find("Riders/Rider" + std::to_string(c))->gameObject().activeSelf();
      shown += on ? 1 : 0;
      if (character == c) {
        EXPECT_TRUE(on);
      }
    }
    // Character 3 gives a count of 1, which together with the check above means no other rider
    // shows. Characters 9 and 0 give 0, an empty saddle.
    EXPECT_EQ(shown, character >= 1 && character <= 5 ? 1 : 0) << character;
    // The bike's wheels travel 0.15, whatever the prefab said.
    for (WheelCollider* w : bike.getComponentsInChildren<WheelCollider>(true))
      EXPECT_FLOAT_EQ(w->suspensionDistance(), 0.15f);
  }
  EXPECT_TRUE(runtime.log().contains("SetBiker: no rider for character 9"));
}

// A car, jeep, truck or boat parked for the player stands empty; the chosen character's driver
// shows once the player drives it. A city car's own driver shows while its AI drives.
TEST_F(DetailsTest, ADriverSitsAtTheWheelOnlyWhileTheVehicleIsDriven) {
  GameManager::Instance(runtime).CurrentChracter = 2;
  // A driver may be hidden by an inactive object or by a disabled renderer, so both are tested. A
  // missing seat also reads as not shown; the later check that the same path does show rules that
  // out as the reason for the first result.
  auto driverShown = [](GameObject& vehicle, const std::string& path) {
    auto* seat = vehicle.transform().find(path);
    auto* renderer = seat ? seat->gameObject().getComponent<render::MeshRenderer>() : nullptr;
    return seat && seat->gameObject().activeInHierarchy() && renderer && renderer->enabled();
  };
  for (const char* file : {"prefabs/car_3.json", "prefabs/jeep.json", "prefabs/truck_1.json", "prefabs/boat_2.json"}) {
    SCOPED_TRACE(file);
    GameObject& car = runtime.instantiate(*runtime.prefab(file));
    auto* body = car.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Set before the first frame runs, so the vehicle's components never see it as driven.
    body->setKinematic(true);  // parked
    runtime.advanceFrames(2);
    EXPECT_FALSE(driverShown(car, "Drivers/Driver2"));
    body->setKinematic(false);  // the player at the wheel
    // A single frame has to be enough for the driver to appear once the body is released.
    runtime.advanceFrames(1);
    EXPECT_TRUE(driverShown(car, "Drivers/Driver2"));
    EXPECT_FALSE(car.transform().find("Drivers/Driver1")->gameObject().activeSelf());
  }
  GameObject& cityCar = runtime.instantiate(*runtime.prefab("prefabs/city_car_1.json"));
  runtime.advanceFrames(1);
  EXPECT_TRUE(driverShown(cityCar, "Driver"));
}

TEST_F(DetailsTest, TheDroneSwitchButtonShowsOnlyWhileTheDroneIsOnTheGround) {
  // Swaps in an input service that has only four axes, without smoothing, so full stick acts from
  // the first step. The lift axis chosen below has to be one of those four.
  snappySticks();
  GameObject& button = runtime.createObject("DroneButton");
  // Starts hidden, so the button showing after half a second on the ground is the component's
  // doing.
  button.setActive(false);
  GameObject& drone = runtime.instantiate(*runtime.prefab("prefabs/drone.json"));
  drone.getComponent<DroneCollision>()->ConvertToRccCarBtn = Ref<GameObject>(&button);
  drone.getComponent<kits::DroneController>()->liftAxis = "Vertical";
  runtime.advance(0.5);
  EXPECT_TRUE(button.activeSelf());

  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(0.5);
  EXPECT_GT(drone.transform().position().y, 0.5f);
  EXPECT_FALSE(button.activeSelf());
  // The stick is still fully up, so the button must stay hidden through the climb and not only at
  // take-off.
  runtime.advance(1.0);
  EXPECT_FALSE(button.activeSelf());

  sticks().setAxis("Vertical", -1.0f);
  // Three seconds down against one and a half up leaves time to land again.
  runtime.advance(3.0);
  EXPECT_TRUE(button.activeSelf());
  // The propellers ran their steps every frame.
  auto* props = drone.getComponent<DronePropelers>();
  EXPECT_EQ(props->speeds().size(), 4u);
  EXPECT_LT(props->commonSpeed(), props->maxSpeed);
}

TEST_F(DetailsTest, ShowcaseCamerasTakeTurnsAndEachPassingSoundPlaysOnlyWhileItsCameraIsLive) {
  GameObject& carCam = runtime.createObject("CarCam");
  GameObject& bikeCam = runtime.createObject("BikeCam");
  bikeCam.setActive(false);
  GameObject& rig = runtime.createObject("Showcase");
  auto* cams = rig.addComponent<SwitchMainCam>();
  cams->carCam = Ref<GameObject>(&carCam);
  cams->bikeCam = Ref<GameObject>(&bikeCam);
  // The sound components below are given no reference to the switcher, so this shared lookup has
  // to return the one just added.
  EXPECT_EQ(SwitchMainCam::instance(runtime), cams);

  GameObject& roadside = runtime.createObject("Roadside");
  roadside.transform().setPosition({0, 1, 50});
  roadside.addComponent<SphereCollider>()->setTrigger(true);
  auto* sound = roadside.addComponent<audio::AudioSource>();
  auto engine = std::make_shared<audio::AudioClip>();
  // Ten seconds outlasts the gap between a pass and its checks, so a silent source was not simply
  // played out.
  engine->length = 10.0f;
  sound->setClip(engine);
  roadside.addComponent<playaudioBike>();
  // The level's passing-vehicle sound asks the switcher through its car-camera bridge.
  GameObject& street = runtime.createObject("Street");
  // Same place and same clip as the roadside sound, so one pass enters both triggers and only the
  // live camera decides which is heard.
  street.transform().setPosition({0, 1, 50});
  street.addComponent<SphereCollider>()->setTrigger(true);
  auto* streetSound = street.addComponent<audio::AudioSource>();
  streetSound->setClip(engine);
  street.addComponent<Playaudio>();
  GameObject& bike = runtime.createObject("Bike");
  bike.setTag("Bike");
  // Kinematic, so the bike stays where the test puts it instead of falling between passes.
  bike.addComponent<Rigidbody>()->setKinematic(true);
  bike.addComponent<BoxCollider>();
  // Goes 50 m away for a few steps before coming back, so each call makes a fresh entry into the
  // triggers. Without the first move a second pass would begin already inside them.
  auto passBy = [&] {
    bike.transform().setPosition({0, 1, 0});
    runtime.advance(0.1);
    bike.transform().setPosition({0, 1, 50});
    runtime.advance(0.1);
  };

  // The clock reads 4.5 s here, 4.7 s after the pass and 5.2 s at the next camera check, so the
  // first change falls around the five-second mark.
  runtime.advance(4.5);
  EXPECT_TRUE(carCam.activeSelf());
  passBy();  // the car camera is live: the street's sound, not the bike's
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(streetSound->isPlaying());
  // Otherwise the ten-second clip would still be running when the street is expected to be silent
  // in the bike camera's turn.
  streetSound->stop();
  runtime.advance(0.5);
  EXPECT_TRUE(bikeCam.activeSelf());
  EXPECT_FALSE(carCam.activeSelf());
  passBy();
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FALSE(streetSound->isPlaying());
  runtime.advance(5.0);
  EXPECT_TRUE(carCam.activeSelf());
  EXPECT_FALSE(bikeCam.activeSelf());
  // With game time stopped the cameras must still change, so their turns have to be counted in
  // unscaled time.
  runtime.time().setTimeScale(0.0f);
  runtime.advance(5.0);
  EXPECT_TRUE(bikeCam.activeSelf());
}

TEST_F(DetailsTest, OrbitAndArrowCamerasAndTheEmojiFollowTheirCameras) {
  GameObject& boat = runtime.createObject("Boat");
  boat.transform().setPosition({10, 0, 0});
  GameObject& orbitCam = runtime.createObject("OrbitCam");
  auto* orbit = orbitCam.addComponent<DragMouseOrbitForBoat>();
  orbit->xRot = 30.0f;
  orbit->yRot = 180.0f;
  orbit->distance = 8.0f;
  orbitCam.sendMessage("SetTarget", Value(Ref<GameObject>(&boat)));  // as the boat screen does
  // The message carries a game object while the field holds its transform. The position checks
  // below mean nothing without a target, hence the fatal check.
  ASSERT_EQ(orbit->target.get(), &boat.transform());
  runtime.advanceFrames(1);
  // The pitch enters negated. With pitch applied before yaw, the offset is (0, 4, -6.93), which
  // puts the camera above the boat at (10, 4, -6.93).
  Vector3 expected = Vector3{10, 0, 0} + Quaternion::euler(-30, 180, 0) * Vector3{0, 0, 8};
  EXPECT_LT(Vector3::distance(orbitCam.transform().position(), expected), 1e-3f);
  EXPECT_GT(Vector3::dot(orbitCam.transform().forward(),
                         (Vector3{10, 0, 0} - expected).normalized()), 0.999f);

  GameObject& main = runtime.createObject("Main");
  main.setTag(render::Camera::kMainCameraTag);
  main.addComponent<render::Camera>();
  main.transform().setEulerAngles({0, 45, 0});
  GameObject& arrow = runtime.createObject("Arrow");
  arrow.addComponent<ArrowLookScript>();
  runtime.advanceFrames(1);
  EXPECT_GT(Vector3::dot(arrow.transform().forward(), main.transform().forward()), 0.9999f);

  GameObject& emoji = object("Emoji");
  emoji.transform().setPosition({5, 5, 5});
  GameObject& cam = runtime.createObject("VehicleCam");
  // Inactive while the component is added and the camera placed, so the enabling happens at the
  // chosen position. The emoji must have moved by the time setActive returns, as no frame is run.
  cam.setActive(false);
  cam.transform().setPosition({1, 2, 3});
  cam.addComponent<OnCameraEnable>();
  cam.setActive(true);
  EXPECT_EQ(emoji.transform().parent(), &cam.transform());
  EXPECT_LT(Vector3::distance(emoji.transform().position(), {1, 2, 3}), 1e-4f);
}

TEST_F(DetailsTest, HelicopterLiveryFollowsTheSelectedVehicleAndSkipsAMissingOne) {
  auto livery = std::make_shared<render::Material>();
  std::vector<AssetRef<render::Texture>> textures;
  for (int i = 0; i < 5; ++i) textures.push_back(std::make_shared<render::Texture>());
  // Selections count from 1: vehicle 4 takes textures[3], while 6 would need index 5 in a list of
  // five and must leave the material alone.
  for (int bike : {4, 6}) {
    // The material is shared by both passes; without this reset the texture from vehicle 4 would
    // still be there when 6 is checked.
    livery->mainTexture = {};
    GameManager::Instance(runtime).CurrentBike = bike;
    GameObject& heli = runtime.createObject("Heli");
    auto* paint = heli.addComponent<setHeleTexture>();
    paint->m = livery;
    paint->t = textures;
    runtime.advanceFrames(1);
    if (bike == 4) {
      EXPECT_EQ(livery->mainTexture, textures[3]);
    } else {
      EXPECT_FALSE(livery->mainTexture);
    }
  }
}

TEST_F(DetailsTest, RotateSpinsAboutItsOwnAxesUntilStopped) {
  GameObject& fan = runtime.createObject("Fan");
  // Tilted so that its own y axis lies along the world's x axis; a spin about the world's y would
  // end in a different pose.
  fan.transform().setEulerAngles({0, 0, 90});
  auto* spin = fan.addComponent<Rotate>();
  spin->rot = {0, 90, 0};
  spin->speed = 2.0f;
  runtime.advance(0.5);
  // 90 degrees a second at speed 2 for half a second is 90 degrees. The spin stands on the right
  // of the product because it is about the object's own axes. One frame at 60 a second is 3
  // degrees.
  Quaternion expected = Quaternion::euler(0, 0, 90) * Quaternion::euler(0, 90, 0);
  EXPECT_LT(Quaternion::angle(fan.transform().rotation(), expected), 3.5f);  // one frame's slack
  spin->StopRotation(0.0f);
  Quaternion held = fan.transform().rotation();
  runtime.advance(0.5);
  EXPECT_LT(Quaternion::angle(fan.transform().rotation(), held), 1e-3f);
}

TEST_F(DetailsTest, LightCurveRepeatsAndDegenerateScalesStayFinite) {
  // Expected intensity is the curve at the repeated fraction of at / scaleX, divided by scaleY. In
  // the second case 3 / 2 = 1.5 wraps to 0.5, and dividing by 1 leaves 0.5.
  struct Case {
    float scaleX, scaleY, at, intensity;
  } cases[] = {
      {2.0f, 2.0f, 1.0f, 0.25f},   // half-way up a 0..1 line, halved
      {2.0f, 1.0f, 3.0f, 0.5f},    // the second cycle
      {0.0f, 2.0f, 1.0f, 0.0f},    // no cycle length: the curve's start
      {2.0f, 0.0f, 1.0f, 0.5f},    // no divisor: undivided
  };
  for (const Case& c : cases) {
    GameObject& lamp = runtime.createObject("Lamp");
    auto* light = lamp.addComponent<render::Light>();
    auto* flicker = lamp.addComponent<LightBehaviorAuto>();
    flicker->LightCurve = animation::AnimationCurve::linear(0, 0, 1, 1);
    flicker->GraphScaleX = c.scaleX;
    flicker->GraphScaleY = c.scaleY;
    // Time is measured from the lamp's creation, since the clock keeps running from case to case.
    float from = runtime.time().time();
    while (runtime.time().time() - from < c.at - 1e-4f) runtime.advanceFrames(1);
    EXPECT_TRUE(std::isfinite(light->intensity));
    EXPECT_NEAR(light->intensity, c.intensity, 0.03f) << c.scaleX << " " << c.scaleY;
    runtime.destroy(&lamp);
  }
}

TEST_F(DetailsTest, ArrowKeysPickTheMarkersTarget) {
  GameObject& cube = runtime.createObject("Cube");
  GameObject& left = runtime.createObject("Left");
  left.transform().setPosition({-10, 0, 0});
  GameObject& up = runtime.createObject("Up");
  up.transform().setPosition({0, 0, 2});
  auto* mover = runtime.createObject("Mover").addComponent<MoveScript>();
  mover->cube = Ref<Transform>(&cube.transform());
  mover->left = Ref<Transform>(&left.transform());
  mover->up = Ref<Transform>(&up.transform());
  runtime.advance(0.5);
  EXPECT_EQ(cube.transform().position(), Vector3::zero());  // no key yet
  sticks().pressKey(input::Key::LeftArrow);
  runtime.advance(1.0);
  // Five units in one second towards a target ten away, so the cube is caught half-way; the
  // tolerance covers one frame of travel.
  EXPECT_NEAR(cube.transform().position().x, -5.0f, 0.1f);
  sticks().pressKey(input::Key::UpArrow);
  // The new target is about 5.4 units from (-5, 0, 0), a little over a second at that pace. The
  // remaining time shows that the cube stops on the target without overshooting.
  runtime.advance(3.0);
  EXPECT_LT(Vector3::distance(cube.transform().position(), {0, 0, 2}), 1e-4f);
}

}  // namespace
}  // namespace bv::test
