/*
 * Fires a hand-built gun down the z axis at boxes and creatures and checks what each ray did:
 * damage, head or body score, tracer, crosshair pulse and surface impact. A test calls build
 * first, because the aiming, tracer and impact helpers work on the gun and the raycastfire it
 * stores. Targets are then placed about 10 units ahead, and each shot is one press followed by one
 * frame, so most results can be read at once. Shots that follow each other need a pause for the
 * fire clip to end.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/kits/tactical_health.h"

namespace bv::combat::testing {
namespace {

class HitResolutionTest : public CombatTest {
 protected:
  // Everything the gun and inventory refer to is attached before activate, and the 0.7 seconds
  // after it let the gun come up ready to fire. The raycastfire is looked up on the object that
  // the gun's rayfirer points to, so tilting that object turns the rays.
  void build(GunSpec spec = {}) {
    ground();
    own(0);
    player = makePlayer({0, 0.1f, 0});
    gun = &addGun(player, "Gun", spec);
    firer = gun->rayfirer->gameObject().getComponent<raycastfire>();
    GameObject& aim = runtime.createObject("AIM");
    player.inventory->AIM = Ref<GameObject>(&aim);
    activate(player);
    seconds(0.7);
  }
  // Tilts the shot down by `degrees` (0 hits a head 10 units ahead, 6 its body).
  void aimDown(float degrees) { gun->rayfirer->setLocalEulerAngles({degrees, 0, 0}); }
  void shoot() {
    script().press("Fire1");
    frames(1);
  }
  // Counts live tracers only; the template does not show up here, as five projectiles give exactly
  // five lines.
  int tracers() { return static_cast<int>(runtime.findObjectsOfType<render::LineRenderer>().size()); }

  // Needs build to have run, since it hangs the template on firer.
  GameObject& tracerTemplate() {
    GameObject& t = makeTemplate("Tracer");
    t.addComponent<render::LineRenderer>();
    firer->tracer = Ref<GameObject>(&t);
    return t;
  }

  Player player;
  genericShooter* gun = nullptr;
  raycastfire* firer = nullptr;
};

TEST_F(HitResolutionTest, HeadAndBodyShotsAreToldApart) {
  build();
  levelManager(3);
  // The local reference hides the helper of the same name, so the call needs this->.
  EnemyAIAgent& creature = this->creature("Creature", {0, 0, 10});
  shoot();
  EXPECT_EQ(creature.headScores, 1);
  EXPECT_EQ(creature.bodyScores, 0);
  ASSERT_EQ(creature.hits.size(), 1u);
  EXPECT_NEAR(creature.hits[0].y, 1.85f, 0.3f);
  // The sound is scheduled by name and has not played yet, so the pending call is what can be
  // checked.
  EXPECT_TRUE(firer->isInvoking("HeadShotSound"));
  EXPECT_FLOAT_EQ(creature.damageTaken, 50.0f);  // "Damage" went up from the head to the agent

  seconds(0.6);
  // Over 10 units, 6 degrees lowers the line by about 10 * tan(6) = 1.05, from the head at roughly
  // 1.85 to the body at roughly 0.8.
  aimDown(6.0f);
  frames(1);
  shoot();
  EXPECT_EQ(creature.headScores, 1);
  EXPECT_EQ(creature.bodyScores, 1);
  EXPECT_EQ(creature.hits.size(), 2u);
  EXPECT_TRUE(firer->isInvoking("BodyShotSound"));
}

TEST_F(HitResolutionTest, TheLastObjectiveHandsOverOncePerShotAndScoresAfterTheFlight) {
  GunSpec shotgun;
  shotgun.projectiles = 5;
  build(shotgun);
  levelManager(1);
  EnemyAIAgent& creature = this->creature("Creature", {0, 0, 10});
  shoot();
  EXPECT_EQ(creature.hits.size(), 1u);  // one hand-over to the bullet camera
  EXPECT_FLOAT_EQ(creature.damageTaken, 5 * 50.0f);  // every projectile still damages
  EXPECT_EQ(creature.headScores, 0);
  // The score must still be missing after 6.8 seconds and be there after 7.2, which brackets the
  // delay without naming it.
  seconds(6.8);
  EXPECT_EQ(creature.headScores, 0);
  seconds(0.4);
  EXPECT_EQ(creature.headScores, 1);
}

TEST_F(HitResolutionTest, TheLateScoreSkipsACreatureRemovedDuringTheFlight) {
  build();
  levelManager(1);
  EnemyAIAgent& creature = this->creature("Creature", {0, 0, 10});
  shoot();
  runtime.destroy(&creature.gameObject());
  // Taken after the shot, so only errors logged during the flight count. The 7.5 seconds below run
  // past the moment when the late score is due.
  size_t errors = runtime.log().errorCount();
  seconds(7.5);
  EXPECT_EQ(runtime.log().errorCount(), errors);
}

TEST_F(HitResolutionTest, EveryProjectileDrawsItsTracerAlongTheSameLineAndTracersExpire) {
  GunSpec shotgun;
  shotgun.projectiles = 5;
  build(shotgun);
  tracerTemplate();
  DamageProbe& target = wall();
  frames(1);
  shoot();
  EXPECT_EQ(target.damage.size(), 5u);
  auto lines = runtime.findObjectsOfType<render::LineRenderer>();
  ASSERT_EQ(lines.size(), 5u);
  for (auto* line : lines) EXPECT_EQ(line->positions(), lines[0]->positions());
  // The second point is the end of the line, on the near face of the wall.
  EXPECT_NEAR(lines[0]->positions()[1].z, 9.75f, 0.05f);
  seconds(0.3);
  EXPECT_EQ(tracers(), 0);
}

TEST_F(HitResolutionTest, AMissDrawsNothingButThePulseOfTheCrosshair) {
  build();
  tracerTemplate();
  aimDown(-60.0f);  // at the sky
  frames(1);
  shoot();
  EXPECT_EQ(tracers(), 0);
  frames(2);
  // The pulse starts on firing, hit or miss, and has to settle back to exactly 1.
  EXPECT_GT(player.inventory->AIM->transform().localScale().x, 1.0f);
  seconds(0.5);
  EXPECT_FLOAT_EQ(player.inventory->AIM->transform().localScale().x, 1.0f);
}

TEST_F(HitResolutionTest, ImpactsFollowTheSurfaceTagStickToItAndExpire) {
  build();
  struct Case {
    const char* tag;
    const char* impact;  // the template placed; null: no impact effect
  };
  const Case cases[] = {
      {"Wood", "impact_wood"},         {"water", "impact_water"},   {"concrete", "impact_concrete"},
      {"nodecal", "impact_nodecal"},   {"metal", "impact_metal"},   {"glass", "impact_glass"},
      {"Untagged", "impact_normal"},   {"HitBox", "impact_blood"},  {"MachineGun", nullptr},
      // Surfaces without a surface tag show the plain puff rather than nothing.
      {"Road", "impact_normal"},       {"Ground", "impact_normal"},
  };
  // Pairs each impact field with its template name through a pointer to member, so one loop can
  // fill them all.
  const std::pair<Ref<GameObject> raycastfire::*, const char*> templates[] = {
      {&raycastfire::impactwood, "impact_wood"},       {&raycastfire::impactwater, "impact_water"},
      {&raycastfire::impactconcrete, "impact_concrete"}, {&raycastfire::impactnodecal, "impact_nodecal"},
      {&raycastfire::impactmetal, "impact_metal"},     {&raycastfire::impactglass, "impact_glass"},
      {&raycastfire::impactnormal, "impact_normal"},   {&raycastfire::impactblood, "impact_blood"},
  };
  for (const auto& [field, name] : templates) firer->*field = Ref<GameObject>(&makeTemplate(name));
  firer->impactLifetime = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    GameObject& w = box(std::string("Wall_") + c.tag, {0, 1.85f, 10}, {10, 10, 0.5f}, c.tag);
    frames(1);
    shoot();
    // An impact is parented to the surface it lands on, so a fresh wall without children means
    // that no effect was placed.
    Transform* impact = w.transform().childCount() > 0 ? w.transform().getChild(0) : nullptr;
    if (c.impact) {
      ASSERT_NE(impact, nullptr);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test that allows for a suffix on the copy's name.
      EXPECT_EQ(impact->gameObject().name().rfind(c.impact, 0), 0u);
      // The wall is centred at 10 and 0.5 deep, so its near face lies at 10 - 0.25 = 9.75.
      EXPECT_NEAR(impact->position().z, 9.75f, 0.05f);
      EXPECT_NEAR(Vector3::dot(impact->up(), Vector3::back()), 1.0f, 1e-3f);  // up along the normal
    } else {
      EXPECT_EQ(impact, nullptr);
    }
    // The fire clip has to end before the next press counts; the wall then goes at once, because
    // the next one stands in the same place.
    seconds(0.3);
    runtime.destroyImmediate(&w);
  }
}

// Creatures and people bleed whatever their tag: the creature's "Flesh" (its routine runs as
// well), and an untagged person who can be hurt.
TEST_F(HitResolutionTest, CreaturesAndPeopleShowBlood) {
  build();
  firer->impactblood = Ref<GameObject>(&makeTemplate("impact_blood"));
  // With both templates set, a plain puff on the untagged person would show as a missing blood
  // impact instead of passing unnoticed.
  firer->impactnormal = Ref<GameObject>(&makeTemplate("impact_normal"));
  levelManager(3);
  EnemyAIAgent& creature = this->creature("Creature", {0, 0, 10});
  shoot();
  EXPECT_EQ(creature.headScores, 1);
  auto bloodOn = [](GameObject& o) {
    for (int i = 0; i < o.transform().childCount(); ++i) {
      if (o.transform().getChild(i)->gameObject().name().rfind("impact_blood", 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(bloodOn(creature.transform().getChild(0)->gameObject()));  // the head was hit
  // Clears the line of fire for the person, who stands at the same distance.
  runtime.destroyImmediate(&creature.gameObject());

  GameObject& person = box("Person", {0, 1.85f, 10}, {1, 3, 0.5f});
  person.addComponent<kits::Health>()->health = 30.0f;
  frames(1);
  seconds(0.6);
  shoot();
  EXPECT_TRUE(bloodOn(person));
}

TEST_F(HitResolutionTest, ImpactsAreRemovedAfterTheirLifetime) {
  build();
  firer->impactconcrete = Ref<GameObject>(&makeTemplate("impact_concrete"));
  firer->impactLifetime = 2.0f;
  GameObject& w = box("Wall", {0, 1.85f, 10}, {10, 10, 0.5f}, "concrete");
  frames(1);
  for (int i = 0; i < 3; ++i) {
    shoot();
    seconds(0.3);
  }
  // The oldest impact is now about 0.9 seconds old, within its 2 seconds. After the next wait even
  // the newest is about 2.3 seconds old, so all three must be gone.
  EXPECT_EQ(w.transform().childCount(), 3);
  seconds(2.0);
  EXPECT_EQ(w.transform().childCount(), 0);
}

}  // namespace
}  // namespace bv::combat::testing
