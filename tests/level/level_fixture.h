/*
 * Builds a playable level in code, so that a test can start it, press its buttons and read the
 * result from settings, log and analytics. levelDataRoot registers the component types and writes
 * the build list before the runtime exists. The LevelTest constructor then sets up services and
 * ads, and load() writes the gameplay scene and enters it. A test must call load() before level(),
 * while settings and game() can be prepared earlier. The runtime lives for one test, so settings,
 * recorded events and log lines add up across several load() calls in it.
 */
#pragma once
// A gameplay scene for the level tests: the controller with its HUD, panels, sounds, the
// player and two levels (the second one timed), written to a scratch data folder as build
// index 2 so that leaving the level really loads scenes. The ads run on the simulated SDK
// with no latency; analytics are recorded and switched on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/register_level_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/runtime.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/register_render_types.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "platform/services/analytics.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/ui_types.h"
#include "services/admob_mediation_manager.h"
#include "services/custom_analytics.h"
#include "services/game_services.h"
#include "services/startup_fixture.h"

namespace bv::test {

// Components refer to objects by path from the root, such as "HUD/Timer/Bar", so renaming or
// moving an object means changing its paths here and in the tests. The "Level" object has to stay
// the last root, because load() finds the controller through the end of the list. Its "modes" list
// is empty here and is filled by load().
inline const char* kGameplayScene = R"({"objects": [
 {"name": "HUD", "children": [
   {"name": "Controls", "components": [{"type": "CanvasGroup"}]},
   {"name": "Weapons", "components": [{"type": "CanvasGroup"}]},
   {"name": "FreeModeHud", "active": false, "components": [{"type": "CanvasGroup"}]},
   {"name": "LevelNo", "components": [{"type": "Text"}]},
   {"name": "Light"},
   {"name": "Timer", "active": false, "children": [
     {"name": "Bar", "components": [{"type": "Image"}]}]}]},
 {"name": "Panels", "children": [
   {"name": "LevelComplete", "active": false, "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
   {"name": "LevelFailed", "active": false, "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
   {"name": "Pause", "active": false, "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
   {"name": "Loading", "active": false},
   {"name": "Victory", "active": false},
   {"name": "Reward", "active": false, "components": [{"type": "RewardLevelComplete", "timerText": "Panels/Reward/Timer"}],
    "children": [{"name": "Timer", "components": [{"type": "Text"}]}]},
   {"name": "FreeModePopUp", "active": false},
   {"name": "Instructions", "active": false, "children": [
     {"name": "Text", "components": [{"type": "Text"}]},
     {"name": "TitleBar", "children": [{"name": "Title", "components": [{"type": "Text"}]}]},
     {"name": "Skip"}, {"name": "Continue1"}, {"name": "Continue2"}]}]},
 {"name": "Sfx", "children": [
   {"name": "FX", "components": [{"type": "AudioSource", "playOnAwake": false}]},
   {"name": "CountDown", "active": false}]},
 {"name": "Music", "components": [{"type": "AudioSource", "loop": true,
   "clip": {"type": "AudioClip", "name": "music", "length": 60}}]},
 {"name": "BlackScreen"},
 {"name": "Markers"},
 {"name": "PlayerRoot", "children": [{"name": "PlayerMain", "children": [{"name": "Body"}]}]},
 {"name": "Levels", "children": [
   {"name": "L1", "active": false, "children": [{"name": "Spawn", "position": [10, 0, 5], "rotation": [0, 90, 0]}]},
   {"name": "L2", "active": false, "children": [{"name": "Spawn", "position": [-4, 0, 2]}]}]},
 {"name": "Level", "components": [{"type": "LevelManager",
   "Game_Elements": {"LevelComplete": "Panels/LevelComplete", "LevelFailed": "Panels/LevelFailed",
     "FreeModeMissionCompletePopUp": "Panels/FreeModePopUp", "Instruction_Canves": "Panels/Instructions",
     "LoadingScreen": "Panels/Loading", "Timer": "HUD/Timer", "Timer_Bar": "HUD/Timer/Bar",
     "Instruction_Text": "Panels/Instructions/Text", "Instruction_Name_Text": "Panels/Instructions/TitleBar/Title",
     "skipBtn": "Panels/Instructions/Skip"},
   "SFX_Elements": {"FXAudioSource": "Sfx/FX", "CoundDownSFX": "Sfx/CountDown",
     "LevelCompleteSFX": {"type": "AudioClip", "name": "complete", "length": 1},
     "LevelFailedSFX": {"type": "AudioClip", "name": "failed", "length": 1}},
   "Canvas": ["HUD/Controls", "HUD/Weapons", "HUD/FreeModeHud"],
   "blackScreen": "BlackScreen", "Victory": "Panels/Victory", "rewardedVideoPanel": "Panels/Reward",
   "LevelNotext": "HUD/LevelNo", "pauseCoins": "Panels/Pause/Coins",
   "failCoins": "Panels/LevelFailed/Coins", "winCoins": "Panels/LevelComplete/Coins",
   "lightBtn": "HUD/Light", "PlayerMain": "PlayerRoot/PlayerMain", "FreeMode": "Markers",
   "continuebtn1": "Panels/Instructions/Continue1", "continuebtn2": "Panels/Instructions/Continue2",
   "modes": []}]}
]})";

// The levels every mode of the test scene plays: level 1 with two objectives, level 2 timed.
inline Json testLevels() {
  // Just two levels exist in the data, though some tests set CurrentLevel far higher, up to 200,
  // to check progress and navigation. Tests that look at level content use 1 or 2.
  return Json::parse(R"([
    {"LevelObject": "Levels/L1", "SpawnPoint": "Levels/L1/Spawn", "Objective": 2},
    {"LevelObject": "Levels/L2", "SpawnPoint": "Levels/L2/Spawn", "Objective": 1,
     "isTimeBased": true, "LevelTime": 30}])");
}

