/*
 * Feeds JSON to the parser of the simulated ad settings and compares the result with what was
 * written. One large document covers the accepted forms, an empty object must leave the defaults
 * standing, and each document in a table of bad ones must throw std::invalid_argument with the
 * path of the offending key in the message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/ads/simulated_ads_config.h"

namespace bv::ads {
namespace {

TEST(AdsConfigTest, ReadsEveryKey) {
  const auto json = nlohmann::json::parse(R"({
    "adapters": [{"name": "NetA", "state": "Ready"}, {"name": "NetB", "state": 0}],
    "networks": ["A", "B", "C"],
    "initDelaySeconds": 0.1,
    "loadLatencySeconds": 0,
    "watchSeconds": 2.5,
    "closeSeconds": 0.2,
    "viewer": "close",
    "fullScreenAdBackgroundsApp": false,
    "fill": {"default": false, "banner": true,
             "interstitial": {"fill": true, "ids": {"bad": false}, "failAll": true}},
    "revenue": {"default": {"value": 5, "currency": "EUR"}, "appOpen": {"value": 1200},
                "banner": false},
    "reward": {"type": "coins", "amount": 500},
    "screen": {"widthDp": 800, "heightDp": 480}
  })");
  const SimulatedAdsConfig config = SimulatedAdsConfig::fromJson(json);

  ASSERT_EQ(config.adapters.size(), 2u);
  EXPECT_EQ(config.adapters[0].name, "NetA");
  EXPECT_EQ(config.adapters[0].state, AdapterState::Ready);
  // A state may be given by name or by number; 0 reads as NotReady.
  EXPECT_EQ(config.adapters[1].state, AdapterState::NotReady);
  EXPECT_EQ(config.networks, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_DOUBLE_EQ(config.initDelaySeconds, 0.1);
  EXPECT_DOUBLE_EQ(config.loadLatencySeconds, 0.0);
  EXPECT_DOUBLE_EQ(config.watchSeconds, 2.5);
  EXPECT_DOUBLE_EQ(config.closeSeconds, 0.2);
  EXPECT_EQ(config.viewerDefault, ViewerOutcome::Close);
  EXPECT_FALSE(config.fullScreenAdBackgroundsApp);

  EXPECT_TRUE(config.fillFor(AdKind::Banner).fill);
  EXPECT_FALSE(config.fillFor(AdKind::AppOpen).fill) << "default applies to unnamed kinds";
  // The object form keeps its parts side by side: failAll does not overwrite fill, and the
  // identifier rules have their own map.
  EXPECT_TRUE(config.fillFor(AdKind::Interstitial).fill);
  EXPECT_TRUE(config.fillFor(AdKind::Interstitial).failAll);
  EXPECT_FALSE(config.fillFor(AdKind::Interstitial).byId.at("bad"));

  // Interstitials have no revenue entry, so they take the default one whole.
  EXPECT_EQ(config.revenueFor(AdKind::Interstitial).value, 5);
  EXPECT_EQ(config.revenueFor(AdKind::Interstitial).currencyCode, "EUR");
  EXPECT_EQ(config.revenueFor(AdKind::AppOpen).value, 1200);
  // Fallback works field by field: app-open gives only a value, and the currency comes from the
  // default entry.
  EXPECT_EQ(config.revenueFor(AdKind::AppOpen).currencyCode, "EUR");
  EXPECT_FALSE(config.revenueFor(AdKind::Banner).enabled);

  EXPECT_EQ(config.reward.type, "coins");
  EXPECT_DOUBLE_EQ(config.reward.amount, 500.0);
  EXPECT_EQ(config.screenWidthDp, 800);
  EXPECT_EQ(config.screenHeightDp, 480);
}

TEST(AdsConfigTest, EmptyObjectKeepsTheDefaults) {
  const SimulatedAdsConfig config = SimulatedAdsConfig::fromJson(nlohmann::json::object());
  // Sizes and latency are compared with a default-constructed object, so changing those defaults
  // does not break the test.
  const SimulatedAdsConfig defaults;
  EXPECT_EQ(config.adapters.size(), defaults.adapters.size());
  EXPECT_DOUBLE_EQ(config.loadLatencySeconds, defaults.loadLatencySeconds);
  EXPECT_EQ(config.viewerDefault, ViewerOutcome::Watch);
}

TEST(AdsConfigTest, RejectsBadInputNamingTheKey) {
  // The quotes belong to the expected text, so the whole path has to match: 'latency' cannot be
  // satisfied by a longer key. An error in the top-level value itself is reported as 'ads'.
  const std::vector<std::pair<const char*, const char*>> cases{
      {R"({"latency": 1})", "'latency'"},
      {R"({"loadLatencySeconds": -1})", "'loadLatencySeconds'"},
      {R"({"watchSeconds": "1"})", "'watchSeconds'"},
      {R"({"viewer": "skip"})", "'viewer'"},
      {R"({"adapters": [{"name": "A", "state": "Maybe"}]})", "'adapters[0].state'"},
      {R"({"adapters": [{"state": 1}]})", "'adapters[0].name'"},
      {R"({"fill": {"video": true}})", "'fill.video'"},
      {R"({"fill": {"banner": {"ids": {"x": 1}}}})", "'fill.banner.ids.x'"},
      {R"({"revenue": {"banner": {"value": 1.5}}})", "'revenue.banner.value'"},
      {R"({"screen": {"widthDp": 0}})", "'screen.widthDp'"},
      {R"([])", "'ads'"},
  };
  for (const auto& [text, key] : cases) {
    SCOPED_TRACE(text);
    try {
      (void)SimulatedAdsConfig::fromJson(nlohmann::json::parse(text));
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the next case.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace bv::ads
