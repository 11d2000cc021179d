/*
 * Reads the project file into a ProjectConfig, checking the known sections strictly, and answers
 * layer and tag lookups on the result. ProjectSettings calls loadFile(), which parses the file and
 * passes the JSON to fromJson(). The helpers for single values report a bad one through fail(),
 * and loadFile() turns the exception into an error text headed by the path. Absent sections keep
 * their defaults. Layers are read before physics, because the collision lists refer to them by
 * name.
 */
#include "platform/input/project_config.h"

#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

#include "platform/core/json_file.h"
#include "platform/core/runtime.h"

namespace bv::input {

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& key, const std::string& message) {
  throw std::invalid_argument(key + ": " + message);
}

// Catches misspelt settings, which would otherwise be passed over and leave the default in force.
void onlyKeys(const Json& object, const std::string& where,
              std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) fail(where + "." + key, "unknown key");
  }
}

// Callers check with contains() first, since at() throws for a missing key. The result refers into
// parent and must not outlive it.
const Json& objectAt(const Json& parent, const char* key, const std::string& where) {
  const Json& value = parent.at(key);
  if (!value.is_object()) fail(where, "expected an object");
  return value;
}

std::string stringAt(const Json& value, const std::string& where) {
  if (!value.is_string()) fail(where, "expected a string");
  return value.get<std::string>();
}

float numberAt(const Json& object, const char* key, const std::string& where, float fallback) {
  // This test must come first: operator[] on a const nlohmann::json object with a missing key is
  // undefined behaviour.
  if (!object.contains(key)) return fallback;
  const Json& value = object[key];
  if (!value.is_number()) fail(where + "." + key, "expected a number");
  float f = value.get<float>();
  // A number too large for a float, such as 1e39, becomes infinity and is refused here.
  if (!std::isfinite(f) || f < 0.0f) fail(where + "." + key, "expected a number >= 0");
  return f;
}

// {"Trigger": ["Player", "Enemy"]}: each named layer collides only with the layers listed for
// it, on both sides of the matrix; layers named nowhere keep colliding with every layer.
void readLayerCollisions(ProjectConfig& config, const Json& rows) {
  auto layerAt = [&](const std::string& name, const std::string& where) {
    int layer = config.nameToLayer(name);
    if (layer < 0) fail(where, "unknown layer '" + name + "'");
    return layer;
  };
  std::array<std::uint32_t, kLayerCount>& matrix = config.physics.layerCollisions;
  for (const auto& [name, list] : rows.items()) {
    const std::string where = "physics.layerCollisions." + name;
    const int row = layerAt(name, where);
    if (!list.is_array()) fail(where, "expected an array of layer names");
    // Example: with Player at 8, Enemy at 9 and Trigger at 10, listing Player and Enemy for
    // Trigger gives meets = 0x300. Row 10 keeps bits 8 and 9, and bit 10 is cleared in the rows
    // other than 8 and 9. Row 10 is among them, so Trigger does not meet itself unless listed.
    std::uint32_t meets = 0;
    for (const Json& entry : list) meets |= 1u << layerAt(stringAt(entry, where), where);
    for (int other = 0; other < kLayerCount; ++other) {
      if ((meets >> other) & 1u) continue;
      // Bits are only cleared, and in pairs, which keeps the matrix symmetric and the result
      // independent of the order of the rows. When two named layers disagree, the pair does not
      // collide.
      matrix[static_cast<size_t>(row)] &= ~(1u << other);
      matrix[static_cast<size_t>(other)] &= ~(1u << row);
    }
  }
}

std::vector<Key> keysAt(const Json& object, const char* key, const std::string& where) {
  std::vector<Key> keys;
  if (!object.contains(key)) return keys;
  const Json& list = object[key];
  std::string at = where + "." + key;
  if (!list.is_array()) fail(at, "expected an array of key names");
  for (const Json& entry : list) {
    std::string name = stringAt(entry, at);
    std::optional<Key> k = keyFromName(name);
    // keyFromName() does not know "None", so a key list cannot hold it.
    if (!k) fail(at, "unknown key '" + name + "'");
    keys.push_back(*k);
  }
  return keys;
}

