#pragma once
// The script parser: turns a script's text into checked commands before the run. Every
// number is read strictly: counts are whole decimal numbers in range (no sign, exponent,
// hex digits or fraction), seconds are finite non-negative decimal numbers under a cap.
// An error names the file and line: "script.txt:3: ...". The commands are listed in
// script_driver.h and docs/cli.md.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bv::app {

// Limits of what a script may ask for; a value beyond one is an error of the script.
struct ScriptLimits {
  static constexpr double kMaxSeconds = 3600.0;             // wait, wait-game, until-active
  static constexpr std::int64_t kMaxFrames = 1'000'000;     // frames
  static constexpr std::int64_t kMaxClockSeconds = 3'155'760'000;  // clock: 100 years
  static constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;       // the script file
  static constexpr double kDefaultUntilActiveSeconds = 30.0;
  // wait-game fails once this much real time passed beyond its seconds (game time frozen by
  // a time scale of 0 never catches up).
  static constexpr double kWaitGameGraceSeconds = 30.0;
};

// DIGITS[.DIGITS], with an optional minus sign when `signedOk`: no plus sign, blank,
// exponent, hexadecimal, `inf` or `nan`; a fraction too small for a double reads as 0. The
// script's numbers and the command line's use it.
bool parseDecimal(std::string_view text, bool signedOk, double& out);

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string rest;     // everything after the verb
  std::string text;     // the free text of expect log / expect text; the axis name
  double number = 0;    // seconds of wait, wait-game, until-active; axis; expect timescale, distance
  std::int64_t count = 0;  // frames; expect scene; clock
};

// Reads a script file: a regular file of at most kMaxScriptBytes. Returns false and sets
// `error` otherwise.
bool readScriptFile(const std::filesystem::path& path, std::string& text, std::string& error);

// Parses a whole script; returns false and sets `error` at the first malformed line.
bool parseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace bv::app
