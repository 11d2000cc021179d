/*
 * Turns the arguments into one Options value and works out the folders and window choice that the
 * options leave open. Parsing goes left to right and stops at the first bad argument with a
 * message. Rules that join several options are checked after the loop, so the order in which they
 * were typed does not matter. The folder helpers read the environment first and fall back to fixed
 * places. wantsWindow is asked afterwards, on the finished Options.
 */
#include "app/command_line.h"

#include "app/script_parser.h"
#include "platform/core/data_path.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace bv::app {

namespace {
// 365 days of 86,400 seconds each. The error text of --seconds prints this same constant, so the
// limit and the message change together.
constexpr int kMaxRunSeconds = 31'536'000;  // a year of frame time
}  // namespace

// The defaults quoted in this text (seed, window size, build list) are typed by hand, so a new
// default in Options has to be repeated here.
std::string usageText() {
  return R"(usage: brumvale [options]
       brumvale [--data-dir DIR] settings get KEY | set KEY VALUE [--string] | delete KEY | dump

Runs the game from scene 0 of the build list: in a window when started with none of
--script and --seconds on a machine with a display, else headless.

options:
  --data-root DIR   the game's data folder (build list, scenes, prefabs, configuration);
                    default: $BRUMVALE_DATA, ./data, a data folder next to or above the
                    executable, or the installed <prefix>/share/brumvale/data
  --data-dir DIR    the player's data directory (settings store, legacy save, analytics)
                    default: $XDG_DATA_HOME/brumvale or ~/.local/share/brumvale
  --config FILE     deployment configuration (default: <data root>/config/deployment.json)
  --log FILE        also append the trace to FILE
  --seconds N       stop after N seconds of frame time (default: run until quit)
  --realtime        pace frames to the wall clock (default when --seconds is not given)
  --seed N          seed of the run's random source (a whole number; default 20261225):
                    two fast runs with the same seed, data and script play the same
  --script FILE     drive the game with a script (see docs/cli.md); exits 0 when it runs to
                    its end, 1 when an expectation fails or a wait times out
  --build-list FILE the build list, a file in the data root (default build.json);
                    build_vehicle_levels.json opens the levels of modes 3, 5, 6 and 7
  --autopilot MODE[:LEVEL|:all]
                    play by itself, as a person would: MODE 1 to 8; LEVEL defaults to
                    the highest open level, `all` plays every level of the mode in order
                    (in mode 4: one call mission, or every call mission); exits 0 when
                    every level asked for was won, 1 otherwise
  --frame-costs     at the end, print what the frames cost the main thread: p50, p99,
                    p99.9 and the worst, scene loads left out, and where the worst were
  --quiet           do not echo the trace to the console
  --window          open a window (exit status 2 when there is no display)
  --headless        never open a window
  --window-size WxH the window's size (default 1280x720)
  --screenshot FILE write a PNG of the last frame when the run ends (opens a window)
  --draw-on-demand  in a window, draw only for screenshots and audits (fast scripted checks)
  --help            this text
)";
}

std::filesystem::path defaultDataDir() {
  // A variable that is set but empty counts as unset, here and for HOME and BRUMVALE_DATA.
  // Otherwise an empty value would give the relative path "brumvale" under whatever folder the run
  // started in.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "brumvale";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "brumvale";
  }
  // With neither variable set, the data goes into a hidden folder of the working directory, so
  // there is still a path to return.
  return std::filesystem::current_path() / ".brumvale";
}

// Only builds the list; whether a folder exists is left to findDataRoot. For
// /opt/brumvale/bin/brumvale the walk upwards adds /opt/brumvale/bin/data, /opt/brumvale/data,
// /opt/data and /data, and the installed place comes last as /opt/brumvale/share/brumvale/data.
std::vector<std::filesystem::path> dataRootCandidates(const std::filesystem::path& executable) {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("BRUMVALE_DATA"); env && *env) candidates.emplace_back(env);
  std::error_code ec;
  candidates.push_back(std::filesystem::absolute("data", ec));
  const std::filesystem::path folder = executable.parent_path();
  for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
    candidates.push_back(p / "data");
    // The parent of the root path is the root itself, so the path never becomes empty for an
    // absolute executable; without this break the loop would not end.
    if (p == p.root_path()) break;
  }
  if (!folder.empty()) candidates.push_back(folder.parent_path() / "share" / "brumvale" / "data");
  std::vector<std::filesystem::path> unique;
  // The same folder can turn up twice, for example when the run starts in the executable's own
  // folder. The first place is kept, because the order of the list is the order of preference.
  for (auto& c : candidates) {
    if (std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(std::move(c));
  }
  return unique;
}

