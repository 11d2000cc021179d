/*
 * Feeds JSON text to DeviceConfig::fromJson and checks both outcomes: a filled config, or
 * std::invalid_argument whose message names the offending key. Accepted input is compared field by
 * field. Refused input runs through a table that pairs the text with a fragment the message must
 * contain.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/device_config.h"

namespace bv::device {
namespace {

TEST(DeviceConfigTest, ReadsEveryKey) {
  const auto config = DeviceConfig::fromJson(nlohmann::json::parse(R"({
    "productName": "Brumvale Test",
    "applicationId": "com.example.brumvale",
    "platformName": "Android",
    "reachability": "ReachableViaCarrierDataNetwork",
    "screen": {"width": 2400, "height": 1080, "dpi": 0},
    "systemMemoryMb": 2048,
    "clockOffsetSeconds": -3600,
    "installedPackages": ["com.example.a"],
    "desktop": "off",
    "urlOpener": ["gio", "open"]
  })"));
  EXPECT_EQ(config.productName, "Brumvale Test");
  EXPECT_EQ(config.applicationId, "com.example.brumvale");
  EXPECT_EQ(config.platformName, "Android");
  EXPECT_EQ(config.reachability, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(config.screenWidth, 2400);
  EXPECT_EQ(config.screenHeight, 1080);
  // A dpi of 0 is accepted, while the rejection table refuses a width of 0 and a dpi of -1.
  EXPECT_EQ(config.dpi, 0.0f);
  EXPECT_EQ(config.systemMemoryMb, 2048);
  EXPECT_EQ(config.clockOffsetSeconds, -3600);
  EXPECT_EQ(config.installedPackages, std::vector<std::string>{"com.example.a"});
  EXPECT_EQ(config.desktop, DesktopMode::Off);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(config.urlOpener, (std::vector<std::string>{"gio", "open"}));

  // Reachability may be given as a number as well as a name, and a plain string for urlOpener
  // becomes a list of one.
  EXPECT_EQ(DeviceConfig::fromJson(nlohmann::json::parse(R"({"reachability": 0})")).reachability,
            NetworkReachability::NotReachable);
  EXPECT_EQ(DeviceConfig::fromJson(nlohmann::json::parse(R"({"urlOpener": "open"})")).urlOpener,
            std::vector<std::string>{"open"});
}

TEST(DeviceConfigTest, RejectsBadInputNamingTheKey) {
  // Quotes belong to the expected fragment, so 'product' can't match a message about
  // 'productName'; nested keys carry their path. Among the clock offsets, 18446744073709551615
  // doesn't fit a signed 64-bit integer and would turn into -1, a valid offset, if it were simply
  // cast.
  const std::vector<std::pair<const char*, const char*>> cases{
      {R"({"product": "x"})", "'product'"},
      {R"({"productName": 3})", "'productName'"},
      {R"({"reachability": "Wifi"})", "'reachability'"},
      {R"({"reachability": 3})", "'reachability'"},
      {R"({"screen": {"width": 0}})", "'screen.width'"},
      {R"({"screen": {"dpi": -1}})", "'screen.dpi'"},
      {R"({"screen": {"depth": 1}})", "'screen.depth'"},
      {R"({"systemMemoryMb": -5})", "'systemMemoryMb'"},
      {R"({"desktop": "maybe"})", "'desktop'"},
      {R"({"urlOpener": ""})", "'urlOpener'"},
      {R"({"installedPackages": "a"})", "'installedPackages'"},
      {R"(42)", "'device'"},
      {R"({"clockOffsetSeconds": 9223372036854775807})", "'clockOffsetSeconds' must be an integer from -3155760000"},
      {R"({"clockOffsetSeconds": 18446744073709551615})", "'clockOffsetSeconds'"},
      {R"({"clockOffsetSeconds": -3155760001})", "'clockOffsetSeconds'"},
      {R"({"clockOffsetSeconds": 1.5})", "'clockOffsetSeconds'"},
  };
  for (const auto& [text, key] : cases) {
    SCOPED_TRACE(text);
    try {
      (void)DeviceConfig::fromJson(nlohmann::json::parse(text));
      // Reached when fromJson returns normally. The failure is non-fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace bv::device
