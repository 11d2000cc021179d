/*
 * Runs a parsed script against the game, one step per frame. Each step executes commands in order
 * until one has to wait or fails, and a waiting command is entered again on the next step with its
 * deadline or count kept in members. Actions go out through the hooks, while expectations read the
 * runtime, or the settings through a hook. The first failure is kept as text with its file and
 * line.
 */
#include "app/script_driver.h"

#include <cmath>
#include <sstream>

#include "platform/core/runtime.h"
#include "platform/ui/text.h"

namespace bv::app {

namespace {

std::string formatNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

bool ScriptDriver::load(const std::string& text, const std::string& fileName, std::string& error) {
  fileName_ = fileName;
  next_ = 0;
  failed_ = false;
  return parseScript(text, fileName, commands_, error);
}

// Only records the failure; callers must still return, and step() stops on the flag.
void ScriptDriver::fail(const ScriptCommand& c, const std::string& message) {
  failed_ = true;
  failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + c.verb + " " + c.rest + ": " + message;
}

// Commands that finish at once share a frame: a click followed by an expect runs with no tick
// between them. A failed command stays the current one, since the index moves only after success.
void ScriptDriver::step(Runtime& runtime, const ScriptHooks& hooks) {
  while (!finished()) {
    if (!run(commands_[next_], runtime, hooks)) return;
    if (failed_) return;
    // Cleared so that the next waiting command takes its own starting time or count.
    waiting_ = false;
    ++next_;
  }
}

// Returns false only to be called again next frame. True means the command is over, whether it
// succeeded or failed.
bool ScriptDriver::run(const ScriptCommand& c, Runtime& runtime, const ScriptHooks& hooks) {
  const Time& time = runtime.time();
  // A hook that is not set fails the command with the given text; a hook that is set reports
  // success by an empty string.
  auto call = [&](const auto& hook, const char* missing, const auto&... args) {
    if (!hook) return fail(c, missing);
    std::string error = hook(args...);
    if (!error.empty()) fail(c, error);
  };
  if (c.verb == "wait" || c.verb == "wait-game") {
    double now = c.verb == "wait" ? time.realSeconds() : time.gameSeconds();
    // The deadline is fixed on the first call; computing it on each call would push it ahead of
    // the clock forever.
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + c.number;
      realLimit_ = time.realSeconds() + c.number + ScriptLimits::kWaitGameGraceSeconds;
    }
    // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0, and would otherwise cost an extra frame.
    if (now + 1e-9 >= waitUntil_) return true;
    // Game time may stand still, as at time scale 0, so real time bounds this wait too.
    if (c.verb == "wait-game" && time.realSeconds() + 1e-9 >= realLimit_) {
      fail(c, "timed out: game time did not pass in " + formatNumber(c.number + ScriptLimits::kWaitGameGraceSeconds) +
                  " s of real time (time scale " + formatNumber(time.timeScale()) + ")");
      return true;
    }
    return false;
  }
  if (c.verb == "frames") {
    if (!waiting_) {
      waiting_ = true;
      framesLeft_ = c.count;
    }
    // With a count of 2, the calls see 2, 1 and 0 and the third one finishes, two frames after the
    // first. A count of 0 finishes at once.
    return framesLeft_-- <= 0;
  }
  if (c.verb == "until-active") {
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = time.realSeconds() + c.number;
    }
    // Looked up before the deadline is tested, so an object that appears on the last frame still
    // passes.
    if (runtime.find(c.args[0])) return true;
    if (time.realSeconds() + 1e-9 >= waitUntil_) {
      GameObject* inactive = runtime.findIncludingInactive(c.args[0]);
      fail(c, std::string("timed out; found ") + (inactive ? "the object, inactive" : "no such object"));
      return true;
    }
    return false;
  }
  if (c.verb == "click") {
    call(hooks.click, "no event system to click with", c.args[0]);
  } else if (c.verb == "tap") {
    call(hooks.tap, "no input to tap with", c.args[0]);
  } else if (c.verb == "hold" || c.verb == "release") {
    call(hooks.button, "no input to drive", c.args[0], c.verb == "hold");
  } else if (c.verb == "axis") {
    call(hooks.axis, "no input to drive", c.text, static_cast<float>(c.number));
  } else if (c.verb == "ad") {
    call(hooks.ad, "no ads service to drive", c.args[0]);
  } else if (c.verb == "clock") {
    call(hooks.clock, "no device clock to move", c.count);
  } else if (c.verb == "screenshot") {
    call(hooks.screenshot, "no front end draws a screen to capture", c.args[0]);
  } else if (c.verb == "audit") {
    call(hooks.audit, "no front end draws a screen to audit", c.args[0]);
  } else if (c.verb == "expect") {
    expect(c, runtime, hooks);
  }
  // Actions and expectations take a single call, even when they failed.
  return true;
}

