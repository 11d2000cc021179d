#pragma once

// Plain values exchanged between the game's ad code and an ads SDK.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bv::ads {

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  std::string name;
  AdapterState state = AdapterState::NotReady;
};

// Completion report of SDK start-up. Adapters keep the SDK's report order.
struct InitializationStatus {
  std::vector<AdapterStatus> adapters;
};

// One load request. Extras are sent to the networks verbatim ("npa" = "1" asks for
// non-personalised ads).
struct AdRequest {
  std::map<std::string, std::string> extras;

  AdRequest& addExtra(const std::string& key, const std::string& value) {
    extras[key] = value;
    return *this;
  }
};

// "{}" or "{key=value, key=value}" in key order; used by trace lines.
[[nodiscard]] std::string formatExtras(const AdRequest& request);

struct AdError {
  int code = 0;
  std::string message;
};

// Revenue of one impression, in micro-units of the currency.
struct AdValue {
  std::int64_t value = 0;
  std::string currencyCode;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

[[nodiscard]] const char* toString(ScreenOrientation orientation);

// Banner size. Smart-banner and anchored adaptive sizes are resolved by the SDK from the
// screen; a custom size is taken as given. All values in density-independent units.
struct AdSize {
  enum class Type { SmartBanner, AnchoredAdaptive, Custom };
  static constexpr int kFullWidth = -1;

  Type type = Type::SmartBanner;
  int width = 0;
  int height = 0;

  [[nodiscard]] static AdSize smartBanner() { return {Type::SmartBanner, kFullWidth, 0}; }
  // Height follows the current orientation; width may be kFullWidth.
  [[nodiscard]] static AdSize anchoredAdaptive(int width) {
    return {Type::AnchoredAdaptive, width, 0};
  }
  [[nodiscard]] static AdSize custom(int width, int height) {
    return {Type::Custom, width, height};
  }
};

// Banner placement: the top edge (centred horizontally) or a custom top-left corner,
// in density-independent units from the screen's top-left corner.
struct AdPosition {
  enum class Type { Top, Custom };

  Type type = Type::Top;
  int x = 0;
  int y = 0;

  [[nodiscard]] static AdPosition top() { return {Type::Top, 0, 0}; }
  [[nodiscard]] static AdPosition custom(int x, int y) { return {Type::Custom, x, y}; }
};

}  // namespace bv::ads