const Json& arrayAt(const Json& parent, const char* key, const std::string& where) {
  const Json& value = parent.at(key);
  if (!value.is_array()) fail(where, "expected an array");
  return value;
}

InputConfig readInput(const Json& section) {
  onlyKeys(section, "input", {"axes", "buttons"});
  InputConfig config;
  // One set serves axes and buttons, because Input keeps both in one map and would drop the second
  // of two equal names.
  std::set<std::string, std::less<>> names;
  auto claim = [&names](const std::string& name, const std::string& where) {
    if (name.empty()) fail(where + ".name", "must not be empty");
    if (!names.insert(name).second) fail(where + ".name", "'" + name + "' is defined twice");
  };
  if (section.contains("axes")) {
    const Json& axes = arrayAt(section, "axes", "input.axes");
    for (size_t i = 0; i < axes.size(); ++i) {
      std::string where = "input.axes[" + std::to_string(i) + "]";
      if (!axes[i].is_object()) fail(where, "expected an object");
      const Json& a = axes[i];
      onlyKeys(a, where,
               {"name", "kind", "gravity", "sensitivity", "deadZone", "snap", "positive", "negative"});
      AxisConfig axis;
      // A missing name becomes null here and fails in stringAt() with its place, such as
      // input.axes[0].name. value() itself throws on anything but an object, hence the check
      // above.
      axis.name = stringAt(a.value("name", Json()), where + ".name");
      claim(axis.name, where);
      if (a.contains("kind")) {
        std::string kind = stringAt(a["kind"], where + ".kind");
        if (kind == "analog") {
          axis.kind = AxisKind::Analog;
        } else if (kind == "delta") {
          axis.kind = AxisKind::Delta;
        } else {
          fail(where + ".kind", "expected \"analog\" or \"delta\", found '" + kind + "'");
        }
      }
      // The field's current value is the fallback, so a setting left out keeps the default from
      // AxisConfig.
      axis.gravity = numberAt(a, "gravity", where, axis.gravity);
      axis.sensitivity = numberAt(a, "sensitivity", where, axis.sensitivity);
      axis.deadZone = numberAt(a, "deadZone", where, axis.deadZone);
      if (a.contains("snap")) {
        if (!a["snap"].is_boolean()) fail(where + ".snap", "expected true or false");
        axis.snap = a["snap"].get<bool>();
      }
      axis.positive = keysAt(a, "positive", where);
      axis.negative = keysAt(a, "negative", where);
      config.axes.push_back(std::move(axis));
    }
  }
  if (section.contains("buttons")) {
    const Json& buttons = arrayAt(section, "buttons", "input.buttons");
    for (size_t i = 0; i < buttons.size(); ++i) {
      std::string where = "input.buttons[" + std::to_string(i) + "]";
      if (!buttons[i].is_object()) fail(where, "expected an object");
      const Json& b = buttons[i];
      onlyKeys(b, where, {"name", "keys"});
      ButtonConfig button;
      button.name = stringAt(b.value("name", Json()), where + ".name");
      claim(button.name, where);
      button.keys = keysAt(b, "keys", where);
      config.buttons.push_back(std::move(button));
    }
  }
  return config;
}

}  // namespace

