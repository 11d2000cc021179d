// An enemy's shot as the player meets it: the flash at the gun and a streak along the shot
// every time, and the crack of a near miss only when it passes close without hitting.
#include <gtest/gtest.h>

#include "combat/enemy_fire_feedback.h"
#include "combat_fixture.h"

namespace bv::combat::testing {
namespace {

class EnemyFireFeedbackTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    player = makePlayer({0, 0, 0});
    activate(player);
    EnemyFireFeedback& feedback = runtime.service<EnemyFireFeedback>();
    feedback.shotEffect = Ref<GameObject>(&makeTemplate("Flash"));
    GameObject& tracer = makeTemplate("Streak");
    tracer.addComponent<render::LineRenderer>();
    feedback.tracer = Ref<GameObject>(&tracer);
    feedback.nearMiss = Ref<GameObject>(&makeTemplate("Crack"));
  }
  GameObject* live(const char* name) {
    for (GameObject* o : runtime.objectsInScenes()) {
      if (o->name().rfind(name, 0) == 0) return o;
    }
    return nullptr;
  }
  Player player;
};

TEST_F(EnemyFireFeedbackTest, AShotShowsItsFlashAndStreakAndCracksOnlyWhenItPassesClose) {
  const Vector3 gun{0, 1.4f, 20};
  struct Case {
    const char* what;
    Vector3 to;
    bool hitsPlayer;
    bool cracks;
  };
  // The player's eyes are at (0, 1.75, 0).
  const Case cases[] = {
      {"passes a metre to the side", {2, 2.1f, -20}, false, true},
      {"passes five metres off", {5, 1.75f, -20}, false, false},
      {"hits the player", {0, 1.3f, 0}, true, false},
      {"stops in a wall short of the player", {0, 1.6f, 10}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyFireFeedback::shot(runtime, gun, c.to, c.hitsPlayer ? player.body : nullptr);
    GameObject* flash = live("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(Vector3::distance(flash->transform().position(), gun), 0.0f, 1e-4f);
    GameObject* streak = live("Streak");
    ASSERT_NE(streak, nullptr);
    auto* line = streak->getComponent<render::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(Vector3::distance(line->getPosition(0), gun), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::distance(line->getPosition(1), c.to), 0.0f, 1e-4f);
    GameObject* crack = live("Crack");
    EXPECT_EQ(crack != nullptr, c.cracks);
    // Heard where the shot passed the player's head, beside it.
    if (crack) {
      EXPECT_NEAR(crack->transform().position().x, 1.0f, 0.05f);
    }
    seconds(1.0);  // every effect has gone
    EXPECT_EQ(live("Flash"), nullptr);
    EXPECT_EQ(live("Streak"), nullptr);
    EXPECT_EQ(live("Crack"), nullptr);
  }
}

}  // namespace
}  // namespace bv::combat::testing
