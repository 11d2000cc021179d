/*
 * Builds a runtime that is ready to load scenes and gives scripts their handles on it.
 * makeGameRuntime registers the types, creates the runtime, then sets up random numbers, physics,
 * storage, navigation and the deployment in that order, since later steps use folders and services
 * set by earlier ones. selectLevel and makeScriptHooks work on the finished runtime: the first
 * picks what to play, the second wraps input, taps, ads and stored settings as functions a script
 * can call.
 */
#include "app/game_setup.h"

#include <fstream>
#include <stdexcept>

#include "app/screen_hit_test.h"
#include "app/scene_switcher.h"
#include "app/static_collider_geometry.h"
#include "app/project_layer_collisions.h"
#include "audio/register_game_audio_types.h"
#include "platform/core/json_file.h"
#include "platform/animation/register_animation_types.h"
#include "platform/kits/random_source.h"
#include "platform/input/input.h"
#include "platform/input/project_config.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/register_render_types.h"
#include "platform/storage/file_locations.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_types.h"
#include "progress/register_progress_types.h"
#include "services/deployment_setup.h"
#include "services/game_services.h"
#include "services/register_ads_types.h"
#include "services/register_startup_types.h"
#include "services/zelmix_interstatial_ad.h"
#include "level/game_manager.h"
#include "level/register_level_types.h"
#include "combat/register_combat_types.h"
#include "menus/menu_links.h"
#include "menus/register_menus_types.h"
#include "enemies/register_enemies_types.h"
#include "vehicles/register_vehicle_types.h"
#include "puzzle/register_puzzle_types.h"