// Registration comes first because scene files name components by type. The gameplay file is
// listed in the build but not written here; load() must write it before index 2 is opened.
inline RuntimeOptions levelDataRoot(const ScratchDir& dir) {
  ui::registerUiTypes();
  audio::registerAudioTypes();
  render::registerRenderTypes();
  physics::registerPhysicsTypes();
  level::registerLevelTypes();
  // The position in this list is the build index: 0 startup, 1 menus, 2 gameplay. The tests
  // compare sceneIndex() with 1 and 2, so the order matters.
  dir.write("build.json",
            R"({"scenes": ["scenes/startup.json", "scenes/menus.json", "scenes/gameplay.json"]})");
  dir.write("scenes/startup.json", R"({"objects": []})");
  dir.write("scenes/menus.json", R"({"objects": [{"name": "Menus"}]})");
  RuntimeOptions options;
  options.dataRoot = dir.path();
  return options;
}

// Constructed before the runtime that reads it.
struct LevelScratch {
  ScratchDir dir_;
};

// LevelScratch is a base and not a member because bases are built before members: dir_ must exist
// when the initializer of runtime_ passes it to levelDataRoot. In the same way it is destroyed
// after the runtime.
class LevelTest : private LevelScratch, public ::testing::Test {
 protected:
  using SceneEdit = std::function<void(Json& scene, Json& manager)>;

  LevelTest() : runtime_(std::make_unique<Runtime>(levelDataRoot(dir_))) {
    GameServices& services = runtime().service<GameServices>();
    ads::SimulatedAdsConfig config;
    config.initDelaySeconds = 0.0;
    config.loadLatencySeconds = 0.0;
    sdk = &services.useSimulatedAds(config);
    auto recorder = std::make_unique<services::RecordingAnalytics>();
    // The plain pointer is taken before the move, since recorder is null afterwards. It stays
    // usable while the services keep this recorder.
    analytics = recorder.get();
    services.setAnalytics(std::move(recorder));
    CustomAnalytics::setFireBaseOkToUse(runtime());

    GameObject& object = runtime().createObject("AdsManager");
    auto* ads = object.addComponent<AdmobMediationManager>();
    ads->BannerID = {"banner-0"};
    ads->BigBannerID = {"big-0"};
    // interstitialsShown() searches the log for this exact id, so the two strings must change
    // together.
    ads->InterestitialID = {"inter-0"};
    ads->RewardedID = {"video-0"};
    ads->RewardedInterstatialID = {"rewinter-0"};
    ads->AppOpenID = {"open-0"};
    ads->AdaptiveBannerIds = {"adaptive-0"};
    for (const char* name : {"LoadingScreen", "TopBannerScreen", "NoRewardedCanves", "TestAdsWarrning"}) {
      GameObject& child = runtime().createObject(name, &object.transform());
      child.setActive(false);
    }
    // The four screens were just switched off, hence the lookup that includes inactive objects.
    ads->LoadingScreen = runtime().findIncludingInactive("AdsManager/LoadingScreen");
    ads->TopBannerScreen = runtime().findIncludingInactive("AdsManager/TopBannerScreen");
    ads->NoRewardedCanves = runtime().findIncludingInactive("AdsManager/NoRewardedCanves");
    ads->TestAdsWarrning = runtime().findIncludingInactive("AdsManager/TestAdsWarrning");
    ads->InitilaizeAds(true);
    runtime().advanceFrames(3);
  }

