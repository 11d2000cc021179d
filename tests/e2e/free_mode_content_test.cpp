// The shipped free-mode content: every call mission of the city can be completed by doing what
// its objectives ask (walking into coins, gates and pick-ups, killing its enemies, reaching
// the getaway car), and the call system offers each template once in six calls.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/game_setup.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_agent.h"
#include "level/check_distance.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "level/links/ai_car_driver.h"
#include "level/next_misson.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"

namespace bv {
namespace {

// Runs the shipped gameplay scene headlessly with the game state set to mode 4, level 1. The tests
// act as a player would, moving the body, clicking panels by scene path and feeding stick input,
// then let game time pass and read the outcome from the scene objects and GameManager. Nothing
// moves on between calls: game time passes only where a test or helper advances it.
class FreeModeContentTest : public ::testing::Test {
 protected:
  // Also called by hand to restart within a test: the assignment to runtime_ builds the new
  // Runtime first and then destroys the old one, so pointers and references taken from the earlier
  // scene are dead afterwards.
  void SetUp() override {
    app::registerAllTypes();
    RuntimeOptions options;
    options.dataRoot = BV_DATA_ROOT;
    runtime_ = std::make_unique<Runtime>(options);
    GameManager& game = GameManager::Instance(*runtime_);
    // The mode and level are chosen before the load, because the scene comes up for whatever
    // GameManager holds at that moment.
    game.SessionStatus = 1;
    game.currentMode = 4;
    game.CurrentLevel = 1;
    ASSERT_TRUE(runtime_->loadSceneNow(2));
    runtime_->advance(0.5);
  }

  Runtime& runtime() { return *runtime_; }
  // A path that matches nothing gives false just as a hidden object does, so a false result does
  // not prove that the object exists.
  bool shown(const char* path) {
    GameObject* o = runtime().findIncludingInactive(path);
    return o && o->activeInHierarchy();
  }
  void click(const char* path) { ASSERT_TRUE(runtime().service<ui::EventSystem>().click(path)) << path; }
  // The condition is tested before each 0.1 s step and once more after the last, so a change in
  // the final step still counts. Time that the condition itself advances is not counted against
  // the limit.
  bool advanceUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      runtime().advance(0.1);
    }
    return done();
  }
  // Looked up afresh on each call, so it follows the current scene after a reload.
  Transform& body() { return *LevelManager::Instance(runtime())->PlayerMain->transform().getChild(0); }

  // One pass over the running mission's visible objectives: each is done at once.
  void doVisibleObjectives(GameObject& mission) {
    // The objects are gathered before any is acted on, since completing one objective may hide or
    // destroy others; the references are checked again when their turn comes.
    std::vector<Ref<GameObject>> objects;
    std::function<void(Transform&)> collect = [&](Transform& t) {
      // A hidden branch is skipped whole, so objectives that the mission reveals later are left
      // for a later pass.
      if (!t.gameObject().activeInHierarchy()) return;
      objects.emplace_back(&t.gameObject());
      for (int i = 0; i < t.childCount(); ++i) collect(*t.getChild(i));
    };
    collect(mission.transform());
    for (const Ref<GameObject>& ref : objects) {
      GameObject* o = ref.get();
      if (!o || !o->activeInHierarchy()) continue;
      if (o->getComponent<NextMisson>() || o->getComponent<CheckDistance>()) {
        // Reaching the spot is the objective here, so the player is put on it and given 0.3 s for
        // the mission to notice.
        body().setPosition(o->transform().position());
        runtime().advance(0.3);
      } else if (auto* gunman = o->getComponent<EnemyAi>(); gunman && !gunman->isDie) {
        gunman->Damage(1000.0f);
      } else if (auto* creature = o->getComponent<EnemyAIAgent>(); creature && !creature->IsDead) {
        creature->TakeDamage(o->transform().position());
      }
    }
  }

  std::unique_ptr<Runtime> runtime_;
};

// Free mode starts in the city, walls at the edge of the ground stop a walking player, and a
// player who falls or walks into the river loses the level ("fell").
TEST_F(FreeModeContentTest, ThePlayerStartsInTheCityAndCannotWalkOffTheWorld) {
  EXPECT_NEAR(body().position().x, 143.0f, 0.5f);
  EXPECT_NEAR(body().position().z, 143.0f, 0.5f);

  body().setPosition({3.0f, 0.2f, 120.0f});
  runtime().advance(0.2);
  auto* walker = body().gameObject().getComponent<CharacterController>();
  ASSERT_NE(walker, nullptr);
  // Sixty moves of 0.5 m would carry the player 30 m west, from x = 3 to x = -27, if nothing stood
  // in the way.
  for (int step = 0; step < 60; ++step) walker->move({-0.5f, 0.0f, 0.0f});
  EXPECT_GT(body().position().x, -0.1f);  // held by the west wall
  runtime().advance(1.0);
  EXPECT_FALSE(GameManager::Instance(runtime()).isLoose());
}

