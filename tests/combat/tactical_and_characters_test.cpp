/*
 * Tests how shots and melee strikes treat tactical agents, and how characters lose health, die and
 * disappear. The first fixture arms a player and gives its ray firer a blood effect, and a helper
 * puts an agent with a chosen team and tag in the line of fire. Effects show up as children of
 * what was hit, so child counts tell whether a mark was left. The character tests do without a
 * player and call the health, bullet and cloak components directly.
 */
#include <gtest/gtest.h>

#include "combat/bullet.h"
#include "combat/invincibility_cloak.h"
#include "combat/s3d_character_damage.h"
#include "combat_fixture.h"
#include "platform/kits/fps_melee_weapon.h"
#include "platform/kits/tactical_health.h"
#include "platform/kits/tactical_hit_box.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/mesh_renderer.h"

namespace bv::combat::testing {
namespace {

class TacticalHitsTest : public CombatTest {
 protected:
  void SetUp() override {
    ground();
    own(0);
    player = makePlayer({0, 0.1f, 0});
    gun = &addGun(player, "Gun");
    firer = gun->rayfirer->gameObject().getComponent<raycastfire>();
    firer->impactblood = Ref<GameObject>(&makeTemplate("Blood"));
    activate(player);
    seconds(0.7);
  }
  // A tactical agent 10 units ahead whose collider carries its hit box.
  kits::Health& agent(int team, const std::string& tag) {
    // The tag chooses how a hit is shown, while the team decides whether the agent is on the
    // player's side.
    GameObject& body = box("Agent", {0, 1.85f, 10}, {2, 2, 0.5f}, tag);
    auto* health = body.addComponent<kits::Health>();
    health->team = team;
    body.addComponent<kits::HitBox>();
    return *health;
  }
  void shoot() {
    // A press followed by one frame gives a single shot, so child counts can be compared exactly.
    script().press("Fire1");
    frames(1);
  }

