#include "app/script_driver.h"

#include <cstdlib>
#include <sstream>

#include "platform/core/runtime.h"

namespace bv::app {

namespace {

const std::vector<std::pair<std::string, std::pair<size_t, size_t>>> kVerbs = {
    {"wait", {1, 1}},   {"wait-game", {1, 1}}, {"frames", {1, 1}}, {"until-active", {1, 2}},
    {"click", {1, 1}},  {"hold", {1, 1}},      {"release", {1, 1}}, {"axis", {2, 2}},
    {"ad", {1, 1}},     {"expect", {2, 99}},
};

bool parseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

}  // namespace

bool ScriptDriver::load(const std::string& text, const std::string& fileName, std::string& error) {
  fileName_ = fileName;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScriptCommand c;
    c.line = number;
    if (!(words >> c.verb)) continue;
    std::getline(words, c.rest);
    c.rest.erase(0, c.rest.find_first_not_of(" \t"));
    c.rest.erase(c.rest.find_last_not_of(" \t\r") + 1);
    std::istringstream args(c.rest);
    for (std::string a; args >> a;) c.args.push_back(a);
    auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](auto& v) { return v.first == c.verb; });
    auto where = fileName + ":" + std::to_string(number) + ": ";
    if (verb == kVerbs.end()) {
      error = where + "unknown command '" + c.verb + "'";
      return false;
    }
    if (c.args.size() < verb->second.first || c.args.size() > verb->second.second) {
      error = where + "wrong number of arguments for '" + c.verb + "'";
      return false;
    }
    double n = 0;
    bool numeric = c.verb == "wait" || c.verb == "wait-game" || c.verb == "frames";
    if ((numeric && !parseNumber(c.args[0], n)) || (c.verb == "axis" && !parseNumber(c.args[1], n)) ||
        (c.verb == "until-active" && c.args.size() == 2 && !parseNumber(c.args[1], n))) {
      error = where + "expected a number in '" + c.verb + " " + c.rest + "'";
      return false;
    }
    if (c.verb == "ad" && c.args[0] != "watch" && c.args[0] != "close" && c.args[0] != "fail") {
      error = where + "ad takes watch, close or fail";
      return false;
    }
    if (c.verb == "expect") {
      const std::string& what = c.args[0];
      bool ok = (what == "scene" && c.args.size() == 2 && parseNumber(c.args[1], n)) ||
                ((what == "active" || what == "inactive") && c.args.size() == 2) ||
                (what == "key" && c.args.size() == 3) || what == "log";
      if (!ok) {
        error = where + "expect takes: scene N | active PATH | inactive PATH | key KEY VALUE | log TEXT";
        return false;
      }
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

void ScriptDriver::fail(const ScriptCommand& c, const std::string& message) {
  failed_ = true;
  failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + c.verb + " " + c.rest + ": " + message;
}

void ScriptDriver::step(Runtime& runtime, const ScriptHooks& hooks) {
  while (!finished()) {
    if (!run(commands_[next_], runtime, hooks)) return;
    if (failed_) return;
    waiting_ = false;
    ++next_;
  }
}

bool ScriptDriver::run(const ScriptCommand& c, Runtime& runtime, const ScriptHooks& hooks) {
  const Time& time = runtime.time();
  auto call = [&](const std::function<std::string()>& f, const char* missing) {
    if (!f) return fail(c, missing);
    std::string error = f();
    if (!error.empty()) fail(c, error);
  };
  if (c.verb == "wait" || c.verb == "wait-game") {
    double now = c.verb == "wait" ? time.realSeconds() : time.gameSeconds();
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + std::strtod(c.args[0].c_str(), nullptr);
    }
    return now + 1e-9 >= waitUntil_;
  }
  if (c.verb == "frames") {
    if (!waiting_) {
      waiting_ = true;
      framesLeft_ = std::atoi(c.args[0].c_str());
    }
    return framesLeft_-- <= 0;
  }
  if (c.verb == "until-active") {
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = time.realSeconds() + (c.args.size() == 2 ? std::strtod(c.args[1].c_str(), nullptr) : 30.0);
    }
    if (runtime.find(c.args[0])) return true;
    if (time.realSeconds() >= waitUntil_) {
      GameObject* inactive = runtime.findIncludingInactive(c.args[0]);
      fail(c, std::string("timed out; found ") + (inactive ? "the object, inactive" : "no such object"));
      return true;
    }
    return false;
  }
  if (c.verb == "click") {
    call([&] { return hooks.click(c.args[0]); }, "no event system to click with");
  } else if (c.verb == "hold" || c.verb == "release") {
    call([&] { return hooks.button(c.args[0], c.verb == "hold"); }, "no input to drive");
  } else if (c.verb == "axis") {
    call([&] { return hooks.axis(c.args[0], std::strtof(c.args[1].c_str(), nullptr)); },
         "no input to drive");
  } else if (c.verb == "ad") {
    call([&] { return hooks.ad(c.args[0]); }, "no ads service to drive");
  } else if (c.verb == "expect") {
    const std::string& what = c.args[0];
    if (what == "scene") {
      int wanted = std::atoi(c.args[1].c_str());
      int found = runtime.activeScene().buildIndex;
      if (found != wanted) fail(c, "expected scene " + std::to_string(wanted) + ", found scene " + std::to_string(found));
    } else if (what == "active") {
      if (!runtime.find(c.args[1])) {
        fail(c, runtime.findIncludingInactive(c.args[1]) ? "expected active, found inactive" : "expected active, found no such object");
      }
    } else if (what == "inactive") {
      GameObject* o = runtime.findIncludingInactive(c.args[1]);
      if (!o) fail(c, "expected inactive, found no such object");
      else if (o->activeInHierarchy()) fail(c, "expected inactive, found active");
    } else if (what == "key") {
      if (!hooks.readKey) return fail(c, "no settings store"), true;
      std::optional<std::string> value = hooks.readKey(c.args[1]);
      if (!value || *value != c.args[2]) {
        fail(c, "expected " + c.args[1] + " = " + c.args[2] + ", found " + (value ? *value : std::string("no such key")));
      }
    } else if (what == "log") {
      std::string text = c.rest.substr(c.rest.find("log") + 3);
      text.erase(0, text.find_first_not_of(" \t"));
      if (!runtime.log().contains(text)) fail(c, "expected a trace line containing '" + text + "', found none");
    }
  }
  return true;
}

}  // namespace bv::app
