/*
 * Runs the shipped player prefabs instead of a hand-built player, looking up their parts by path
 * and working the HUD with a scripted finger. The finger is placed at the centre of a control's
 * screen rectangle, so a press passes through the real layout and touch handling before it reaches
 * the gun, knife, grenade hand, scope or joystick. Ownership and CurrentGun are set before the
 * prefab is instantiated, and time is then run so the chosen gun is up before anything is pressed.
 * A renamed object in the prefab breaks these lookups.
 */
#include <gtest/gtest.h>

#include "combat/check_enemy.h"
#include "platform/animation/animation.h"
#include "combat/generic_shooter.h"
#include "combat/weaponselector.h"
#include "combat_fixture.h"
#include "platform/kits/fps_touch_area.h"
#include "platform/render/camera.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bv::combat::testing {
namespace {

class PlayerPrefabTest : public CombatTest {};

TEST_F(PlayerPrefabTest, EveryPlayerPrefabLoads) {
  for (const char* path : {"prefabs/player.json", "prefabs/player_bullet_rig.json", "prefabs/player_grenade.json",
                           "prefabs/player_explosion.json", "prefabs/player_shell.json", "prefabs/player_tracer.json"}) {
    SCOPED_TRACE(path);
    EXPECT_NE(runtime.prefab(path), nullptr);
  }
  // A prefab can load and still log errors on the way. Each one is added as a separate failure
  // that does not stop the loop, so a single run lists them all.
  for (const auto& line : runtime.log().captured()) {
    if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
  }
}

TEST_F(PlayerPrefabTest, ThePlayerWalksAndFiresThroughItsTouchControls) {
  ground();
  own(0);
  own(1);
  // Guns are owned by an index from zero, while CurrentGun here is one higher: own(1) and the
  // value 2 both lead to the rifle, as the checks below show.
  game().CurrentGun = 2;
  DamageProbe& target = wall(12.0f, "concrete");
  GameObject* prefab = runtime.prefab("prefabs/player.json");
  ASSERT_NE(prefab, nullptr);
  GameObject& player = runtime.instantiate(*prefab, Vector3{0, 0.1f, 0}, Quaternion::identity());
  seconds(0.8);

  GameObject* rifle = runtime.find("PlayerMain/Body/MainCamera/Weapons/AssaultRifle");
  ASSERT_NE(rifle, nullptr);
  EXPECT_TRUE(rifle->activeSelf());
  EXPECT_FALSE(runtime.findIncludingInactive("PlayerMain/Body/MainCamera/Weapons/Pistol")->activeSelf());
  frames(1);
  // Rounds in the magazine, then rounds in reserve.
  EXPECT_EQ(runtime.find("PlayerMain/FpsHud/AmmoText")->getComponent<ui::Text>()->text, "30 / 180");

  // A finger on the fire button: shots into the wall, each leaving an impact.
  GameObject* fire = runtime.find("PlayerMain/FpsHud/Controls/Fire1");
  ASSERT_NE(fire, nullptr);
  script().setPointer(kits::screenRectOf(*fire).center(), true);
  seconds(0.5);
  script().setPointer(kits::screenRectOf(*fire).center(), false);
  frames(2);
  // Only a lower bound, as the exact number of shots in half a second depends on how the frames
  // fall.
  EXPECT_GE(target.damage.size(), 3u);
  EXPECT_FLOAT_EQ(target.damage.front(), 35.0f);
  EXPECT_GE(target.gameObject().transform().childCount(), 3);
  EXPECT_LT(rifle->getComponent<genericShooter>()->currentammo, 30);

  // A finger pushing the stick up walks forward.
  GameObject* stick = runtime.find("PlayerMain/FpsHud/Controls/Joystick");
  ASSERT_NE(stick, nullptr);
  Vector2 centre = kits::screenRectOf(*stick).center();
  // The first child is the part that moves; the root stays where it was instantiated, so measuring
  // the root would show no walking.
  Vector3 start = player.transform().getChild(0)->position();
  // The finger first lands on the centre and is moved 100 up a frame later, so the stick sees a
  // drag and not a touch that begins off centre.
  script().setPointer(centre, true);
  frames(1);
  script().setPointer(centre + Vector2{0, 100}, true);
  seconds(1.0);
  script().setPointer(centre, false);
  EXPECT_GT(player.transform().getChild(0)->position().z - start.z, 3.0f);
  // Covers the whole run, including loading, firing and walking.
  EXPECT_EQ(runtime.log().errorCount(), 0u);
}

// A knife swing or a grenade throw cut short by a gun change: the gun that was put away fires
// again when it comes back, and the knife and the throwing hand are put away.
TEST_F(PlayerPrefabTest, AGunChangeDuringAKnifeSwingOrAThrowLeavesTheGunReadyToFire) {
  ground();
  own(0);
  own(1);
  game().CurrentGun = 2;
  DamageProbe& target = wall(12.0f, "concrete");
  GameObject* prefab = runtime.prefab("prefabs/player.json");
  ASSERT_NE(prefab, nullptr);
  runtime.instantiate(*prefab, Vector3{0, 0.1f, 0}, Quaternion::identity());
  seconds(3.0);
  GameObject* rifle = runtime.find("PlayerMain/Body/MainCamera/Weapons/AssaultRifle");
  ASSERT_NE(rifle, nullptr);
  auto* inventory = runtime.findObjectOfType<weaponselector>();
  GameObject* knife = runtime.findIncludingInactive("PlayerMain/Body/MainCamera/MeleeWeapon");
  GameObject* hand = runtime.findIncludingInactive("PlayerMain/Body/MainCamera/GrenadeThrower");
  ASSERT_TRUE(knife && hand && inventory);
  // The throw needs a grenade in the inventory, or the second pass would have nothing to
  // interrupt.
  inventory->grenade = 3;

  // The names double as the names of the HUD controls, from which the path is built.
  for (const char* action : {"Melee", "ThrowGrenade"}) {
    SCOPED_TRACE(action);
    GameObject* button = runtime.find(std::string("PlayerMain/FpsHud/Controls/") + action);
    ASSERT_NE(button, nullptr);
    script().setPointer(kits::screenRectOf(*button).center(), true);
    frames(3);

    script().setPointer(kits::screenRectOf(*button).center(), false);
    frames(1);
    // Shows that the swing or throw is really under way when the gun changes; otherwise the checks
    // after the change would pass without testing anything.
    ASSERT_TRUE(knife->activeSelf() || hand->activeSelf());
    inventory->NextWeapons();  // to the pistol, in the middle of the swing or throw
    // Long enough for the gun change to finish, so a knife or hand still showing afterwards was
    // left behind.
    seconds(1.5);
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    inventory->NextWeapons();  // and back
    seconds(1.5);
    ASSERT_TRUE(rifle->activeSelf());
    auto* gun = rifle->getComponent<genericShooter>();
    EXPECT_FALSE(gun->retract);
    // The wall keeps its hits from the earlier pass, so only growth from this count proves that
    // the gun fires now.
    const size_t before = target.damage.size();
    GameObject* fire = runtime.find("PlayerMain/FpsHud/Controls/Fire1");
    script().setPointer(kits::screenRectOf(*fire).center(), true);
    seconds(0.5);
    script().setPointer(kits::screenRectOf(*fire).center(), false);
    frames(2);
    EXPECT_GT(target.damage.size(), before);
  }
}

// Holding the Aim button on the shipped HUD: the scope stays up every frame (the button that
// holds it is not hidden with the rest of the HUD), and its slider zooms the scope camera,
// which draws only while the scope is up.
TEST_F(PlayerPrefabTest, HoldingAimKeepsTheScopeUpAndItsSliderZooms) {
  ground();
  own(0);
  game().CurrentGun = 1;
  GameObject* prefab = runtime.prefab("prefabs/player.json");
  ASSERT_NE(prefab, nullptr);
  runtime.instantiate(*prefab, Vector3{0, 0.1f, 0}, Quaternion::identity());
  seconds(1.0);
  GameObject* aim = runtime.find("PlayerMain/FpsHud/Controls/Aim");
  GameObject* scope = runtime.findIncludingInactive("PlayerMain/FpsHud/ScopeCanvas");
  GameObject* sliderObject = runtime.findIncludingInactive("PlayerMain/FpsHud/ZoomSlider");
  GameObject* scopeCamera = runtime.findIncludingInactive("PlayerMain/Body/MainCamera/ScopeCamera");
  ASSERT_TRUE(aim && scope && sliderObject && scopeCamera);
  // The scope camera must be off before aiming, or finding it on later would prove nothing.
  EXPECT_FALSE(scopeCamera->activeSelf());

  script().setPointer(kits::screenRectOf(*aim).center(), true);
  // Gives the scope one frame to come up before the counting starts.
  frames(1);
  int framesDown = 0;
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    // Counting instead of checking in every frame gives one failure with the number of bad frames,
    // and also catches a scope that flickers and is up again at the end. The button is watched
    // too, because hiding it would end the hold.
    if (!scope->activeInHierarchy() || !aim->activeInHierarchy()) ++framesDown;
  }
  EXPECT_EQ(framesDown, 0);
  EXPECT_TRUE(scopeCamera->activeInHierarchy());

  auto* slider = sliderObject->getComponent<ui::Slider>();
  auto* lens = scopeCamera->getComponent<render::Camera>();
  ASSERT_TRUE(slider && lens);
  // The value is set directly, without a drag, so this tests the link from slider to camera and
  // not the touch handling.
  slider->setValue(45.0f);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 6.0f);  // 50 + 1 - 45: up zooms in
  slider->setValue(15.0f);
  // Again 51 minus the slider: 51 - 15 = 36.
  EXPECT_FLOAT_EQ(lens->fieldOfView, 36.0f);

  script().setPointer(kits::screenRectOf(*aim).center(), false);
  frames(2);
  EXPECT_FALSE(scope->activeInHierarchy());
  EXPECT_FALSE(scopeCamera->activeInHierarchy());
}

}  // namespace
}  // namespace bv::combat::testing