void ScriptDriver::expect(const ScriptCommand& c, Runtime& runtime, const ScriptHooks& hooks) {
  const std::string& what = c.args[0];
  auto describe = [](const GameObject* o) {
    return o ? std::string(o->activeInHierarchy() ? "the object, active" : "the object, inactive")
             : std::string("no such object");
  };
  if (what == "scene") {
    int found = runtime.activeScene().buildIndex;
    if (found != c.count) fail(c, "expected scene " + std::to_string(c.count) + ", found scene " + std::to_string(found));
  } else if (what == "active") {
    if (!runtime.find(c.args[1])) fail(c, "expected active, found " + describe(runtime.findIncludingInactive(c.args[1])));
  } else if (what == "inactive") {
    GameObject* o = runtime.findIncludingInactive(c.args[1]);
    // The object must exist, and one switched off through a parent counts as inactive too.
    if (!o || o->activeInHierarchy()) fail(c, "expected inactive, found " + describe(o));
  } else if (what == "absent") {
    if (GameObject* o = runtime.findIncludingInactive(c.args[1])) fail(c, "expected no such object, found " + describe(o));
  } else if (what == "text") {
    GameObject* o = runtime.findIncludingInactive(c.args[1]);
    // Either the raw text or its plain form may match; a failure quotes the raw one.
    const ui::Text* label = o ? o->getComponent<ui::Text>() : nullptr;
    if (!o) {
      fail(c, "expected text '" + c.text + "', found no such object");
    } else if (!label) {
      fail(c, "expected text '" + c.text + "', found no Text component");
    } else if (label->text != c.text && label->plainText() != c.text) {
      fail(c, "expected text '" + c.text + "', found '" + label->text + "'");
    }
  } else if (what == "timescale") {
    double found = runtime.time().timeScale();
    // The tolerance is 1e-6 up to an expected scale of 1 and grows with it above that: 2e-6 for 2.
    if (std::abs(found - c.number) > 1e-6 * std::max(1.0, c.number)) {
      fail(c, "expected time scale " + formatNumber(c.number) + ", found " + formatNumber(found));
    }
  } else if (what == "distance") {
    // Between the two objects' world positions, active or not (a rider's hidden body counts).
    GameObject* from = runtime.findIncludingInactive(c.args[1]);
    GameObject* to = runtime.findIncludingInactive(c.args[2]);
    // With both missing, the first one is named.
    if (!from || !to) return fail(c, "expected two objects, found no object " + (from ? c.args[2] : c.args[1]));
    const double found = Vector3::distance(from->transform().position(), to->transform().position());
    const bool closer = c.args[3] == "<";
    // Both comparisons are strict, so a distance of exactly 5 fails "< 5" as well as "> 5". The
    // negated form also makes a NaN distance fail.
    if (closer ? !(found < c.number) : !(found > c.number)) {
      fail(c, "expected a distance " + c.args[3] + " " + formatNumber(c.number) + " m, found " + formatNumber(found) +
                  " m");
    }
  } else if (what == "key") {
    if (!hooks.readKey) return fail(c, "no settings store");
    std::optional<std::string> value = hooks.readKey(c.args[1]);
    // Values are compared as text, so 1 and 1.0 differ.
    if (!value || *value != c.args[2]) {
      fail(c, "expected " + c.args[1] + " = " + c.args[2] + ", found " + (value ? *value : std::string("no such key")));
    }
  } else if (what == "log") {
    if (!runtime.log().contains(c.text)) fail(c, "expected a trace line containing '" + c.text + "', found none");
  }
}

}  // namespace bv::app