namespace bv::app {

void registerAllTypes() {
  registerType<SceneSwitcher>();
  physics::registerPhysicsTypes();
  navigation::registerNavigationTypes();
  ui::registerUiTypes();
  animation::registerAnimationTypes();
  render::registerRenderTypes();
  progress::registerProgressTypes();
  sound::registerGameAudioTypes();
  registerAdsTypes();
  registerStartupTypes();
  level::registerLevelTypes();
  combat::registerCombatTypes();
  menus::registerMenusTypes();
  enemies::registerEnemiesTypes();
  vehicles::registerVehicleTypes();
  puzzle::registerPuzzleTypes();
}

namespace {
// Reads the deployment configuration; an unreadable file is an error of the run.
bool installDeploymentFile(Runtime& runtime, const std::filesystem::path& path,
                           const std::filesystem::path& dataDir, std::string& error) {
  // Both ways to fail end at the bottom: a file that cannot be read leaves its reason in the
  // error, and a configuration refused with invalid_argument puts the path in front of its reason.
  // Other exceptions pass through to the caller.
  std::optional<Json> json = readJsonFile(path, error);
  if (json) {
    try {
      installDeployment(runtime, *json, dataDir);
      menus::installMenuLinks(runtime, *json);
      return true;
    } catch (const std::invalid_argument& e) {
      error = path.string() + ": " + e.what();
    }
  }
  error = "the deployment configuration could not be installed: " + error;
  runtime.log().error(error);
  return false;
}
}  // namespace

// Returns null when the deployment cannot be installed, and the half-built runtime is destroyed
// with it. The reason goes to the log in either case, so the error pointer may be null.
std::unique_ptr<Runtime> makeGameRuntime(const Options& options, std::string* error) {
  registerAllTypes();
  RuntimeOptions runtimeOptions;
  runtimeOptions.dataRoot = options.dataRoot;
  runtimeOptions.buildList = options.buildList;
  runtimeOptions.console = !options.quiet;
  auto runtime = std::make_unique<Runtime>(runtimeOptions);
  if (options.logFile) runtime->log().openFile(*options.logFile);
  // Seeding comes ahead of the remaining setup, so anything that draws from this source later
  // starts from the run's own seed.
  runtime->service<kits::RandomSource>().seed(options.seed);

  bakeStaticBoxColliders(*runtime);
  runtime->time().setFixedDeltaTime(
      runtime->service<input::ProjectSettings>().config().physics.fixedDeltaTime);
  applyProjectLayerCollisions(*runtime);

  // The player's data directory: the settings store and the legacy save live there.
  auto& locations = runtime->service<storage::FileLocations>();
  // The override has to be in place before the settings store opens its default file and before
  // the nav mesh cache path is taken below; otherwise both could end up outside the folder given
  // by --data-dir.
  locations.setPersistentDataOverride(options.dataDir);
  locations.setDataPath(options.dataRoot);
  runtime->service<storage::Settings>().openDefaultFile();
  // The scenes' nav meshes ship baked; a geometry without one is baked once and kept in the
  // player's cache for the next run.
  runtime->service<navigation::NavigationSystem>().setBakeFolders(
      {options.dataRoot / "navmesh"}, locations.persistentDataLocation() / "cache" / "navmesh");

  std::filesystem::path deployment =
      options.config ? *options.config : options.dataRoot / "config" / "deployment.json";
  std::string problem;
  if (!installDeploymentFile(*runtime, deployment, options.dataDir, problem)) {
    if (error) *error = problem;
    return nullptr;
  }
  return runtime;
}

// Writes the choice straight into the game manager without checking it against the levels that
// exist, and loads no scene itself.
void selectLevel(Runtime& runtime, int mode, int level) {
  GameManager& game = GameManager::Instance(runtime);
  game.SessionStatus = 1;
  game.currentMode = mode;
  game.CurrentLevel = level;
}

// Every hook holds the runtime by reference, so the hooks must not outlive it. The acting hooks
// return an empty string on success and the reason as text on refusal; readKey returns a value, or
// nullopt for a missing key.
ScriptHooks makeScriptHooks(Runtime& runtime) {
  ScriptHooks hooks;
  hooks.click = [&runtime](const std::string& path) {
    // A person's tap lands on what is on top at the button's place, not on the button.
    if (GameObject* object = runtime.find(path); object && object->activeInHierarchy()) {
      if (TapCheck check = checkTap(runtime, *object); check.stopped()) {
        runtime.log().warning("UI: click " + path + " refused: " + check.reason);
        return check.reason;
      }
    }
    ui::ClickResult result = runtime.service<ui::EventSystem>().click(path);
    // A click can open, close or move things on screen, so the cached layout is dropped after each
    // attempt, whether or not it succeeded.
    runtime.service<ScreenLayoutCache>().invalidate();
    return result ? std::string() : result.reason;
  };
  hooks.button = [&runtime](const std::string& button, bool held) {
    auto& in = runtime.service<input::Input>();
    // Names are checked first so that a misspelt button in a script is reported instead of being
    // held with no effect.
    if (!in.hasButton(button)) return "no input button '" + button + "'";
    if (held) {
      in.scripted().hold(button);
    } else {
      in.scripted().release(button);
    }
    return std::string();
  };
  hooks.axis = [&runtime](const std::string& axis, float value) {
    auto& in = runtime.service<input::Input>();
    // A name known only as a button is accepted here too, so a script can give a button an axis
    // value.
    if (!in.hasAxis(axis) && !in.hasButton(axis)) return "no input axis '" + axis + "'";
    in.scripted().setAxis(axis, value);
    return std::string();
  };
  hooks.ad = [&runtime](const std::string& word) {
    auto outcome = ads::parseViewerOutcome(word);
    // The word is checked before looking at the screen, so a misspelt outcome is reported even
    // when an in-house ad is showing and the word would only reach the log.
    if (!outcome) return "unknown ad outcome '" + word + "'";
    // An in-house interstitial on screen is the ad in front of the viewer: whatever they do
    // with it, they leave it through its close button.
    for (ZelmixInterstatialAd* slot : runtime.findObjectsOfType<ZelmixInterstatialAd>()) {
      // Slots with no ad object or a hidden one are passed over. The first visible one settles the
      // call, and nothing is queued for the simulated viewer in that case.
      if (!slot->InterstatialAd || !slot->InterstatialAd->gameObject().activeInHierarchy()) continue;
      Transform* close = slot->InterstatialAd->transform().find("Close");
      if (!close) return std::string("the in-house interstitial on screen has no Close button");
      runtime.log().info("Script: ad " + word + " on the in-house interstitial: its close button");
      // This click goes straight to the event system, without the check for covering objects that
      // the click hook makes.
      ui::ClickResult result = runtime.service<ui::EventSystem>().click(close->gameObject().path());
      runtime.service<ScreenLayoutCache>().invalidate();
      return result ? std::string() : result.reason;
    }
    ads::SimulatedAdsSdk* sdk = runtime.service<GameServices>().simulatedAds();
    if (!sdk) return std::string("the installed ads SDK has no simulated viewer");
    // The outcome is only queued here, so the script has to give it before the ad that should use
    // it.
    sdk->viewer().queue(*outcome);
    return std::string();
  };
  hooks.readKey = [&runtime](const std::string& key) -> std::optional<std::string> {
    auto& settings = runtime.service<storage::Settings>();
    if (!settings.hasKey(key)) return std::nullopt;
    // The odd default is a marker: getting it back means the key exists but gave no string, so it
    // is read as a whole number instead. A stored 3 comes out as "3", while a stored empty string
    // is returned as it is, which an empty default could not tell apart.
    std::string text = settings.getString(key, "\x01");
    if (text != "\x01") return text;
    return std::to_string(settings.getInt(key, 0));
  };
  return hooks;
}

}  // namespace bv::app
