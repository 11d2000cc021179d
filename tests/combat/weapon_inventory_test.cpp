/*
 * Runs a player's weapon inventory through start-up, switching, timed pick-ups and the HUD ammo
 * text, using simulated time. Each test calls build() once, lets more than half a second pass so
 * that the selection can finish, then compares shown() with the expected gun. The same wait
 * follows every later switch, because a check made sooner would come before the new gun appears.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/ui/text.h"

namespace bv::combat::testing {
namespace {

class WeaponInventoryTest : public CombatTest {
 protected:
  // Seven guns; magazines 10 + index, reserves 100 × (index + 1).
  void build(std::vector<int> owned, int chosenGun) {
    ground();
    for (int i : owned) own(i);
    game().CurrentGun = chosenGun;
    player = makePlayer({0, 0.1f, 0});
    for (int i = 0; i < 7; ++i) {
      GunSpec spec;
      spec.magazine = 10 + i;
      spec.reserve = 100 * (i + 1);
      guns.push_back(&addGun(player, "Gun" + std::to_string(i), spec));
    }
    GameObject& hud = runtime.createObject("Hud");
    ammoText = hud.addComponent<ui::Text>();
    player.inventory->ammotext = Ref<ui::Text>(ammoText);
    aimButton = &runtime.createObject("AimBtn");
    player.inventory->AimBtn = Ref<GameObject>(aimButton);
    // Activation comes last so that the guns, ammo text and aim button are in place when the
    // inventory starts.
    activate(player);
  }
  // Returns every active gun, so comparing with a one-element list also proves that the others are
  // hidden.
  std::vector<int> shown() const {
    std::vector<int> on;
    for (size_t i = 0; i < guns.size(); ++i) {
      if (guns[i]->gameObject().activeSelf()) on.push_back(static_cast<int>(i));
    }
    return on;
  }

  Player player;
  std::vector<genericShooter*> guns;
  ui::Text* ammoText = nullptr;
  GameObject* aimButton = nullptr;
};

TEST_F(WeaponInventoryTest, StartsWithTheChosenOwnedGunAndCreditsItsReserve) {
  build({0, 3}, 4);
  seconds(0.4);
  EXPECT_TRUE(shown().empty());  // the select sequence takes half a second
  seconds(0.2);
  EXPECT_EQ(shown(), std::vector<int>{3});
  EXPECT_EQ(player.inventory->WeaponsAmmo[3], 400);
  frames(2);
  EXPECT_EQ(ammoText->text, "13 / 400");
}

TEST_F(WeaponInventoryTest, AnUnownedChoiceFallsBackToGunZeroWithItsOwnReserve) {
  build({0}, 5);
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{0});
  EXPECT_EQ(player.inventory->currentweapon, 0);
  // The first ready credits gun 0's rounds to gun 0's reserve, not to the chosen gun's.
  EXPECT_EQ(player.inventory->WeaponsAmmo[0], 100);
  EXPECT_EQ(player.inventory->WeaponsAmmo[4], 0);
}

TEST_F(WeaponInventoryTest, NextWeaponsWrapsOverOwnedGunsAndHidesTheAimButtonOnGunTwo) {
  // Choice 4 is index 3, which is not owned, so the cycle starts at gun 0 and then goes 2, 5, 0.
  build({0, 2, 5}, 4);
  seconds(0.6);
  ASSERT_EQ(shown(), std::vector<int>{0});
  player.inventory->NextWeapons();
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{2});
  EXPECT_FALSE(aimButton->activeSelf());
  player.inventory->NextWeapons();
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{5});
  EXPECT_TRUE(aimButton->activeSelf());
  player.inventory->NextWeapons();
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{0});
}

TEST_F(WeaponInventoryTest, OneOwnedGunDoesNotSwitchAndAnIndexBeyondTheListShowsGunZero) {
  build({0}, 1);
  seconds(0.6);
  player.inventory->NextWeapons();
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{0});
  // Gun 3 is not owned, yet a pick-up shows it; 12 lies past the seven guns.
  player.inventory->selectPickedWeapons(3);
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{3});
  player.inventory->selectPickedWeapons(12);
  seconds(0.6);
  EXPECT_EQ(shown(), std::vector<int>{0});
}

TEST_F(WeaponInventoryTest, APickedUpGunLastsThirtySecondsFromTheLastPickUp) {
  build({0, 1}, 2);
  seconds(0.6);
  ASSERT_EQ(shown(), std::vector<int>{1});
  player.inventory->selectPickedWeapons(4);
  seconds(20.0);
  EXPECT_EQ(shown(), std::vector<int>{4});
  player.inventory->selectPickedWeapons(6);
  // 49 seconds after the first pick-up but 29 after the second, so gun 6 stays only if the second
  // restarted the time.
  seconds(29.0);
  EXPECT_EQ(shown(), std::vector<int>{6});
  // Reaches 30.7 seconds, covering the thirty-second limit and the half-second selection.
  seconds(1.7);
  EXPECT_EQ(shown(), std::vector<int>{1});  // back to the gun from before the first pick-up
  EXPECT_FALSE(player.inventory->isTimerStart);
}

TEST_F(WeaponInventoryTest, HudTextChangesOnlyWithTheCountsAndHidesAMissingReserve) {
  build({0}, 1);
  seconds(0.6);
  frames(1);
  EXPECT_EQ(ammoText->text, "10 / 100");
  // Overwriting the text directly exposes any rewrite made while the counts stand still.
  ammoText->text = "scribbled";
  frames(2);
  EXPECT_EQ(ammoText->text, "scribbled");  // nothing changed, nothing rewritten
  player.inventory->UpdateCurrentWeaponAmmo(-1);
  frames(1);
  EXPECT_EQ(ammoText->text, "");
}

}  // namespace
}  // namespace bv::combat::testing