std::optional<std::filesystem::path> findDataRoot(const std::filesystem::path& executable) {
  std::error_code ec;
  for (const auto& candidate : dataRootCandidates(executable)) {
    // The error code overload makes a folder that cannot be read count as "no build list here"
    // instead of throwing. The test looks for build.json whatever --build-list names.
    if (std::filesystem::is_regular_file(candidate / "build.json", ec)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path executablePath(const std::string& argv0) {
  std::error_code ec;
  // The link gives the real file even when the program was started through PATH or a symbolic
  // link, where argv[0] would lead dataRootCandidates to the wrong folder.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return std::filesystem::absolute(argv0, ec);
}

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  // Takes the argument after the flag and moves the loop's own index onto it, so the loop's next
  // step passes over the value instead of reading it as an option. On the last argument it sets
  // the error and leaves the index alone.
  auto needValue = [&](size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  bool buildListGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Once "settings" has been seen, everything after it belongs to that command, which is how its
    // --string flag escapes the "unknown option" error. The program's own options, such as
    // --data-dir, therefore have to stand before the word.
    if (options.settingsCommand) {
      options.settingsArgs.push_back(a);
      continue;
    }
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--realtime") {
      options.realtime = true;
    } else if (a == "--frame-costs") {
      options.frameCosts = true;
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--window") {
      options.window = true;
    } else if (a == "--headless") {
      // This stores an explicit false, which differs from leaving the option unset: unset lets
      // wantsWindow decide. Of --window and --headless, the later one wins.
      options.window = false;
    } else if (a == "--draw-on-demand") {
      options.drawOnDemand = true;
    } else if (a == "--screenshot" || a == "--window-size") {
      auto value = needValue(i, a);
      if (!value) return std::nullopt;
      if (a == "--screenshot") {
        options.screenshot = *value;
      } else {
        int w = 0, h = 0;
        const std::string& text = *value;
        const size_t x = text.find('x');
        // Reads one side of WxH. The digit test comes first because from_chars would accept a
        // minus sign, and a number too big for int comes back as an error code. "1280x720" splits
        // at index 4 into 1280 and 720, while "1280x720x2" fails because "720x2" is not all
        // digits.
        auto side = [&](std::string_view digits, int& out) {
          if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
          auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
          return ec == std::errc() && end == digits.data() + digits.size();
        };
        if (x == std::string::npos || !side(std::string_view(text).substr(0, x), w) ||
            !side(std::string_view(text).substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
          error = "--window-size needs WIDTHxHEIGHT (16 to 16384 each), not '" + *value + "'";
          return std::nullopt;
        }
        options.windowWidth = w;
        options.windowHeight = h;
      }
    } else if (a == "--autopilot") {
      auto value = needValue(i, a);
      if (!value) return std::nullopt;
      options.autopilot = autopilot::parseAutopilotRequest(*value, error);
      if (!options.autopilot) return std::nullopt;
    } else if (a == "--build-list") {
      auto value = needValue(i, a);
      if (!value) return std::nullopt;
      if (!isDataRelative(*value)) {
        error = "--build-list needs a file in the data folder, not '" + *value + "'";
        return std::nullopt;
      }
      options.buildList = *value;
      // Remembers that the user chose a list. The text alone cannot tell, since typing build.json
      // gives the same value as the default.
      buildListGiven = true;
    } else if (a == "settings") {
      options.settingsCommand = true;
    } else if (a == "--data-root" || a == "--data-dir" || a == "--log" || a == "--script" || a == "--config" ||
               a == "--seconds" || a == "--seed") {
      auto value = needValue(i, a);
      if (!value) return std::nullopt;
      if (a == "--data-root") options.dataRoot = *value;
      if (a == "--data-dir") options.dataDir = *value;
      if (a == "--log") options.logFile = *value;
      if (a == "--config") options.config = *value;
      if (a == "--script") options.script = *value;
      if (a == "--seed") {
        const std::string& text = *value;
        char* end = nullptr;
        // strtoull sets errno only on failure and never clears it, so an old ERANGE would
        // otherwise reject a good seed.
        errno = 0;
        const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
        // strtoull skips leading blanks and accepts a sign, turning "-1" into
        // 18446744073709551615, so the first character has to be a digit. The end test catches
        // leftovers as in "12x", and ERANGE catches numbers over 64 bits.
        if (text.empty() || text[0] < '0' || text[0] > '9' || *end != '\0' || errno == ERANGE) {
          error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'";
          return std::nullopt;
        }
        options.seed = seed;
      }
      if (a == "--seconds") {
        // The script's rules: a finite decimal number, no exponent, hexadecimal or blank.
        double seconds = 0.0;
        if (!parseDecimal(*value, false, seconds) || seconds > kMaxRunSeconds) {
          error = "--seconds needs a decimal number of seconds from 0 to " + std::to_string(kMaxRunSeconds) +
                  ", not '" + *value + "'";
          return std::nullopt;
        }
        options.seconds = seconds;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (options.screenshot) {
    // An unset optional does not compare equal to false, so this is true only after --headless.
    if (options.window == false) {
      error = "--screenshot needs a window; it cannot be combined with --headless";
      return std::nullopt;
    }
    // Forcing the window on here makes wantsWindow answer yes even for a scripted or timed run,
    // which would otherwise be headless.
    options.window = true;
  }
  if (options.autopilot && options.script) {
    error = "--autopilot and --script both drive the game; give one of them";
    return std::nullopt;
  }
  // The vehicle levels' list replaces the default only when no --build-list was given, so an
  // explicit choice stands even if it is build.json.
  if (options.autopilot && autopilot::isVehicleMode(options.autopilot->mode) && !buildListGiven) {
    options.buildList = autopilot::kVehicleLevelsBuildList;
  }
  if (options.dataDir.empty()) options.dataDir = defaultDataDir();
  return options;
}

bool wantsWindow(const Options& options) {
  if (options.window) return *options.window;
  // These test whether the option was given, not its value, so --seconds 0 also makes the run
  // headless.
  if (options.script || options.seconds || options.autopilot) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace bv::app
