#pragma once
// Ad-unit identifier lists of one deployment, in order of preference for each ad kind.
// A runtime service: the composition root fills it from the deployment configuration, and
// the ad mediation manager takes from here every list its scene leaves empty.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bv {

struct AdUnitIds {
  std::vector<std::string> banner;
  std::vector<std::string> bigBanner;
  std::vector<std::string> interstitial;
  std::vector<std::string> rewarded;
  std::vector<std::string> rewardedInterstitial;
  std::vector<std::string> appOpen;
  std::vector<std::string> adaptiveBanner;

  // {"banner": ["id", ...], "bigBanner": [...], "interstitial": [...], "rewarded": [...],
  //  "rewardedInterstitial": [...], "appOpen": [...], "adaptiveBanner": [...]}; every key
  // optional. Unknown keys and values that are not arrays of strings throw
  // std::invalid_argument naming the key.
  [[nodiscard]] static AdUnitIds fromJson(const nlohmann::json& json);
};

}  // namespace bv
