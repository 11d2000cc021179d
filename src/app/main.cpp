/*
 * Turns the command line into one run and its exit status. Parsing comes first, then the help and
 * settings branches, which return before game data is looked for; only after that is the data root
 * settled and the options handed to the windowed or the headless player. Status 2 marks a start
 * refused here.
 */
#include <filesystem>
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
  // Works on settings.db in the data directory alone, so it also runs where no game data is
  // installed.
  if (options->settingsCommand) {
    return bv::storage::runSettingsTool(options->settingsArgs, options->dataDir / "settings.db",
                                        std::cout, std::cerr);
  }
  // Only a folder named by the user is checked for build.json below; a found one is taken as
  // returned.
  if (options->dataRoot.empty()) {
    const auto executable = bv::app::executablePath(argv[0]);
    auto found = bv::app::findDataRoot(executable);
    if (!found) {
      std::cerr << "brumvale: no game data (a folder with build.json) found; looked in:\n";
      for (const auto& place : bv::app::dataRootCandidates(executable)) {
        std::cerr << "  " << place.string() << "\n";
      }
      std::cerr << "use --data-root DIR or set BRUMVALE_DATA\n";
      return 2;
    }
    options->dataRoot = *found;
  } else if (std::error_code ec; !std::filesystem::is_regular_file(options->dataRoot / "build.json", ec)) {
    std::cerr << "brumvale: --data-root " << options->dataRoot.string()
              << " is not the game's data folder: it holds no build.json\n";
    return 2;
  }
  if (bv::app::wantsWindow(*options)) return bv::app::runWindowed(*options);
  return bv::app::runHeadless(*options);
}
