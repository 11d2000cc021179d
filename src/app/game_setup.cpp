#include "app/game_setup.h"

#include "app/scene_switcher.h"
#include "audio/register_game_audio_types.h"
#include "platform/input/input.h"
#include "platform/input/project_config.h"
#include "platform/navigation/navigation_system.h"
#include "platform/storage/file_locations.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_types.h"
#include "progress/register_progress_types.h"

namespace bv::app {

void registerAllTypes() {
  registerType<SceneSwitcher>();
  navigation::registerNavigationTypes();
  ui::registerUiTypes();
  progress::registerProgressTypes();
  sound::registerGameAudioTypes();
}

std::unique_ptr<Runtime> makeGameRuntime(const Options& options) {
  registerAllTypes();
  RuntimeOptions runtimeOptions;
  runtimeOptions.dataRoot = options.dataRoot;
  runtimeOptions.console = !options.quiet;
  auto runtime = std::make_unique<Runtime>(runtimeOptions);
  if (options.logFile) runtime->log().openFile(*options.logFile);

  runtime->time().setFixedDeltaTime(
      runtime->service<input::ProjectSettings>().config().physics.fixedDeltaTime);

  // The player's data directory: the settings store and the legacy save live there.
  auto& locations = runtime->service<storage::FileLocations>();
  locations.setPersistentDataOverride(options.dataDir);
  locations.setDataPath(options.dataRoot);
  runtime->service<storage::Settings>().openDefaultFile();
  return runtime;
}

ScriptHooks makeScriptHooks(Runtime& runtime) {
  ScriptHooks hooks;
  hooks.click = [&runtime](const std::string& path) {
    ui::ClickResult result = runtime.service<ui::EventSystem>().click(path);
    return result ? std::string() : result.reason;
  };
  hooks.button = [&runtime](const std::string& button, bool held) {
    auto& in = runtime.service<input::Input>();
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
    if (!in.hasAxis(axis) && !in.hasButton(axis)) return "no input axis '" + axis + "'";
    in.scripted().setAxis(axis, value);
    return std::string();
  };
  hooks.readKey = [&runtime](const std::string& key) -> std::optional<std::string> {
    auto& settings = runtime.service<storage::Settings>();
    if (!settings.hasKey(key)) return std::nullopt;
    std::string text = settings.getString(key, "\x01");
    if (text != "\x01") return text;
    return std::to_string(settings.getInt(key, 0));
  };
  return hooks;
}

}  // namespace bv::app
