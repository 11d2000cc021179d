#include "app/game_setup.h"

#include "app/scene_switcher.h"
#include "audio/register_game_audio_types.h"
#include "platform/navigation/navigation_system.h"
#include "platform/storage/file_locations.h"
#include "platform/storage/settings_service.h"
#include "progress/register_progress_types.h"

namespace bv::app {

void registerAllTypes() {
  registerType<SceneSwitcher>();
  navigation::registerNavigationTypes();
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

  // The player's data directory: the settings store and the legacy save live there.
  auto& locations = runtime->service<storage::FileLocations>();
  locations.setPersistentDataOverride(options.dataDir);
  locations.setDataPath(options.dataRoot);
  runtime->service<storage::Settings>().openDefaultFile();
  return runtime;
}

ScriptHooks makeScriptHooks(Runtime& runtime) {
  ScriptHooks hooks;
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
