/*
 * Tests the first-person kit: camera pitch and shake, ammunition pickup and melee timing. The
 * runtime loads the project's own input settings, and the tests then script those axes and
 * buttons. Effects that the kit delivers as named messages are caught by a small receiver
 * component that counts them, so pickup and melee can be tested without real weapons.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/fps_ammo_pickup.h"
#include "platform/kits/fps_camera_pitch.h"
#include "platform/kits/fps_camera_shake.h"
#include "platform/kits/fps_melee_weapon.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace bv::kits {
namespace {

// Points the runtime at the project's data folder, which supplies the "Mouse Y" axis and "Aim"
// button used below. Without BV_SOURCE_DIR this depends on the working directory.
RuntimeOptions withProjectInput() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  RuntimeOptions o;
  o.dataRoot = (dir ? std::filesystem::path(dir) : std::filesystem::path(".")) / "data";
  o.console = false;
  return o;
}

// Counts the messages the kit sends.
class Receiver : public Behaviour {
  BV_COMPONENT(Receiver, Behaviour)
 public:
  int rounds = 0;
  int strikes = 0;
  void pickAmmo(int amount) { rounds += amount; }
  void fireMelee() { ++strikes; }
  static void reflect(TypeBuilder<Receiver>& t) {
    // Messages find methods by these registered strings, so they must match the names the kit
    // sends.
    t.method("pickAmmo", &Receiver::pickAmmo).method("fireMelee", &Receiver::fireMelee);
  }
};

class FpsKitTest : public ::testing::Test {
 protected:
  FpsKitTest() : runtime(withProjectInput()) {}
  input::ScriptedInput& script() { return runtime.service<input::Input>().scripted(); }
  Runtime runtime;
};

TEST_F(FpsKitTest, PitchFollowsTheLookAxisSlowerWhileAimingAndStopsWhenSwitchedOff) {
  GameObject& eye = runtime.createObject("Eye");
  auto* pitch = eye.addComponent<FpsCameraPitch>();
  runtime.advanceFrames(1);
  script().setAxis("Mouse Y", 1.0f);
  runtime.advanceFrames(1);
  float step = pitch->pitch();
  ASSERT_GT(step, 0.0f);
  // Pitch counts upwards while a positive rotation about x looks down, so a pitch of 2 reads as
  // 358.
  EXPECT_NEAR(eye.transform().localEulerAngles().x, 360.0f - step, 1e-2f);  // looking up
  script().hold("Aim");
  runtime.advanceFrames(1);
  // Aiming scales the step by 0.1 / 6: a normal step of 6 degrees becomes 0.1.
  EXPECT_NEAR(pitch->pitch() - step, step * 0.1f / 6.0f, 1e-4f);
  script().release("Aim");
  script().setAxis("Mouse Y", 100.0f);
  runtime.advanceFrames(2);
  EXPECT_FLOAT_EQ(pitch->pitch(), 60.0f);  // the upper limit

  pitch->setEnabled(false);
  script().setAxis("Mouse Y", -1.0f);
  runtime.advanceFrames(5);
  EXPECT_FLOAT_EQ(pitch->pitch(), 60.0f);

  // "dorecoil" is accepted and leaves the view alone; a kick raises it and settles back.
  pitch->setEnabled(true);
  script().setAxis("Mouse Y", 0.0f);
  // The view already stands at the limit of 60; raising the limit leaves room for the kick to
  // reach 64.
  pitch->maximumY = 80.0f;
  runtime.advanceFrames(1);
  eye.sendMessage("dorecoil", 30.0f);
  EXPECT_FLOAT_EQ(pitch->pitch(), 60.0f);
  pitch->kick(4.0f);
  EXPECT_FLOAT_EQ(pitch->pitch(), 64.0f);
  runtime.advance(0.5);
  EXPECT_FLOAT_EQ(pitch->pitch(), 60.0f);
}

TEST_F(FpsKitTest, ShakeReturnsToRestExactly) {
  GameObject& eye = runtime.createObject("Eye");
  eye.transform().setLocalPosition({0, 1.5f, 0});
  auto* shake = eye.addComponent<FpsCameraShake>();
  shake->Shake();
  runtime.advanceFrames(2);
  EXPECT_TRUE(shake->shaking());
  EXPECT_NE(eye.transform().localPosition(), (Vector3{0, 1.5f, 0}));
  runtime.advance(0.2);
  EXPECT_FALSE(shake->shaking());
  // An exact comparison on purpose: rounding errors left over from adding and removing offsets
  // would fail here, and would let the camera creep with repeated shakes.
  EXPECT_EQ(eye.transform().localPosition(), (Vector3{0, 1.5f, 0}));
}

TEST_F(FpsKitTest, AnAmmunitionBoxIsTakenOnceByThePlayer) {
  GameObject& box = runtime.createObject("AmmoBox");
  box.transform().setPosition({0, 1, 3});
  auto* trigger = box.addComponent<BoxCollider>();
  trigger->setTrigger(true);
  box.addComponent<FpsAmmoPickup>()->amount = 25;
  GameObject& other = runtime.createObject("Walker");
  other.transform().setPosition({0, 0, 6});
  auto* legs = other.addComponent<CharacterController>();
  // Raises the capsule's centre to y 1, level with the box, while the object itself stands at y 0.
  legs->setCenter({0, 1, 0});
  auto* walkerGun = other.addComponent<Receiver>();

  GameObject& player = runtime.createObject("Player");
  player.setTag("Player");
  auto* body = player.addComponent<CharacterController>();
  body->setCenter({0, 1, 0});
  GameObject& gun = runtime.createObject("Gun", &player.transform());
  // The receiver sits on a child of the player, so the pickup message has to reach objects below
  // the one that touched the box.
  auto* held = gun.addComponent<Receiver>();

  other.transform().setPosition({0, 0, 3});  // an untagged walker passes through
  runtime.advance(0.2);
  EXPECT_EQ(walkerGun->rounds, 0);
  player.transform().setPosition({0, 0, 3});
  runtime.advance(0.2);
  // Exactly 25 after several frames of contact shows that the box paid out once; it must also be
  // gone from the scene.
  EXPECT_EQ(held->rounds, 25);
  EXPECT_EQ(runtime.find("AmmoBox"), nullptr);
}

TEST_F(FpsKitTest, TheMeleeSwingStrikesAtItsAnimationEvent) {
  GameObject& firer = runtime.createObject("Firer");
  auto* hits = firer.addComponent<Receiver>();
  GameObject& blade = runtime.createObject("Blade");
  auto* swing = blade.addComponent<animation::Animation>();
  // Otherwise the clip could start by itself and raise its event without a melee message.
  swing->playAutomatically = false;
  auto clip = std::make_shared<animation::AnimationClip>();
  clip->name = "swing";
  clip->length = 0.6f;
  animation::AnimationEvent strike;
  strike.time = 0.3f;
  strike.function = "Strike";
  clip->events.push_back(strike);
  swing->clip = clip;
  // The clip's "Strike" event occurs on the blade, and the weapon passes it on to the striker as
  // "fireMelee", which the receiver counts.
  blade.addComponent<FpsMeleeWeapon>()->striker = Ref<GameObject>(&firer);
  runtime.advanceFrames(1);

  blade.sendMessage("melee");
  // The event lies at 0.3 s, so nothing has struck at 0.2 and one strike has landed at 0.4. At 0.9
  // the clip of 0.6 s is over, and a second strike would mean that it looped.
  runtime.advance(0.2);
  EXPECT_EQ(hits->strikes, 0);
  runtime.advance(0.2);
  EXPECT_EQ(hits->strikes, 1);
  runtime.advance(0.5);
  EXPECT_EQ(hits->strikes, 1);
}

}  // namespace
}  // namespace bv::kits