  // Writes the scene (opened directly: the debug fields choose mode and level), loads it as
  // build index 2 and runs its first frame.
  void load(int mode, int level, const SceneEdit& edit = {}) {
    // Parsing the constant again gives a fresh scene per call, so one edit does not leak into the
    // next load.
    Json scene = Json::parse(kGameplayScene);
    Json& manager = scene["objects"].back()["components"][0];
    // These two fields count when SessionStatus is 0. A finished load leaves it at 1, so a test
    // that changes mode or level on a later load resets it first.
    manager["debugMode"] = mode;
    manager["debugLevel"] = level;
    // Mode numbers start at 1 and the list at 0: mode 1 reads modes[0], mode 8 reads modes[7].
    for (int m = 0; m < 8; ++m) manager["modes"].push_back(Json{{"levelData", testLevels()}});
    if (edit) edit(scene, manager);
    dir_.write("scenes/gameplay.json", scene.dump());
    // A failed ASSERT returns from load() but not from the test that called it.
    ASSERT_TRUE(runtime().loadSceneNow(2)) << runtime().log().captured().back().text;
    runtime().advanceFrames(1);
    ASSERT_NE(level_(), nullptr);
  }

  Runtime& runtime() { return *runtime_; }
  // Dereferences the instance without a check; level_() is the form that can be compared with
  // null.
  LevelManager& level() { return *level_(); }
  LevelManager* level_() { return LevelManager::Instance(runtime()); }
  GameManager& game() { return GameManager::Instance(runtime()); }
  storage::Settings& settings() { return runtime().service<storage::Settings>(); }
  GameObject* object(const std::string& path) { return runtime().findIncludingInactive(path); }
  // A path that finds nothing also gives false, so a false result does not prove that the object
  // exists.
  bool active(const std::string& path) {
    GameObject* o = object(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) { return object(path)->getComponent<ui::Text>()->text; }
  // The default of -1 tells a key that was not written from a stored 0.
  int key(const std::string& name, int absent = -1) { return settings().getInt(name, absent); }
  bool logged(const std::string& event) {
    // Kept in a local so that begin() and end() belong to the same container.
    const auto events = analytics->events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  // A running total for the whole test; callers note it first and compare the difference.
  size_t interstitialsShown() { return runtime().log().count("show interstitial 'inter-0'"); }
  int sceneIndex() { return runtime().activeScene().buildIndex; }
  // Wins the level in play through the objectives and waits out the level-end steps.
  void win() {
    // The check acts after 0.75 s, so 0.8 s covers the coins and the unlock. The victory banner is
    // still up then; tests that need the panel after it advance another 3.1 s.
    level().Objectives = 0;
    level().OnLevelCheck();
    runtime().advance(0.8);
  }
  void fail() {
    // The loss is read from the game status, so the open objectives can stay as they are.
    game().GameStatus = GameManager::kLoose;
    level().OnLevelCheck();
    runtime().advance(0.8);
  }

  std::unique_ptr<Runtime> runtime_;
  ads::SimulatedAdsSdk* sdk = nullptr;
  services::RecordingAnalytics* analytics = nullptr;
};

}  // namespace bv::test
