// Every piece of shipped content opens as the game opens it: each scene of the build list,
// each prefab, and each level of each play mode of the gameplay scene, launched as the menus
// launch it. Any load error, broken reference or error line fails, and so does a missing
// object that a component finds by its place or name (the player's body, a mission's
// objectives, the cars' routes, the controller's HUD pieces). The levels are read from the
// scene, so the test follows the content as levels are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/game_setup.h"
#include "level/free_mode_call_system.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/level_helpers.h"
#include "level/levels_script.h"
#include "level/links/on_foot_player.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/kits/car_ai_driver.h"
#include "platform/render/mesh_filter.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

fs::path contentDataRoot() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return fs::path(dir ? dir : ".") / "data";
}

std::unique_ptr<Runtime> contentRuntime() {
  app::registerAllTypes();
  RuntimeOptions options;
  options.dataRoot = contentDataRoot();
  return std::make_unique<Runtime>(options);
}

// Error lines the game writes on purpose: analytics stays off without the start-up scene's
// consent step, and the puzzle writes its level number as an error line.
bool expectedErrorLine(const std::string& text, int mode) {
  if (text.find("Fire Base Not Ok To Use") != std::string::npos) return true;
  return mode == GameManager::kPuzzleMode && !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<std::string> unexpectedErrors(Runtime& runtime, int mode = 0) {
  std::vector<std::string> errors;
  for (const LogLine& line : runtime.log().captured()) {
    if (line.level == LogLevel::Error && !expectedErrorLine(line.text, mode)) errors.push_back(line.text);
  }
  return errors;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

// The gameplay scene opened for one level, as the menus open it.
std::unique_ptr<Runtime> launchLevel(int mode, int level) {
  auto runtime = contentRuntime();
  GameManager& game = GameManager::Instance(*runtime);
  game.SessionStatus = 1;
  game.currentMode = mode;
  game.CurrentLevel = level;
  EXPECT_TRUE(runtime->loadSceneNow(2)) << "mode " << mode << " level " << level << joined(unexpectedErrors(*runtime));
  return runtime;
}

// Everything the menus and the levels draw comes from a generated model: no mesh filter of a
// scene or prefab shows a built-in shape, except the enemies' floating health bars (a bar by
// design) and the sliding puzzle's flat picture tiles. Checked where the scenes and prefabs
// are loaded anyway.
void expectNoBareShapes(const std::vector<render::MeshFilter*>& filters, const std::string& where) {
  for (auto* filter : filters) {
    const auto mesh = filter->sharedMesh();
    if (!mesh || mesh->primitive == render::PrimitiveType::None) continue;
    std::string path = filter->gameObject().name();
    for (const Transform* t = filter->transform().parent(); t; t = t->parent()) {
      path = t->gameObject().name() + "/" + path;
    }
    if (filter->gameObject().name() == "Fill") continue;             // a health bar's fill
    if (path.find("/Puzzle/") != std::string::npos) continue;        // the puzzle's tiles
    if (where == "puzzle.json") continue;                            // the puzzle prefab itself
    ADD_FAILURE() << where << ": " << path << " is a bare built-in shape";
  }
}

TEST(ContentLoader, EveryBuildSceneLoadsWithoutErrors) {
  auto counter = contentRuntime();
  const int scenes = counter->sceneCountInBuildSettings();
  ASSERT_GE(scenes, 3);
  for (int index = 0; index < scenes; ++index) {
    auto runtime = contentRuntime();
    EXPECT_TRUE(runtime->loadSceneNow(index)) << runtime->scenePathOf(index);
    runtime->advanceFrames(2);
    EXPECT_EQ(unexpectedErrors(*runtime), std::vector<std::string>{}) << runtime->scenePathOf(index);
    expectNoBareShapes(runtime->findObjectsOfType<render::MeshFilter>(true), runtime->scenePathOf(index));
  }
}

TEST(ContentLoader, EveryPrefabLoadsWithoutErrors) {
  std::set<fs::path> prefabs;
  for (const auto& entry : fs::directory_iterator(contentDataRoot() / "prefabs")) {
    if (entry.path().extension() == ".json") prefabs.insert(entry.path().filename());
  }
  ASSERT_FALSE(prefabs.empty());
  for (const fs::path& file : prefabs) {
    auto runtime = contentRuntime();
    std::string error;
    GameObject* root = runtime->loadPrefab("prefabs/" + file.string(), error);
    EXPECT_NE(root, nullptr) << file << ": " << error;
    EXPECT_EQ(error, "") << file;
    EXPECT_EQ(unexpectedErrors(*runtime), std::vector<std::string>{}) << file;
    if (root) expectNoBareShapes(root->getComponentsInChildren<render::MeshFilter>(true), file.string());
  }
}

// A reference field of a component's dump ("a field path that resolves to nothing" dumps as
// null), or a list of them (empty, or with a null entry, counts as missing).
bool referenceSet(const Json& dump, const std::string& field) {
  const Json* value = &dump;
  std::size_t from = 0;
  while (from <= field.size()) {
    std::size_t dot = field.find('.', from);
    std::string key = field.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    if (!value->is_object() || !value->contains(key)) return false;
    value = &(*value)[key];
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  if (value->is_array()) {
    return !value->empty() && std::none_of(value->begin(), value->end(), [](const Json& e) { return e.is_null(); });
  }
  return !value->is_null();
}

Json componentDump(Runtime& runtime, const GameObject& object, const std::string& type) {
  const auto& components = object.components();
  if (std::none_of(components.begin(), components.end(),
                   [&](const auto& c) { return c->typeInfo().name == type; })) {
    return Json();
  }
  Json dump = dumpObject(runtime, object);
  for (const Json& component : dump.value("components", Json::array())) {
    if (component.value("type", "") == type) return component;
  }
  return Json();
}

// The scene references the level controller uses (its HUD, panels, sounds, the player, the
// jeep opening, the environments, the free-mode markers).
constexpr const char* kControllerReferences[] = {
    "Game_Elements.LevelComplete", "Game_Elements.LevelFailed", "Game_Elements.FreeModeMissionCompletePopUp",
    "Game_Elements.Instruction_Canves", "Game_Elements.LoadingScreen", "Game_Elements.Timer",
    "Game_Elements.Timer_Bar", "Game_Elements.Instruction_Text", "Game_Elements.Instruction_Name_Text",
    "Game_Elements.skipBtn", "SFX_Elements.FXAudioSource", "SFX_Elements.LevelCompleteSFX",
    "SFX_Elements.LevelFailedSFX", "SFX_Elements.CoundDownSFX", "Canvas", "blackScreen", "Victory",
    "rewardedVideoPanel", "LevelNotext", "pauseCoins", "failCoins", "winCoins", "lightBtn", "PlayerMain",
    "mode1Environment", "mode2Environment", "cubeForPlayerPos", "jeep", "jeepRef", "cutSceneEnv2",
    "joyStickUi", "runUi", "lastBulletEffectPlayer", "LastBullet", "FPS_Camera", "FPS_Weapons",
    "FpsZoomCanvas", "FpsCotrols", "CheckPoints", "FreeMode", "continuebtn1", "continuebtn2", "daySkyBox",
    "nightSkyBox", "dayDirectionalLight", "nightDirectionalLight", "BgVoiceovers", "BgVoiceOver",
    "enemyKilledVoiceOver", "enemyKilledVoiceOverClips", "_enemyDeathVoiceOver", "headShot", "bodyShot",
    "Badge", "MovingScoreHeadShot", "MovingScoreBodyShot"};

TEST(ContentLoader, GameplaySceneHoldsEverythingItsComponentsLookUp) {
  auto runtime = launchLevel(1, 1);
  LevelManager* level = LevelManager::Instance(*runtime);
  ASSERT_NE(level, nullptr);

  Json controller = componentDump(*runtime, level->gameObject(), "LevelManager");
  for (const char* field : kControllerReferences) {
    EXPECT_TRUE(referenceSet(controller, field)) << field;
  }
  EXPECT_GE(level->Canvas.size(), 3u);  // element 2 is the free-mode HUD

  // The body is the player's first child: it is placed at the spawn point and follows the jeep.
  ASSERT_TRUE(level->PlayerMain);
  Transform* body = level->PlayerMain->transform().getChild(0);
  ASSERT_NE(body, nullptr);
  EXPECT_NE(level::interfaceOn<OnFootPlayer>(body->gameObject()), nullptr) << body->gameObject().path();

  // Every level record names its content; mode 1 places the player at its spawn point.
  ASSERT_GE(level->modes.size(), 8u);
  for (std::size_t m = 0; m < level->modes.size(); ++m) {
    const auto& records = level->modes[m].levelData;
    EXPECT_FALSE(records.empty()) << "mode " << m + 1;
    for (std::size_t l = 0; l < records.size(); ++l) {
      std::string where = "mode " + std::to_string(m + 1) + " level " + std::to_string(l + 1);
      EXPECT_TRUE(records[l].LevelObject) << where;
      if (m + 1 == 1) {
        EXPECT_TRUE(records[l].SpawnPoint) << where;
      }
      if (m + 1 != GameManager::kFreeMode) {
        EXPECT_GE(records[l].Objective, 1) << where;
      }
    }
  }

  // A mission's objectives are the children of its `mission` object.
  for (LevelsScript* script : runtime->findObjectsOfType<LevelsScript>(true)) {
    const std::string where = script->gameObject().path();
    for (std::size_t k = 0; k < script->missionsDetail.size(); ++k) {
      const MissionDetail& detail = script->missionsDetail[k];
      ASSERT_TRUE(detail.mission) << where << " mission " << k;
      EXPECT_GE(detail.mission->transform().childCount(), 1) << where << " mission " << k;
    }
    if (script->isBusLevel) {
      EXPECT_TRUE(script->bus) << where;
    }
  }
  // Each phone call offers a mission template with its script.
  for (FreeModeCallSystem* calls : runtime->findObjectsOfType<FreeModeCallSystem>(true)) {
    EXPECT_TRUE(calls->CallUI) << calls->gameObject().path();
    for (std::size_t k = 0; k < calls->missions.size(); ++k) {
      EXPECT_TRUE(calls->missions[k].mission) << calls->gameObject().path() << " mission " << k;
    }
  }
  // Every driven car has its route.
  for (kits::CarAIDriver* driver : runtime->findObjectsOfType<kits::CarAIDriver>(true)) {
    EXPECT_FALSE(driver->waypoints.empty()) << driver->gameObject().path();
    for (const Ref<Transform>& point : driver->waypoints) {
      EXPECT_TRUE(point) << driver->gameObject().path();
    }
  }
}

// Components that build or show their content from objects they are given: without them the
// level has nothing to play (the puzzle's board, piece and pictures; the phone's call panel).
struct LookedUpFields {
  const char* type;
  std::vector<const char*> fields;
};
const LookedUpFields kLookedUpFields[] = {
    {"GameManagerPuzzle", {"gameTransform", "piecePrefab", "finalImage"}},
    {"FreeModeCallSystem", {"CallUI", "missions"}},
};

TEST(ContentLoader, ComponentsHaveTheObjectsTheyBuildFrom) {
  auto runtime = launchLevel(1, 1);
  for (const LookedUpFields& wanted : kLookedUpFields) {
    int found = 0;
    for (GameObject* object : runtime->objectsInScenes()) {
      Json dump = componentDump(*runtime, *object, wanted.type);
      if (dump.is_null()) continue;
      ++found;
      for (const char* field : wanted.fields) {
        EXPECT_TRUE(referenceSet(dump, field)) << object->path() << ": " << wanted.type << "." << field;
      }
    }
    EXPECT_GE(found, 1) << "no " << wanted.type << " in the gameplay scene";
  }
  // The puzzle shows the solved picture of its level among these.
  for (GameObject* object : runtime->objectsInScenes()) {
    Json dump = componentDump(*runtime, *object, "GameManagerPuzzle");
    if (dump.is_null() || !dump.contains("finalImage") || !dump["finalImage"].is_string()) continue;
    GameObject* pictures = runtime->findIncludingInactive(dump["finalImage"].get<std::string>());
    ASSERT_NE(pictures, nullptr) << object->path();
    EXPECT_GE(pictures->transform().childCount(), 1) << pictures->path();
  }
}

struct LevelKey {
  int mode;
  int level;
};

// The levels of every mode, as the scene's controller lists them.
std::vector<LevelKey> everyLevel() {
  auto runtime = launchLevel(1, 1);
  std::vector<LevelKey> levels;
  LevelManager* controller = LevelManager::Instance(*runtime);
  if (!controller) return levels;
  for (std::size_t m = 0; m < controller->modes.size(); ++m) {
    for (std::size_t l = 0; l < controller->modes[m].levelData.size(); ++l) {
      levels.push_back({static_cast<int>(m + 1), static_cast<int>(l + 1)});
    }
  }
  return levels;
}

// Under the sanitizers, where a level start costs many times more, the first and last level of
// each mode stand for the rest; the plain build opens every one.
std::vector<LevelKey> levelsToOpen() {
  std::vector<LevelKey> levels = everyLevel();
#ifdef BV_CONTENT_LEVEL_SAMPLE
  std::vector<LevelKey> ends;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    bool first = i == 0 || levels[i - 1].mode != levels[i].mode;
    bool last = i + 1 == levels.size() || levels[i + 1].mode != levels[i].mode;
    if (first || last) ends.push_back(levels[i]);
  }
  levels = ends;
#endif
  return levels;
}

TEST(ContentLoader, EveryLevelOfEveryModeComesUpWithoutErrors) {
  std::vector<LevelKey> levels = levelsToOpen();
  ASSERT_FALSE(levels.empty());
  for (const LevelKey& key : levels) {
    const std::string where = "mode " + std::to_string(key.mode) + " level " + std::to_string(key.level);
    auto runtime = launchLevel(key.mode, key.level);
    // Mode 2 opens with the ride in the jeep before its level is switched on.
    runtime->advance(key.mode == 2 ? 9.0 : 1.0);
    EXPECT_EQ(unexpectedErrors(*runtime, key.mode), std::vector<std::string>{}) << where;
    LevelManager* level = LevelManager::Instance(*runtime);
    ASSERT_NE(level, nullptr) << where;
    const auto& records = level->modes[static_cast<std::size_t>(key.mode - 1)].levelData;
    // The puzzle's one record holds every puzzle level; the free mode's is the city.
    std::size_t index = key.mode == GameManager::kPuzzleMode ? 0 : static_cast<std::size_t>(key.level - 1);
    const Ref<GameObject>& content = records[index].LevelObject;
    ASSERT_TRUE(content) << where;
    EXPECT_TRUE(content->activeInHierarchy()) << where;
    for (std::size_t other = 0; other < records.size(); ++other) {
      if (other != index && records[other].LevelObject && records[other].LevelObject != content) {
        EXPECT_FALSE(records[other].LevelObject->activeSelf()) << where << ": level " << other + 1 << " is on too";
      }
    }
    if (key.mode != GameManager::kFreeMode) {
      EXPECT_GE(level->Objectives, 1) << where;
    }
  }
}

}  // namespace
}  // namespace bv
