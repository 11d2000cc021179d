#pragma once
// The script driver: automated play from a text file, one command per line, `#` starts a
// comment. The whole script is parsed and checked before the run (numbers strictly: whole
// decimal counts in range, finite non-negative seconds under a cap); it is then stepped once
// per frame after the frame ran, and commands run in order until one has to wait. A failed
// expectation or a timed-out wait ends the run with a message that says what was expected
// and what was found.
//
//   wait SECONDS | wait-game SECONDS | frames N | until-active PATH [SECONDS]
//   click PATH | tap PATH | hold BUTTON | release BUTTON | axis NAME VALUE
//   ad watch | ad close | ad fail | clock SECONDS | screenshot FILE
//   expect scene N | expect active PATH | expect inactive PATH | expect absent PATH
//   expect text PATH TEXT | expect timescale X | expect key KEY VALUE | expect log TEXT
//   expect distance PATH PATH < METRES | expect distance PATH PATH > METRES

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script_parser.h"

namespace bv {
class Runtime;
}

namespace bv::app {

// What the driver asks of the rest of the game; each returns an error text, empty on success.
struct ScriptHooks {
  std::function<std::string(const std::string& path)> click;
  std::function<std::string(const std::string& button, bool held)> button;
  std::function<std::string(const std::string& axis, float value)> axis;
  std::function<std::string(const std::string& outcome)> ad;
  // The stored value of a settings key as text, or nullopt when absent.
  std::function<std::optional<std::string>(const std::string& key)> readKey;
  // A touch at the object's screen position through the input layer.
  std::function<std::string(const std::string& path)> tap;
  // Moves the device clock by `seconds` (negative moves it back).
  std::function<std::string(std::int64_t seconds)> clock;
  // Saves what the screen shows to `file`; set by a front end that draws.
  std::function<std::string(const std::string& file)> screenshot;
  // Checks what the screen shows (contrast, clipping, overlap, the banner strip, covers over
  // play); the findings, empty when it passes. `name` names the screen in them.
  std::function<std::string(const std::string& name)> audit;
};

class ScriptDriver {
 public:
  // Parses the script; returns false and sets `error` ("script.txt:3: ...") when malformed.
  bool load(const std::string& text, const std::string& fileName, std::string& error);
  // Runs commands until one waits. Call once per frame.
  void step(Runtime& runtime, const ScriptHooks& hooks);

  bool finished() const { return next_ >= commands_.size() || failed_; }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  bool run(const ScriptCommand& c, Runtime& runtime, const ScriptHooks& hooks);  // false: wait
  void expect(const ScriptCommand& c, Runtime& runtime, const ScriptHooks& hooks);
  void fail(const ScriptCommand& c, const std::string& message);

  std::string fileName_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  bool waiting_ = false;
  double waitUntil_ = 0.0;
  double realLimit_ = 0.0;  // wait-game: when it times out
  std::int64_t framesLeft_ = 0;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace bv::app
