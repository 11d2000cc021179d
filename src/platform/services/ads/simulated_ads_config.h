#pragma once

// Settings of the simulated mediation SDK. Defaults suit tests and headless play; the
// deployment configuration overrides them (keys in docs/services.md).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/ads/ads_types.h"

namespace bv::ads {

enum class AdKind { Banner, Interstitial, RewardedVideo, RewardedInterstitial, AppOpen };
inline constexpr std::size_t kAdKindCount = 5;

// Trace name ("rewarded video") and configuration key ("rewardedVideo") of a kind.
[[nodiscard]] const char* displayName(AdKind kind);
[[nodiscard]] const char* configKey(AdKind kind);

// What the simulated user does with a full-screen ad that starts showing.
enum class ViewerOutcome {
  Watch,  // watches to the end: reward (rewarded kinds), then closed / dismissed
  Close,  // closes early: closed / dismissed only
  Fail,   // the ad fails to show: failed to show / present only
};

[[nodiscard]] const char* toString(ViewerOutcome outcome);
[[nodiscard]] std::optional<ViewerOutcome> parseViewerOutcome(const std::string& text);

struct FillRule {
  bool fill = true;                     // identifiers without an entry below
  std::map<std::string, bool> byId;     // per identifier
  bool failAll = false;                 // overrides both
};

struct RevenueRule {
  bool enabled = true;
  std::int64_t value = 1000;
  std::string currencyCode = "USD";
};

struct SimulatedAdsConfig {
  std::vector<AdapterStatus> adapters{{"SimulatedAdapter", AdapterState::Ready}};
  // Networks with consent interfaces; empty means one per adapter, by adapter name.
  std::vector<std::string> networks;
  double initDelaySeconds = 0.25;
  double loadLatencySeconds = 0.5;
  double watchSeconds = 1.0;
  double closeSeconds = 0.5;
  ViewerOutcome viewerDefault = ViewerOutcome::Watch;
  // Showing a full-screen ad sends the app to the background (as on phones where the ad
  // runs in its own screen); with this off, only the pause switch does.
  bool fullScreenAdBackgroundsApp = true;
  std::array<FillRule, kAdKindCount> fill{};
  std::array<RevenueRule, kAdKindCount> revenue{};
  Reward reward{"Reward", 1.0};
  int screenWidthDp = 640;
  int screenHeightDp = 360;

  [[nodiscard]] FillRule& fillFor(AdKind kind) { return fill[static_cast<std::size_t>(kind)]; }
  [[nodiscard]] const FillRule& fillFor(AdKind kind) const {
    return fill[static_cast<std::size_t>(kind)];
  }
  [[nodiscard]] RevenueRule& revenueFor(AdKind kind) {
    return revenue[static_cast<std::size_t>(kind)];
  }
  [[nodiscard]] const RevenueRule& revenueFor(AdKind kind) const {
    return revenue[static_cast<std::size_t>(kind)];
  }

  // Starts from the defaults above and applies the keys present. Unknown keys, wrong
  // types and out-of-range values throw std::invalid_argument naming the key.
  [[nodiscard]] static SimulatedAdsConfig fromJson(const nlohmann::json& json);
};

}  // namespace bv::ads
