#include "app/game_setup.h"

#include "app/scene_switcher.h"

namespace bv::app {

void registerAllTypes() { registerType<SceneSwitcher>(); }

std::unique_ptr<Runtime> makeGameRuntime(const Options& options) {
  registerAllTypes();
  RuntimeOptions runtimeOptions;
  runtimeOptions.dataRoot = options.dataRoot;
  runtimeOptions.console = !options.quiet;
  auto runtime = std::make_unique<Runtime>(runtimeOptions);
  if (options.logFile) runtime->log().openFile(*options.logFile);
  return runtime;
}

ScriptHooks makeScriptHooks(Runtime&) { return {}; }

}  // namespace bv::app
