#pragma once
// The project configuration, data/config/project.json: tags, the 32 layer names, the
// virtual input axes and buttons, and the physics step. Input reads its section here;
// physics reads its layer names (nameToLayer / layerMask) from the same object, through the
// ProjectSettings service, so a layer is named in exactly one place.
//
// Format (every section optional; unknown top-level sections are kept in `raw`):
//   {"tags": ["Player", ...],
//    "layers": ["Default", "TransparentFX", ...],            at most 32, "" for unused
//    "input": {"axes": [{"name": "Horizontal", "gravity": 3, "sensitivity": 3,
//                        "deadZone": 0.001, "snap": true, "kind": "analog",
//                        "positive": ["RightArrow"], "negative": ["LeftArrow"]}, ...],
//              "buttons": [{"name": "Jump", "keys": ["Space"]}, ...]},
//    "physics": {"fixedDeltaTime": 0.02,
//                "layerCollisions": {"Trigger": ["Player", "Enemy"]}}}   a layer named here
//                                      collides only with the layers listed for it

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/key.h"

namespace bv {
class Runtime;
}

namespace bv::input {

inline constexpr int kLayerCount = 32;

// analog: a stick or key pair, clamped to [-1, 1] and smoothed; delta: a per-frame motion
// (look pad, mouse), scaled by sensitivity and never smoothed.
enum class AxisKind { Analog, Delta };

struct AxisConfig {
  std::string name;
  AxisKind kind = AxisKind::Analog;
  float gravity = 3.0f;       // units per second back towards 0 with no input
  float sensitivity = 3.0f;   // analog: units per second towards the input; delta: scale
  float deadZone = 0.001f;    // |input| below this reads as 0
  bool snap = true;           // an input of the other sign jumps the value to 0 first
  std::vector<Key> positive;  // keys that push the axis to +1 / -1
  std::vector<Key> negative;
};

struct ButtonConfig {
  std::string name;
  std::vector<Key> keys;  // keys that hold the button
};

struct InputConfig {
  std::vector<AxisConfig> axes;
  std::vector<ButtonConfig> buttons;
};

// Every layer meets every layer.
inline std::array<std::uint32_t, kLayerCount> allLayersCollide() {
  std::array<std::uint32_t, kLayerCount> rows{};
  rows.fill(~0u);
  return rows;
}

struct PhysicsConfig {
  float fixedDeltaTime = 0.02f;
  // The layer collision matrix: bit b of row a set when layers a and b collide; symmetric.
  std::array<std::uint32_t, kLayerCount> layerCollisions = allLayersCollide();
};

struct ProjectConfig {
  std::vector<std::string> tags;
  // The engine's own layers are named from the start; a file's list replaces them index by
  // index.
  std::array<std::string, kLayerCount> layers{"Default", "TransparentFX", "Ignore Raycast", "",
                                              "Water", "UI"};
  InputConfig input;
  PhysicsConfig physics;
  nlohmann::json raw = nlohmann::json::object();  // the whole file, for sections read elsewhere

  // Throws std::invalid_argument naming the key for wrong types, unknown keys inside the
  // known sections, more than 32 layers, duplicate layer or input names, negative axis
  // settings, unknown key names and a fixed step that is not positive.
  [[nodiscard]] static ProjectConfig fromJson(const nlohmann::json& json);
  // Nothing, with `error` set ("<path>: ..."), when the file is missing or invalid.
  [[nodiscard]] static std::optional<ProjectConfig> loadFile(const std::filesystem::path& path,
                                                             std::string& error);
  static std::filesystem::path defaultPath(const std::filesystem::path& dataRoot) {
    return dataRoot / "config" / "project.json";
  }

  // Layer index of a name, -1 when no layer has it (an empty name never matches).
  int nameToLayer(std::string_view name) const;
  // Name of a layer, empty for an unnamed layer or an index outside 0..31.
  std::string layerToName(int layer) const;
  // Bit mask of the named layers; unknown names add nothing.
  unsigned layerMask(std::initializer_list<std::string_view> names) const;
  bool hasTag(std::string_view tag) const;
};

// The runtime's project configuration, read once from
// <data root>/config/project.json when the service is first used. A missing file is a
// warning and a malformed one an error; either leaves an empty configuration (no tags,
// layers, axes or buttons). Main thread only.
class ProjectSettings {
 public:
  explicit ProjectSettings(Runtime& runtime);
  explicit ProjectSettings(ProjectConfig config) : config_(std::move(config)) {}

  const ProjectConfig& config() const { return config_; }
  // Replaces the configuration (tests, a --config option). Services that copied a section
  // when they were made (Input) are configured separately.
  void set(ProjectConfig config) { config_ = std::move(config); }
  // Why the project file could not be used (the defaults are in force); empty when it was
  // read or there is none. The player does not start on a broken project file.
  const std::string& loadError() const { return loadError_; }

 private:
  ProjectConfig config_;
  std::string loadError_;
};

}  // namespace bv::input
