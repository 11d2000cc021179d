/*
 * Drives a hand-built gun through firing, reloading, gun changes, running dry and grenade throws.
 * Scripted input is held or pressed while the clock runs, and results are read from the wall's
 * damage list and from the ammunition, which the gun keeps and the inventory mirrors. A reload
 * also locks gun switching and climbing, so those flags are checked along with the rounds. Many
 * checks sit just before or after a moment in a clip, so changing a clip's length or a wait means
 * working out the times again.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "combat/explosion_force.h"
#include "platform/kits/fps_grenade.h"
#include "platform/kits/fps_grenade_thrower.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bv::combat::testing {
namespace {

class ShooterTest : public CombatTest {
 protected:
  // Every gun gets the same spec and is added in the order of its index, so shooters[0] matches
  // WeaponsAmmo[0]. Activation comes last, once the guns and the target exist.
  void build(GunSpec spec = {}, int guns = 1) {
    ground();
    for (int i = 0; i < guns; ++i) own(i);
    player = makePlayer({0, 0.1f, 0});
    for (int i = 0; i < guns; ++i) shooters.push_back(&addGun(player, "Gun" + std::to_string(i), spec));
    gun = shooters[0];
    target = &wall();
    activate(player);
    seconds(0.7);  // shown and ready
  }

  Player player;
  std::vector<genericShooter*> shooters;
  genericShooter* gun = nullptr;
  DamageProbe* target = nullptr;
};

TEST_F(ShooterTest, HoldingFireShootsOncePerFireClip) {
  build();
  script().hold("Fire1");
  seconds(1.0);
  script().release("Fire1");
  // A shot at once, then one every 0.25 s: the clip must end before the next.
  EXPECT_GE(target->damage.size(), 4u);
  // Shots fall at about 0, 0.25, 0.5 and 0.75 seconds, and a fifth may just fit in before the
  // release.
  EXPECT_LE(target->damage.size(), 5u);
  EXPECT_EQ(gun->currentammo, 20 - static_cast<int>(target->damage.size()));
  EXPECT_FLOAT_EQ(target->damage.front(), 50.0f);
}

TEST_F(ShooterTest, RaysPerShotAreLimitedAndAmmunitionSumsStopAtTheInt32Limit) {
  GunSpec spec;
  // The largest 32-bit int: used unchecked, it would cast that many rays in one frame.
  spec.projectiles = 2147483647;
  spec.reserve = 2147483647;
  build(spec);
  script().press("Fire1");
  runtime.advanceFrames(1);
  EXPECT_EQ(target->damage.size(), static_cast<size_t>(raycastfire::kMaxProjectiles));
  EXPECT_TRUE(runtime.log().contains("projectilecount 2147483647 is more than 64 rays a shot"));
  // The reserve is already at the limit, so adding to it must stop there and not wrap round to a
  // negative number.
  gun->pickAmmo(2147483647);
  EXPECT_EQ(gun->ammo, 2147483647);
}

TEST_F(ShooterTest, NoShotInSlowMotionOrWhileRunning) {
  build();
  runtime.time().setTimeScale(0.05f);
  script().hold("Fire1");
  seconds(0.5);
  EXPECT_TRUE(target->damage.empty());
  runtime.time().setTimeScale(1.0f);
  script().release("Fire1");

  script().setAxis("Vertical", 1.0f);
  script().hold("Fire2");
  seconds(0.5);
  // Without this the next checks could pass merely because the player never ran.
  ASSERT_TRUE(player.controller->running);
  script().hold("Fire1");
  script().hold("Aim");
  seconds(0.5);
  EXPECT_TRUE(target->damage.empty());
  EXPECT_NE(gun->weaponnextfield, gun->weaponaimFOV);  // no aiming while running
}

TEST_F(ShooterTest, ReloadFillsFromTheReserveAtHalfTimeAndDropsTheOldRounds) {
  build();
  gun->currentammo = 5;
  script().press("Reload");
  frames(1);
  EXPECT_TRUE(gun->isreloading);
  EXPECT_FALSE(player.inventory->canswitch);
  EXPECT_FALSE(player.controller->canclimb);
  // Just short of half of the two-second reload, so the old 5 rounds are still in place.
  seconds(0.9);
  EXPECT_EQ(gun->currentammo, 5);
  seconds(0.2);
  EXPECT_EQ(gun->currentammo, 20);
  // A full 20 leaves the reserve although 5 rounds were in the magazine; topping up would have
  // taken 15 and left 185.
  EXPECT_EQ(gun->ammo, 180);
  EXPECT_EQ(player.inventory->WeaponsAmmo[0], 180);
  // The rounds are in, but the switch stays locked until the clip ends.
  EXPECT_FALSE(player.inventory->canswitch);
  seconds(1.0);
  EXPECT_FALSE(gun->isreloading);
  EXPECT_TRUE(player.inventory->canswitch);
  EXPECT_TRUE(player.controller->canclimb);
}

TEST_F(ShooterTest, ReloadIsRefusedWithAFullMagazineOrAnEmptyReserve) {
  build();
  script().press("Reload");
  frames(2);
  EXPECT_FALSE(gun->isreloading);
  // The magazine now has room, so the empty reserve is the only reason left for refusing.
  gun->currentammo = 3;
  gun->ammo = 0;
  script().press("Reload");
  frames(2);
  EXPECT_FALSE(gun->isreloading);
}

TEST_F(ShooterTest, TheLastRoundReloadsByItself) {
  GunSpec spec;
  spec.magazine = 2;
  spec.reserve = 10;
  build(spec);
  script().hold("Fire1");
  // Time for two shots 0.25 seconds apart, which empties the magazine. The reload then takes 2
  // from the reserve: 10 - 2 = 8.
  seconds(0.6);
  script().release("Fire1");
  EXPECT_EQ(target->damage.size(), 2u);
  EXPECT_TRUE(gun->isreloading);
  seconds(2.0);
  EXPECT_EQ(gun->currentammo, 2);
  EXPECT_EQ(gun->ammo, 8);
}

TEST_F(ShooterTest, AReloadCutShortBySwitchingFreesTheSwitchAndRestartsWhenShownAgain) {
  build({}, 2);
  gun->currentammo = 5;
  script().press("Reload");
  // Before the halfway point at about one second, so no rounds have moved yet and the 5 must
  // survive the change.
  seconds(0.5);
  // Called directly, the change goes through although the reload has set canswitch to false. The
  // flags must then be freed even though the reload never reaches its end.
  player.inventory->NextWeapons();
  seconds(0.6);
  ASSERT_FALSE(gun->gameObject().activeSelf());
  EXPECT_TRUE(player.inventory->canswitch);
  EXPECT_TRUE(player.controller->canclimb);
  EXPECT_EQ(gun->currentammo, 5);

  // With two guns, the next one after the second is the first again.
  player.inventory->NextWeapons();
  seconds(0.6);
  ASSERT_TRUE(gun->gameObject().activeSelf());
  EXPECT_TRUE(gun->isreloading);
  seconds(2.0);
  EXPECT_EQ(gun->currentammo, 20);
}

TEST_F(ShooterTest, ADryGunClicksAndReloadsAgainAfterPickingUpAmmunition) {
  build();
  auto click = std::make_shared<audio::AudioClip>();
  click->name = "click";
  click->length = 0.2f;
  GameObject& sounds = runtime.createObject("GunSounds");
  auto* source = sounds.addComponent<audio::AudioSource>();
  // Keeps the source silent until the gun uses it, so isPlaying below can only mean the click.
  source->playOnAwake = false;
  gun->myAudioSource = Ref<audio::AudioSource>(source);
  gun->emptySound = click;
  gun->currentammo = 0;
  gun->ammo = 0;
  script().hold("Fire1");
  frames(2);
  EXPECT_FALSE(gun->canreload);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), click);
  script().release("Fire1");

  // Sent by name to the body and everything under it, which is how it reaches the gun. No key is
  // pressed afterwards: the dry gun reloads by itself, and 30 - 20 leaves 10.
  player.body->broadcastMessage("pickAmmo", 30);
  EXPECT_EQ(player.inventory->WeaponsAmmo[0], 30);
  seconds(2.2);
  EXPECT_EQ(gun->currentammo, 20);
  EXPECT_EQ(gun->ammo, 10);
}

TEST_F(ShooterTest, GrenadesNeedAGrenadeAndASecondBetweenThrowsAndBlastEverythingInReach) {
  build();
  GameObject& blastTemplate = makeTemplate("Explosion");
  blastTemplate.addComponent<explosionForce>()->waitTime = 1.0f;
  GameObject& grenadeTemplate = makeTemplate("Grenade");
  auto* fuse = grenadeTemplate.addComponent<kits::FpsGrenade>();
  fuse->fuse = 0.3f;
  fuse->damage = 120.0f;
  fuse->explosion = Ref<GameObject>(&blastTemplate);

  GameObject& hand = runtime.createObject("Thrower", &player.camera->transform());
  hand.setActive(false);
  auto* throwClip = hand.addComponent<animation::Animation>();
  throwClip->playAutomatically = false;
  throwClip->clip = clip("throw", 0.5f);
  auto* thrower = hand.addComponent<kits::FpsGrenadeThrower>();
  thrower->grenade = Ref<GameObject>(&grenadeTemplate);
  thrower->releaseDelay = 0.0f;
  // With no delay and no speed the grenade falls at the thrower's place, so the crate's distance
  // from the blast does not depend on a throw.
  thrower->throwSpeed = 0.0f;
  gun->grenadethrower = Ref<Transform>(&hand.transform());
  player.inventory->grenade = 2;

  // Two crates near where the grenade drops (one with two colliders), one far away.
  GameObject& near = box("Near", {0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f});
  GameObject& second = runtime.createObject("NearTop", &near.transform());
  second.transform().setLocalPosition({0, 0.6f, 0});
  // A second collider on a child of the crate. Damage to it climbs to the probe on the parent, so
  // the probe counts colliders and not objects.
  second.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  auto* nearProbe = near.addComponent<DamageProbe>();
  auto* farProbe = box("Far", {30, 0.5f, 0}, {1, 1, 1}).addComponent<DamageProbe>();

  script().hold("ThrowGrenade");
  // The button stays down throughout, so only the one-second gap holds the second throw back: one
  // is gone at 0.9 seconds, both at 1.4.
  seconds(0.9);
  EXPECT_EQ(player.inventory->grenade, 1);  // the second throw waits a full second
  seconds(0.5);
  EXPECT_EQ(player.inventory->grenade, 0);
  // Lets the second fuse and blast finish, and shows that holding on with none left does not take
  // the count below zero.
  seconds(1.5);
  script().release("ThrowGrenade");
  EXPECT_EQ(player.inventory->grenade, 0);

  // Each blast reached the near crate once per collider, the far one never.
  EXPECT_EQ(nearProbe->damage.size(), 4u);
  EXPECT_FLOAT_EQ(nearProbe->total(), 4 * 120.0f);
  EXPECT_EQ(nearProbe->grenadeFlags, (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(farProbe->damage.empty());
  EXPECT_FALSE(hand.activeSelf());
}

}  // namespace
}  // namespace bv::combat::testing
