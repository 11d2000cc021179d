#pragma once
// The options of the `brumvale` executable (see docs/cli.md).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bv::app {

struct Options {
  std::filesystem::path dataRoot;   // the game's data folder (build list, scenes, config)
  std::filesystem::path dataDir;    // the player's persistent data (settings, saves)
  std::optional<std::filesystem::path> logFile;
  // Deployment configuration; default <data root>/config/deployment.json.
  std::optional<std::filesystem::path> config;
  std::optional<double> seconds;    // stop after this much frame time
  bool realtime = false;            // pace frames to the wall clock
  std::optional<std::filesystem::path> script;
  bool help = false;
  bool quiet = false;
  std::vector<std::string> settingsArgs;  // `brumvale settings ...`
  bool settingsCommand = false;
  // The window: forced on (--window, --screenshot) or off (--headless); otherwise chosen by
  // wantsWindow().
  std::optional<bool> window;
  std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
  int windowWidth = 1280;
  int windowHeight = 720;
};

// Whether the run opens a window: as forced, else only for a person's run (no --script or
// --seconds) on a machine with a display.
bool wantsWindow(const Options& options);

// Parses argv; on a usage error returns nullopt and sets `error`.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();
// The default persistent data directory: $XDG_DATA_HOME/brumvale or ~/.local/share/brumvale.
std::filesystem::path defaultDataDir();
// The data folder: --data-root, else $BRUMVALE_DATA, else ./data, else next to the binary.
std::filesystem::path defaultDataRoot(const std::string& argv0);

}  // namespace bv::app
