/*
 * Checks how project configuration is parsed, validated and handed to the input system. Some tests
 * pass JSON straight to fromJson, which throws std::invalid_argument on bad content, while others
 * go through loadFile, which returns an empty result and fills an error string. The last test
 * works a level higher: it writes files under a temporary data root, starts a Runtime on it and
 * reads the outcome from the service and the log.
 */
#include "platform/input/project_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace bv::input {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Without BV_SOURCE_DIR the path is relative to the working directory, so the test then has to run
// from the source root.
fs::path sourceData() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return fs::path(dir ? dir : ".") / "data";
}

TEST(ProjectConfig, ShippedFileNamesWhatTheGameUses) {
  std::string error;
  auto config = ProjectConfig::loadFile(ProjectConfig::defaultPath(sourceData()), error);
  // Stops the test on failure, because config is dereferenced from here on.
  ASSERT_TRUE(config) << error;
  Runtime runtime;
  Input input(runtime, config->input);
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
    EXPECT_TRUE(input.hasAxis(axis)) << axis;
  }
  for (const char* button :
       {"Jump", "Crouch", "Fire1", "Fire2", "Aim", "Reload", "ThrowGrenade", "Melee", "Inventory"}) {
    EXPECT_TRUE(input.hasButton(button)) << button;
  }
  EXPECT_EQ(config->nameToLayer("Default"), 0);
  EXPECT_EQ(config->nameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(config->nameToLayer("UI"), 5);
  // Layer n is bit n: "Default" gives bit 0 and "Water" bit 4, together 0b10001. The unknown name
  // adds no bit and raises no error.
  EXPECT_EQ(config->layerMask({"Default", "Water", "NoSuchLayer"}), 0b10001u);
  // Lookups that find nothing return -1 or an empty string. An empty name must not match a layer
  // that has no name, and 32 is one past the last bit of a 32-bit mask.
  EXPECT_EQ(config->nameToLayer(""), -1);
  EXPECT_EQ(config->layerToName(32), "");
  EXPECT_TRUE(config->hasTag("HitBox"));
  EXPECT_TRUE(config->hasTag("Hitbox"));
  EXPECT_FLOAT_EQ(config->physics.fixedDeltaTime, 0.02f);
}

TEST(ProjectConfig, InvalidFilesNameTheKey) {
  // Pairs a document with the text its error message must start with. Where two entries clash, the
  // later one is blamed: the second "A" is layers[2], and a button named like an axis is reported
  // at the button.
  struct Case {
    const char* json;
    const char* key;
  } cases[] = {
      {R"({"layers": [1]})", "layers[0]"},
      {R"({"layers": ["A", "B", "A"]})", "layers[2]"},
      {R"({"input": {"axes": [{"name": "H"}], "buttons": [{"name": "H"}]}})", "input.buttons[0].name"},
      {R"({"input": {"axes": [{"name": "H", "sensitivty": 3}]}})", "input.axes[0].sensitivty"},
      {R"({"input": {"axes": [{"name": "H", "gravity": -1}]}})", "input.axes[0].gravity"},
      {R"({"input": {"axes": [{"name": "H", "kind": "stick"}]}})", "input.axes[0].kind"},
      {R"({"input": {"buttons": [{"name": "J", "keys": ["Spacebar"]}]}})", "input.buttons[0].keys"},
      {R"({"input": {"buttons": [{"keys": []}]}})", "input.buttons[0].name"},
      {R"({"physics": {"fixedDeltaTime": 0}})", "physics.fixedDeltaTime"},
      {R"({"physics": {"fixedDeltaTime": 1e-50}})", "physics.fixedDeltaTime: expected a number from 0.0001 to 1"},
      {R"({"input": {"axes": [{"name": "H", "sensitivity": 1e39}]}})", "input.axes[0].sensitivity"},
  };
  for (const Case& c : cases) {
    try {
      (void)ProjectConfig::fromJson(Json::parse(c.json));
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::invalid_argument& e) {
      // rfind with position 0 can match only at the start, so the result is 0 when the message
      // begins with the key and npos when the key comes later or not at all.
      EXPECT_EQ(std::string(e.what()).rfind(c.key, 0), 0u) << e.what();
    }
  }
  // The names L0 to L32 are all different, so the duplicate check cannot be what rejects them; 33
  // layers are one more than a 32-bit mask can hold.
  Json many = {{"layers", Json::array()}};
  for (int i = 0; i < 33; ++i) many["layers"].push_back("L" + std::to_string(i));
  EXPECT_THROW((void)ProjectConfig::fromJson(many), std::invalid_argument);

  std::string error;
  auto folder = std::filesystem::temp_directory_path() / ("bv_project_" + std::to_string(::getpid()));
  // Makes project.json itself a directory, so the path exists but cannot be read as a file. The
  // process id keeps parallel runs apart.
  std::filesystem::create_directories(folder / "project.json");
  EXPECT_FALSE(ProjectConfig::loadFile(folder / "project.json", error));
  EXPECT_EQ(error, (folder / "project.json").string() + ": not a regular file");
  std::filesystem::remove_all(folder);
}