  Player player;
  genericShooter* gun = nullptr;
  raycastfire* firer = nullptr;
};

TEST_F(TacticalHitsTest, ShotsOnThePlayersSideLeaveNoMark) {
  kits::Health& ally = agent(0, "HitBox");
  shoot();
  EXPECT_EQ(ally.gameObject().transform().childCount(), 0);

  // Removed at once, because the enemy takes the same place and the ally's collider would still
  // stop the shot.
  runtime.destroyImmediate(&ally.gameObject());
  kits::Health& enemy = agent(1, "HitBox");
  // Lets the previous shot's fire clip finish; until then the gun would not fire again.
  seconds(0.5);
  shoot();
  EXPECT_EQ(enemy.gameObject().transform().childCount(), 1);  // blood
  EXPECT_LT(enemy.health, 100.0f);
}

TEST_F(TacticalHitsTest, ALiveMachineGunShowsItsDamageInsteadOfAnImpact) {
  kits::Health& gunner = agent(1, "MachineGun");
  // Far more than one shot takes away, so the gunner is still alive when the damaged look is
  // checked.
  gunner.health = 500.0f;
  GameObject& broken = runtime.createObject("Broken", &gunner.transform());
  broken.setActive(false);
  auto* look = gunner.gameObject().addComponent<render::MeshRenderer>();
  shoot();
  // The hit turns on the inactive child and hides the object's own renderer.
  EXPECT_TRUE(broken.activeSelf());
  EXPECT_FALSE(look->enabled());
  // The single child is "Broken" itself; an impact would have made it two.
  EXPECT_EQ(gunner.gameObject().transform().childCount(), 1);  // no impact was added
}

TEST_F(TacticalHitsTest, TheMeleeButtonSwingsAndItsStrikeHitsWhatIsInReach) {
  GameObject& meleeFirer = runtime.createObject("MeleeFirer", &player.camera->transform());
  auto* strikeRay = meleeFirer.addComponent<raycastfire>();
  // The melee ray has a firer of its own with its own impact effect, apart from the gun's.
  strikeRay->impactmelee = Ref<GameObject>(&makeTemplate("Dent"));
  GameObject& blade = runtime.createObject("Blade", &player.camera->transform());
  blade.setActive(false);
  auto* swing = blade.addComponent<animation::Animation>();
  swing->playAutomatically = false;
  auto swingClip = clip("swing", 0.6f);
  animation::AnimationEvent strike;
  strike.time = 0.25f;
  // The hit comes from this event in the swing clip and not from the button, so it lands 0.25 s
  // into the swing.
  strike.function = "Strike";
  swingClip->events.push_back(strike);
  swing->clip = swingClip;
  blade.addComponent<kits::FpsMeleeWeapon>()->striker = Ref<GameObject>(&meleeFirer);
  gun->meleeweapon = Ref<Transform>(&blade.transform());

  GameObject& crate = box("Crate", {0, 1.85f, 1.5f}, {1, 1, 0.5f}, "Wood");
  auto* probe = crate.addComponent<DamageProbe>();
  script().hold("Melee");
  frames(2);
  // Held for only two frames, so a single swing is started.
  script().release("Melee");
  EXPECT_TRUE(blade.activeSelf());
  EXPECT_TRUE(gun->retract);
  // Past the strike at 0.25 s but before the clip ends at 0.6 s, so the blade is still out when
  // the hit is checked.
  seconds(0.3);
  EXPECT_EQ(probe->damage, std::vector<float>{50.0f});
  EXPECT_EQ(crate.transform().childCount(), 1);
  // The clip is over by now, so the blade must be hidden and the gun no longer retracted.
  seconds(0.5);
  EXPECT_FALSE(blade.activeSelf());
  EXPECT_FALSE(gun->retract);
}

class CharacterHealthTest : public CombatTest {};

TEST_F(CharacterHealthTest, ACharacterDiesWhenTheRemainderIsNotAboveZero) {
  GameObject& figure = runtime.createObject("Figure");
  auto* health = figure.addComponent<S3DCharacterDamage>();
  GameObject& marker = runtime.createObject("Marker");
  health->minimapItem = Ref<GameObject>(&marker);
  int died = 0;
  // Counts only events that carry the figure itself, so this checks the argument as well as the
  // number of calls.
  health->OnDie.addListener([&](const Value& v) { died += v.asObject().get() == &figure ? 1 : 0; });
  // 99 of the 100 starting hitpoints leave 1, and the figure lives.
  health->ApplyDamage(99.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 1.0f);
  // Exactly zero already counts as dead.
  health->ApplyDamage(1.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 0.0f);
  // Hitting the dead figure must not report a second death.
  health->ApplyDamage(50.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
  EXPECT_EQ(died, 1);
  EXPECT_FALSE(marker.activeSelf());
  // The body is removed about 5 s after death: still there at 4.9 s, gone by 5.1 s.
  seconds(4.9);
  EXPECT_NE(runtime.find("Figure"), nullptr);
  seconds(0.2);
  EXPECT_EQ(runtime.find("Figure"), nullptr);
}

TEST_F(CharacterHealthTest, ABulletThatStrikesAHeadDamagesItsCharacterAndTakesItOutOfPlay) {
  GameObject& figure = runtime.createObject("Figure");
  auto* health = figure.addComponent<S3DCharacterDamage>();
  figure.addComponent<CapsuleCollider>();
  GameObject& head = runtime.createObject("Head", &figure.transform());
  head.setTag("Head");
  // A layer other than 0, so that the reset to layer 0 after the hit can be seen.
  head.setLayer(10);
  head.addComponent<CapsuleCollider>();

  GameObject& shot = runtime.createObject("Bullet");
  auto* bullet = shot.addComponent<Bullet>();
  GameObject& splatter = runtime.createObject("Splatter", &shot.transform());
  splatter.setActive(false);
  bullet->BloodSplatter = Ref<GameObject>(&splatter);
  bullet->targetEnemy = Ref<GameObject>(&head);
  bullet->damageAmt = 60.0f;
  frames(1);
  // The bullet touched the head and is removed before its hit ran: removal runs it.
  bullet->target = Ref<Collider>(head.getComponent<CapsuleCollider>());
  // The removal is carried out during the next frame, and the pending hit is applied then.
  runtime.destroy(&shot);
  frames(1);
  EXPECT_TRUE(health->hitHeadShot);
  // The head hit takes the plain 60 from 100, with no extra for the head.
  EXPECT_FLOAT_EQ(health->hitPoints, 40.0f);
  EXPECT_EQ(head.layer(), 0);
  // Both colliders go off although 40 hitpoints are left, so further shots pass through the
  // figure.
  EXPECT_FALSE(head.getComponent<CapsuleCollider>()->enabled());
  EXPECT_FALSE(figure.getComponent<CapsuleCollider>()->enabled());
}

TEST_F(CharacterHealthTest, TheCloakFollowsInvincibilityAndBlinksBeforeTheBodyGoes) {
  GameObject& agentObject = runtime.createObject("Agent");
  auto* health = agentObject.addComponent<kits::Health>();
  health->bodyRemovalDelay = 3.0f;
  GameObject& look = runtime.createObject("Look", &agentObject.transform());
  auto* renderer = look.addComponent<render::MeshRenderer>();
  auto normal = std::make_shared<render::Material>();
  auto shining = std::make_shared<render::Material>();
  auto* cloak = agentObject.addComponent<InvincibilityCloak>();
  cloak->targetRenderer = Ref<render::Renderer>(renderer);
  cloak->normalMaterial = normal;
  cloak->invincibilityMaterial = shining;
  // The cloak was enabled when it was added, before its fields were filled. Switching it off and
  // on runs its enabling step again with the materials in place.
  cloak->setEnabled(false);
  cloak->setEnabled(true);
  EXPECT_EQ(renderer->sharedMaterial(0), normal);
  // The material is checked without advancing a frame, so the cloak must react to the change
  // itself and not poll for it.
  health->SetInvincible(true);
  EXPECT_EQ(renderer->sharedMaterial(0), shining);
  health->SetInvincible(false);
  EXPECT_EQ(renderer->sharedMaterial(0), normal);

  health->Damage(500.0f);
  // With a removal delay of 3 s, blinking begins at 3 - 1.15 = 1.85 s, so the body is still
  // steadily visible at 1.8 s.
  seconds(1.8);
  EXPECT_TRUE(look.activeSelf());  // blinking starts 1.15 s before the removal
  int toggles = 0;
  bool last = look.activeSelf();
  for (int i = 0; i < 60; ++i) {
    frames(1);
    // Counts changes of visibility instead of testing fixed moments, so the exact blink rhythm may
    // vary.
    if (look.activeSelf() != last) ++toggles;
    last = look.activeSelf();
  }
  EXPECT_GE(toggles, 10);
}

}  // namespace
}  // namespace bv::combat::testing