ProjectConfig ProjectConfig::fromJson(const Json& json) {
  if (!json.is_object()) fail("project", "expected an object");
  ProjectConfig config;
  config.raw = json;
  if (json.contains("tags")) {
    for (const Json& tag : arrayAt(json, "tags", "tags")) config.tags.push_back(stringAt(tag, "tags"));
  }
  if (json.contains("layers")) {
    const Json& layers = arrayAt(json, "layers", "layers");
    // Checked before the loop, which writes into an array of fixed size.
    if (layers.size() > kLayerCount) fail("layers", "at most 32 layers");
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < layers.size(); ++i) {
      std::string name = stringAt(layers[i], "layers[" + std::to_string(i) + "]");
      if (!name.empty() && !seen.insert(name).second) {
        fail("layers[" + std::to_string(i) + "]", "'" + name + "' names two layers");
      }
      // A list shorter than the defaults leaves the rest in place: after three entries, index 4 is
      // still "Water".
      config.layers[i] = std::move(name);
    }
  }
  if (json.contains("input")) config.input = readInput(objectAt(json, "input", "input"));
  if (json.contains("physics")) {
    const Json& physics = objectAt(json, "physics", "physics");
    onlyKeys(physics, "physics", {"fixedDeltaTime", "layerCollisions"});
    if (physics.contains("fixedDeltaTime")) {
      // The range is tested as a double: 0.0001 rounded to float lies slightly below 1e-4 and
      // would be refused.
      const Json& step = physics["fixedDeltaTime"];
      // Beyond this range the step would round to 0 or swallow whole seconds.
      if (!step.is_number() || !(step.get<double>() >= 1e-4 && step.get<double>() <= 1.0)) {
        fail("physics.fixedDeltaTime", "expected a number from 0.0001 to 1");
      }
      config.physics.fixedDeltaTime = step.get<float>();
    }
    if (physics.contains("layerCollisions")) {
      readLayerCollisions(config, objectAt(physics, "layerCollisions", "physics.layerCollisions"));
    }
  }
  return config;
}

std::optional<ProjectConfig> ProjectConfig::loadFile(const std::filesystem::path& path,
                                                     std::string& error) {
  std::error_code ec;
  // The error_code overload reports failure without throwing; a path that cannot be examined
  // counts as missing.
  if (!std::filesystem::exists(path, ec)) {
    error = path.string() + ": missing project configuration";
    return std::nullopt;
  }
  std::optional<Json> json = readJsonFile(path, error);
  if (!json) return std::nullopt;
  try {
    // Errors from fail() and from the JSON library both derive from std::exception, so the handler
    // below catches them alike.
    return fromJson(*json);
  } catch (const std::exception& e) {
    error = path.string() + ": " + e.what();
    return std::nullopt;
  }
}

int ProjectConfig::nameToLayer(std::string_view name) const {
  // Unused layers hold empty names, so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (layers[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string ProjectConfig::layerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return {};
  return layers[static_cast<size_t>(layer)];
}

unsigned ProjectConfig::layerMask(std::initializer_list<std::string_view> names) const {
  unsigned mask = 0;
  for (std::string_view name : names) {
    int layer = nameToLayer(name);
    // Shifting by -1 would be undefined, so unknown names are skipped. Default at 0 and UI at 5
    // give 1 | 32 = 33.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

bool ProjectConfig::hasTag(std::string_view tag) const {
  for (const std::string& t : tags) {
    if (t == tag) return true;
  }
  return false;
}

ProjectSettings::ProjectSettings(Runtime& runtime) {
  std::filesystem::path path = ProjectConfig::defaultPath(runtime.dataRoot());
  std::error_code ec;
  // Tested here as well as in loadFile(), so that a missing file gives a warning and leaves
  // loadError_ empty.
  if (!std::filesystem::exists(path, ec)) {
    runtime.log().warning("ProjectSettings: no project configuration at " + path.string() +
                          "; only the engine layers are named, no tags, axes or buttons");
    return;
  }
  std::string error;
  if (std::optional<ProjectConfig> loaded = ProjectConfig::loadFile(path, error)) {
    config_ = std::move(*loaded);
  } else {
    // config_ keeps its defaults; nothing from the rejected file is taken over.
    loadError_ = error;
    runtime.log().error("ProjectSettings: " + error);
  }
}

}  // namespace bv::input
