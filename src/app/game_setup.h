#pragma once
// The composition root: which types scene files may name, and which services a run of the
// game gets. The executable and the end-to-end tests build their runtime through here.

#include <memory>

#include "app/command_line.h"
#include "app/script_driver.h"
#include "platform/core/runtime.h"

namespace bv::app {

void registerAllTypes();
// A runtime for the player: data folder, persistent data directory and services installed;
// null (with the error logged, and in `error` when given) when the deployment configuration
// cannot be installed.
std::unique_ptr<Runtime> makeGameRuntime(const Options& options, std::string* error = nullptr);
// Sets the run up as the menus do before they load the gameplay scene for a level.
void selectLevel(Runtime& runtime, int mode, int level);
// The script driver's view of the installed services.
ScriptHooks makeScriptHooks(Runtime& runtime);

}  // namespace bv::app
