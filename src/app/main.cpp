#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_player.h"
#include "app/windowed_player.h"
#include "platform/storage/settings_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = bv::app::parseCommandLine(args, error);
  if (!options) {
    std::cerr << "brumvale: " << error << "\n" << bv::app::usageText();
    return 2;
  }
  if (options->help) {
    std::cout << bv::app::usageText();
    return 0;
  }
  if (options->settingsCommand) {
    return bv::storage::runSettingsTool(options->settingsArgs, options->dataDir / "settings.db",
                                        std::cout, std::cerr);
  }
  if (options->dataRoot.empty()) options->dataRoot = bv::app::defaultDataRoot(argv[0]);
  if (bv::app::wantsWindow(*options)) return bv::app::runWindowed(*options);
  return bv::app::runHeadless(*options);
}
