#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/register_tactical_types.h"
#include "platform/kits/tactical_health.h"
#include "platform/kits/tactical_hit_box.h"

namespace bv::kits {
namespace {

// Writes what an agent's health tells its listeners.
class HealthSpy : public Behaviour, public HealthListener {
  BV_COMPONENT(HealthSpy, Behaviour)
 public:
  std::vector<std::string> heard;
  void onHealthChanged(Health& h) override { heard.push_back("health " + std::to_string(int(h.health))); }
  void onInvincibilityChanged(Health&, bool on) override {
    heard.push_back(on ? "invincible" : "vulnerable");
  }
  void onDied(Health&) override { heard.push_back("died"); }
};

class TacticalHealthTest : public ::testing::Test {
 protected:
  TacticalHealthTest() { registerTacticalTypes(); }

  // An agent root with a torso hit box (x1) and a head hit box (x2) below the torso.
  void buildAgent() {
    GameObject& root = runtime.createObject("Soldier");
    health = root.addComponent<Health>();
    spy = root.addComponent<HealthSpy>();
    torso = &runtime.createObject("Torso", &root.transform());
    torso->addComponent<HitBox>();
    head = &runtime.createObject("Head", &torso->transform());
    head->addComponent<HitBox>()->damageMultiplier = 2;
  }

  Runtime runtime;
  Health* health = nullptr;
  HealthSpy* spy = nullptr;
  GameObject* torso = nullptr;
  GameObject* head = nullptr;
};

TEST_F(TacticalHealthTest, DamageLowersHealthAndKillsOnceAtZeroThenRemovesTheBody) {
  buildAgent();
  health->bodyRemovalDelay = 1.0f;
  Ref<GameObject> body(&health->gameObject());
  body->sendMessageUpwards("Damage", 60.0f);
  body->sendMessageUpwards("Damage", 40.0f);  // exactly 0 kills
  body->sendMessageUpwards("Damage", 40.0f);  // dead: ignored
  EXPECT_EQ(spy->heard, (std::vector<std::string>{"health 40", "health 0", "died"}));
  EXPECT_TRUE(health->isDead());
  runtime.advance(0.9);
  EXPECT_TRUE(body);
  runtime.advance(0.2);
  EXPECT_FALSE(body);
}

TEST_F(TacticalHealthTest, ANegativeRemovalDelayKeepsTheBody) {
  buildAgent();
  health->bodyRemovalDelay = -1.0f;
  Ref<GameObject> body(&health->gameObject());
  health->Damage(500);
  runtime.advance(30);
  EXPECT_TRUE(body);
  EXPECT_TRUE(health->isDead());
}

TEST_F(TacticalHealthTest, InvincibleAgentsTakeNoDamageAndListenersHearOnlyChanges) {
  buildAgent();
  health->SetInvincible(true);
  health->SetInvincible(true);
  torso->sendMessageUpwards("Damage", 30.0f);
  health->SetInvincible(false);
  torso->sendMessageUpwards("Damage", 30.0f);
  EXPECT_EQ(spy->heard, (std::vector<std::string>{"invincible", "vulnerable", "health 70"}));
}

// The message goes up from the collider that was hit through every hit box above it to the
// agent; it counts once, with the multiplier of the hit box it started on.
TEST_F(TacticalHealthTest, AHitCountsOnceWithTheMultiplierOfTheHitBoxThatTookIt) {
  buildAgent();
  head->sendMessageUpwards("Damage", 10.0f);
  EXPECT_FLOAT_EQ(health->health, 80.0f);
  torso->sendMessageUpwards("Damage", 10.0f);
  EXPECT_FLOAT_EQ(health->health, 70.0f);
  // Same frame, same amount, straight on the agent's own collider: a separate hit.
  health->gameObject().sendMessageUpwards("Damage", 10.0f);
  EXPECT_FLOAT_EQ(health->health, 60.0f);
  // A hit box told alone (no message upwards) counts too; by the next frame nothing of it
  // is left that could swallow a hit on the agent.
  head->sendMessage("Damage", 5.0f);
  EXPECT_FLOAT_EQ(health->health, 50.0f);
  runtime.advanceFrames(1);
  health->gameObject().sendMessage("Damage", 5.0f);
  EXPECT_FLOAT_EQ(health->health, 45.0f);
}

TEST_F(TacticalHealthTest, AHitBoxOnTheAgentsOwnObjectAppliesItsMultiplierOnce) {
  GameObject& root = runtime.createObject("Turret");
  // Health listed after the hit box, then a second agent with the order reversed.
  root.addComponent<HitBox>()->damageMultiplier = 3;
  Health* turret = root.addComponent<Health>();
  root.sendMessageUpwards("Damage", 10.0f);
  EXPECT_FLOAT_EQ(turret->health, 70.0f);

  GameObject& other = runtime.createObject("Tower");
  Health* tower = other.addComponent<Health>();
  other.addComponent<HitBox>()->damageMultiplier = 3;
  GameObject& cap = runtime.createObject("Cap", &other.transform());
  cap.addComponent<HitBox>();
  other.sendMessageUpwards("Damage", 10.0f);
  cap.sendMessageUpwards("Damage", 10.0f);
  EXPECT_FLOAT_EQ(tower->health, 60.0f);
}

TEST_F(TacticalHealthTest, PlayerShotsIgnoreThePlayersTeamAndInvincibleAgents) {
  buildAgent();
  HitBox* box = head->getComponent<HitBox>();
  EXPECT_EQ(box->agent(), health);
  EXPECT_FALSE(box->ignoresPlayerShots());
  health->team = kPlayerTeam;
  EXPECT_TRUE(box->ignoresPlayerShots());
  health->team = 2;
  health->SetInvincible(true);
  EXPECT_TRUE(box->ignoresPlayerShots());

  GameObject& loose = runtime.createObject("Loose");
  HitBox* orphan = loose.addComponent<HitBox>();
  EXPECT_EQ(orphan->agent(), nullptr);
  EXPECT_FALSE(orphan->ignoresPlayerShots());
  loose.sendMessageUpwards("Damage", 10.0f);  // no agent: nothing happens
}

TEST_F(TacticalHealthTest, SceneDataSetsTheFields) {
  const char* scene = R"({"objects": [
    {"name": "Agent", "components": [{"type": "Health", "health": 40, "team": 0,
                                      "invincible": true, "bodyRemovalDelay": 3}],
     "children": [{"name": "Head", "components": [
        {"type": "HitBox", "health": "Agent", "damageMultiplier": 4}]}]}
  ]})";
  ASSERT_TRUE(runtime.loadSceneJson(Json::parse(scene), "agent.json"));
  Health* agent = runtime.find("Agent")->getComponent<Health>();
  EXPECT_FLOAT_EQ(agent->health, 40);
  EXPECT_TRUE(agent->invincible());
  EXPECT_TRUE(agent->onPlayerTeam());
  EXPECT_FLOAT_EQ(agent->bodyRemovalDelay, 3);
  HitBox* head = runtime.find("Agent/Head")->getComponent<HitBox>();
  EXPECT_EQ(head->health.get(), agent);
  EXPECT_FLOAT_EQ(head->damageMultiplier, 4);
}

}  // namespace
}  // namespace bv::kits