TEST_F(FreeModeContentTest, FallingOrWaterEndsTheLevelAsAFailure) {
  for (Vector3 where : {Vector3{178.0f, -1.0f, 255.0f}, Vector3{60.0f, -30.0f, 60.0f}}) {
    SCOPED_TRACE(where.y);
    // Each position needs a fresh level, because the first one has already ended in a loss.
    SetUp();
    body().setPosition(where);  // in the river; below the ground
    ASSERT_TRUE(advanceUntil([&] { return shown("Panels/LevelFailed"); }, 4.0));
    EXPECT_EQ(GameManager::Instance(runtime()).lossCause, GameManager::kFell);
  }
}

TEST_F(FreeModeContentTest, EveryCallMissionCanBeCompletedAndEachTemplateIsOfferedOnce) {
  ASSERT_TRUE(shown("Panels/Instructions/Continue2"));
  click("Panels/Instructions/Continue2");
  std::set<std::string> completed;
  GameManager& game = GameManager::Instance(runtime());
  for (int call = 0; call < 6; ++call) {
    ASSERT_TRUE(advanceUntil([&] { return shown("Panels/CallUI"); }, 15.0)) << "call " << call;
    click("Panels/CallUI/Accept");
    runtime().advance(0.1);
    LevelsScript* script = runtime().findObjectOfType<LevelsScript>();
    ASSERT_NE(script, nullptr);
    const std::string name = script->gameObject().name();
    // The mission object may be gone once it completes, so it is held by a checked reference and
    // its name is copied for the later messages.
    Ref<GameObject> mission(&script->gameObject());
    const int countAtStart = game.FreeModeCount;
    EXPECT_FALSE(shown("Levels/FreeModeCity/Markers"));
    EXPECT_TRUE(shown("Levels/FreeModeCity/Traffic"));
    ASSERT_TRUE(advanceUntil(
        [&] {
          // Checked before the objectives, so none are acted on once the mission has reported its
          // completion.
          if (shown("Panels/FreeModePopUp")) return true;
          if (GameObject* live = mission.get()) doVisibleObjectives(*live);
          return false;
        },
        60.0))
        << name << " did not complete";
    EXPECT_EQ(game.FreeModeCount, countAtStart + 1) << name;
    // The insert fails on a repeated name; six successful inserts over six calls mean six
    // different templates.
    EXPECT_TRUE(completed.insert(name).second) << name << " offered twice";
    EXPECT_TRUE(shown("Levels/FreeModeCity/Markers"));
    // Completing a call mission must leave the city level running, or no further call could come.
    EXPECT_FALSE(LevelManager::Instance(runtime())->isComplete) << name << " ended the free-mode level";
    click("Panels/FreeModePopUp/Continue");
  }
  EXPECT_EQ(completed.size(), 6u);
  for (const LogLine& line : runtime().log().captured()) {
    // Analytics stays off without the start-up scene's consent step.
    if (line.level == LogLevel::Error) {
      EXPECT_EQ(line.text, "Fire Base Not Ok To Use");
    }
  }
}

TEST_F(FreeModeContentTest, AParkedCityCarIsTakenDrivenAndLeftWhereItStops) {
  click("Panels/Instructions/Continue2");
  GameObject* car = runtime().findIncludingInactive("Levels/FreeModeCity/Traffic/Parked0");
  ASSERT_NE(car, nullptr);
  const Vector3 parked = car->transform().position();
  EXPECT_FALSE(shown("HUD/Weapons/CarIn"));
  // Standing 2.5 m beside the car should bring up the button that was hidden at the start
  // position.
  body().setPosition(parked + Vector3{2.5f, 0.5f, 0.0f});
  ASSERT_TRUE(advanceUntil([&] { return shown("HUD/Weapons/CarIn"); }, 1.0)) << "the car is in reach";
  click("HUD/Weapons/CarIn");
  ASSERT_TRUE(advanceUntil([&] { return shown("HUD/Weapons/CarOut"); }, 2.0));
  EXPECT_TRUE(shown("Vehicles/CityCar/Sticks/Stick"));
  EXPECT_EQ(LevelManager::Instance(runtime())->PlayerMain->transform().parent(), &car->transform());
  // The throttle drives it; the car is the player's now, no AI's.
  runtime().service<input::Input>().scripted().setAxis("Vertical", 1.0f);
  runtime().advance(3.0);
  // The throttle is released and the car given 2 s before the distance is measured and the player
  // gets out.
  runtime().service<input::Input>().scripted().setAxis("Vertical", 0.0f);
  runtime().advance(2.0);
  EXPECT_GT(Vector3::distance(car->transform().position(), parked), 8.0f);
  EXPECT_EQ(car->getComponentInChildren<AiCarDriver>(true), nullptr);
  click("HUD/Weapons/CarOut");
  ASSERT_TRUE(advanceUntil([&] { return shown("PlayerRoot/PlayerMain/Body"); }, 3.0));
  runtime().advance(1.0);
  // The bound leaves 2 m of slack over the exit distance.
  EXPECT_LT(Vector3::distance(body().position(), car->transform().position()), 7.0f);  // 5 m to its right
  // A kinematic body is not moved by forces or collisions, so the car stays where it was left.
  EXPECT_TRUE(car->getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(shown("HUD/Weapons/GetIn")) << "free mode has no level's vehicle to call";
}

}  // namespace
}  // namespace bv
