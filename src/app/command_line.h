#pragma once
// The options of the `brumvale` executable (see docs/cli.md).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_request.h"

namespace bv::app {

struct Options {
  std::filesystem::path dataRoot;   // the game's data folder (build list, scenes, config)
  std::filesystem::path dataDir;    // the player's persistent data (settings, saves)
  std::optional<std::filesystem::path> logFile;
  // Deployment configuration; default <data root>/config/deployment.json.
  std::optional<std::filesystem::path> config;
  std::optional<double> seconds;    // stop after this much frame time
  bool realtime = false;            // pace frames to the wall clock
  bool frameCosts = false;          // print what the frames cost at the end (--frame-costs)
  std::uint64_t seed = 20261225;    // seed of the run's random source (--seed)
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
  // The window draws only when a picture is asked for (screenshot, audit), not every frame.
  bool drawOnDemand = false;
  // Plays the game by itself (--autopilot MODE[:LEVEL|:all]); see docs/cli.md.
  std::optional<autopilot::AutopilotRequest> autopilot;
  // The build list, a file in the data root (--build-list). The autopilot in a vehicle mode
  // (3, 5, 6, 7) opens its levels through build_vehicle_levels.json unless told otherwise.
  std::string buildList = "build.json";
};

// Whether the run opens a window: as forced, else only for a person's run (no --script,
// --seconds or --autopilot) on a machine with a display.
bool wantsWindow(const Options& options);

// Parses argv; on a usage error returns nullopt and sets `error`.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();
// The default persistent data directory: $XDG_DATA_HOME/brumvale or ~/.local/share/brumvale.
std::filesystem::path defaultDataDir();
// Where the data folder may be, in the order they are tried: $BRUMVALE_DATA, ./data, a `data`
// folder next to the executable or above it, and the installed `<prefix>/share/brumvale/data`
// beside the executable's `<prefix>/bin`.
std::vector<std::filesystem::path> dataRootCandidates(const std::filesystem::path& executable);
// The first candidate holding a build list; nullopt when none does.
std::optional<std::filesystem::path> findDataRoot(const std::filesystem::path& executable);
// The running executable (/proc/self/exe), else argv[0] made absolute.
std::filesystem::path executablePath(const std::string& argv0);

}  // namespace bv::app