TEST(ProjectConfig, LayersFromFileReplaceByIndexAndOtherSectionsAreKept) {
  ProjectConfig c = ProjectConfig::fromJson(
      Json::parse(R"({"layers": ["Default", "Glass"], "navigation": {"agentRadius": 0.5}})"));
  EXPECT_EQ(c.nameToLayer("Glass"), 1);
  // Index 1 now carries "Glass", so the name it replaced no longer resolves.
  EXPECT_EQ(c.nameToLayer("TransparentFX"), -1);
  EXPECT_EQ(c.nameToLayer("UI"), 5);  // not in the file: the engine's name stays
  EXPECT_EQ(c.raw["navigation"]["agentRadius"], 0.5);
}

TEST(ProjectConfig, LayerCollisionsListWhatANamedLayerMeets) {
  ProjectConfig c = ProjectConfig::fromJson(Json::parse(
      R"({"layers": ["Default", "", "", "", "", "", "", "", "Ground", "Player", "Enemy",
                     "", "", "", "", "Trigger"],
          "physics": {"layerCollisions": {"Trigger": ["Player", "Enemy"]}}})"));
  const auto& rows = c.physics.layerCollisions;
  // Row a is a bit mask in which bit b is set when layers a and b meet. In the list above Ground
  // is 8, Player 9, Enemy 10 and Trigger 15.
  auto meet = [&](int a, int b) { return ((rows[static_cast<size_t>(a)] >> b) & 1u) != 0; };
  EXPECT_TRUE(meet(15, 9));
  EXPECT_TRUE(meet(10, 15));
  EXPECT_FALSE(meet(15, 0));
  EXPECT_FALSE(meet(8, 15));  // symmetric: the other side's row is cleared too
  // Trigger does not list itself, so two triggers do not meet.
  EXPECT_FALSE(meet(15, 15));
  EXPECT_TRUE(meet(0, 8));    // layers named nowhere meet everything
  // Player appears in Trigger's list but has no list of its own, so its other pairs stay set.
  EXPECT_TRUE(meet(9, 9));
  EXPECT_EQ(ProjectConfig::fromJson(Json::parse("{}")).physics.layerCollisions, allLayersCollide());

  // In turn: an unknown layer as key, an unknown layer in a list, a string where a list belongs,
  // and a list where an object belongs.
  for (const char* bad : {R"({"physics": {"layerCollisions": {"NoSuchLayer": []}}})",
                          R"({"physics": {"layerCollisions": {"Default": ["NoSuchLayer"]}}})",
                          R"({"physics": {"layerCollisions": {"Default": "Water"}}})",
                          R"({"physics": {"layerCollisions": ["Default"]}})"}) {
    try {
      (void)ProjectConfig::fromJson(Json::parse(bad));
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind("physics.layerCollisions", 0), 0u) << e.what();
    }
  }
}

TEST(ProjectSettings, ReadsTheDataRootAndReportsBadFiles) {
  fs::path root = fs::temp_directory_path() / ("bv_project_test_" + std::to_string(::getpid()));
  fs::create_directories(root / "config");
  {
    // Each Runtime lives in its own block, so it is gone before the file is rewritten and the next
    // one starts with a fresh log.
    Runtime runtime(RuntimeOptions{root});
    EXPECT_TRUE(runtime.service<ProjectSettings>().config().tags.empty());
    EXPECT_TRUE(runtime.log().contains("no project configuration"));
  }
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the next Runtime reads the file.
  std::ofstream(root / "config/project.json") << R"({"tags": [3]})";
  {
    Runtime runtime(RuntimeOptions{root});
    runtime.service<ProjectSettings>();
    EXPECT_TRUE(runtime.log().contains("tags: expected a string"));
    EXPECT_EQ(runtime.log().errorCount(), 1u);
  }
  std::ofstream(root / "config/project.json")
      << R"({"tags": ["Player"], "input": {"buttons": [{"name": "Jump"}]}})";
  {
    Runtime runtime(RuntimeOptions{root});
    EXPECT_TRUE(runtime.service<ProjectSettings>().config().hasTag("Player"));
    EXPECT_TRUE(runtime.service<Input>().hasButton("Jump"));  // Input reads the same settings
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace bv::input
