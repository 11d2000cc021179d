/*
 * Reads the simulated SDK's settings from JSON and converts its enums to and from text. fromJson()
 * starts from the defaults and overwrites only what the JSON names, passing values to small
 * readers that check type and range. Bad values and unknown keys end in fail(), which throws
 * std::invalid_argument with the path of the offending key, so a misspelt setting is not silently
 * ignored. The config is built in a local object, so the caller gets either a complete result or
 * an exception.
 */
#include "platform/services/ads/simulated_ads_config.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bv::ads {

namespace {

// kindForKey() searches this list, so a kind left out could not be named in the config. Raising
// kAdKindCount without adding an entry still compiles and leaves a zero value at the end.
constexpr std::array<AdKind, kAdKindCount> kAllKinds{
    AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo, AdKind::RewardedInterstitial,
    AdKind::AppOpen};

// Being noreturn lets a reader such as readAdapterState() end in this call without a return
// statement. A typical message is: ads config: 'fill.video' is not an ad kind.
[[noreturn]] void fail(const std::string& key, const std::string& what) {
  throw std::invalid_argument("ads config: '" + key + "' " + what);
}

void requireObject(const nlohmann::json& json, const std::string& key) {
  if (!json.is_object()) fail(key, "must be an object");
}

// Strict about type: 1, 0 and "true" are rejected, not converted.
bool readBool(const nlohmann::json& json, const std::string& key) {
  if (!json.is_boolean()) fail(key, "must be true or false");
  return json.get<bool>();
}

std::string readString(const nlohmann::json& json, const std::string& key) {
  if (!json.is_string()) fail(key, "must be a string");
  return json.get<std::string>();
}

double readSeconds(const nlohmann::json& json, const std::string& key) {
  if (!json.is_number()) fail(key, "must be a number");
  const double value = json.get<double>();
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!std::isfinite(value) || value < 0.0) fail(key, "must be zero or more");
  return value;
}

// Accepts 1 to 100000. The range is checked in 64 bits, so 5000000000 is rejected before the
// narrowing to int; 320.0 is rejected because it is stored as a floating-point number.
int readPositiveInt(const nlohmann::json& json, const std::string& key) {
  if (!json.is_number_integer() || json.get<std::int64_t>() <= 0 ||
      json.get<std::int64_t>() > 100000) {
    fail(key, "must be a positive integer");
  }
  return json.get<int>();
}

// Searches through configKey(), so the two directions cannot drift apart. The match is
// case-sensitive, and "default" yields no kind because readPerKind() handles it separately.
std::optional<AdKind> kindForKey(const std::string& key) {
  for (AdKind kind : kAllKinds) {
    if (key == configKey(kind)) return kind;
  }
  return std::nullopt;
}

// Takes the state by name or by number. Other strings, other integers and other JSON types all
// fall through to the final fail().
AdapterState readAdapterState(const nlohmann::json& json, const std::string& key) {
  if (json.is_string()) {
    const auto text = json.get<std::string>();
    if (text == "Ready") return AdapterState::Ready;
    if (text == "NotReady") return AdapterState::NotReady;
  } else if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value == 0) return AdapterState::NotReady;
    if (value == 1) return AdapterState::Ready;
  }
  fail(key, "must be \"Ready\", \"NotReady\", 1 or 0");
}

// Keeps the array's order, which the start-up report relies on. An entry without "state" stays
// NotReady, but one without a name is rejected; the name is checked after the loop because fields
// may come in any order.
std::vector<AdapterStatus> readAdapters(const nlohmann::json& json) {
  if (!json.is_array()) fail("adapters", "must be an array");
  std::vector<AdapterStatus> adapters;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const std::string key = "adapters[" + std::to_string(i) + "]";
    const auto& entry = json[i];
    requireObject(entry, key);
    AdapterStatus adapter;
    for (const auto& [field, value] : entry.items()) {
      if (field == "name") {
        adapter.name = readString(value, key + ".name");
      } else if (field == "state") {
        adapter.state = readAdapterState(value, key + ".state");
      } else {
        fail(key + "." + field, "is not a known key");
      }
    }
    if (adapter.name.empty()) fail(key + ".name", "must be given and not empty");
    adapters.push_back(adapter);
  }
  return adapters;
}

// A bare boolean sets only fill, and an object changes only the fields it names. The rule is
// updated in place, so ids merge across calls: "a" from the default entry and "b" from a kind's
// own entry both end up in byId.
void readFillRule(const nlohmann::json& json, const std::string& key, FillRule& rule) {
  if (json.is_boolean()) {
    rule.fill = json.get<bool>();
    return;
  }
  requireObject(json, key);
  for (const auto& [field, value] : json.items()) {
    if (field == "fill") {
      rule.fill = readBool(value, key + ".fill");
    } else if (field == "failAll") {
      rule.failAll = readBool(value, key + ".failAll");
    } else if (field == "ids") {
      requireObject(value, key + ".ids");
      for (const auto& [id, fills] : value.items()) {
        rule.byId[id] = readBool(fills, key + ".ids." + id);
      }
    } else {
      fail(key + "." + field, "is not a known key");
    }
  }
}

// A bare boolean switches revenue on or off and leaves the amount and currency as they were. The
// value is in micro-units and must be an integer: 0.0015 of the currency is written as 1500.
void readRevenueRule(const nlohmann::json& json, const std::string& key, RevenueRule& rule) {
  if (json.is_boolean()) {
    rule.enabled = json.get<bool>();
    return;
  }
  requireObject(json, key);
  for (const auto& [field, value] : json.items()) {
    if (field == "enabled") {
      rule.enabled = readBool(value, key + ".enabled");
    } else if (field == "value") {
      if (!value.is_number_integer()) fail(key + ".value", "must be an integer");
      rule.value = value.get<std::int64_t>();
    } else if (field == "currency") {
      rule.currencyCode = readString(value, key + ".currency");
    } else {
      fail(key + "." + field, "is not a known key");
    }
  }
}

// "default" applies to every kind first, so per-kind entries win whatever the key order.
template <typename Rule, typename Reader>
void readPerKind(const nlohmann::json& json, const std::string& key,
                 std::array<Rule, kAdKindCount>& rules, Reader read) {
  requireObject(json, key);
  // Kind entries are layered on top of the default, not swapped for it. With {"default": false,
  // "banner": {"ids": {"a": true}}} as the fill section, the banner rule keeps fill false and
  // gains an entry for "a".
  if (json.contains("default")) {
    for (auto& rule : rules) read(json.at("default"), key + ".default", rule);
  }
  for (const auto& [field, value] : json.items()) {
    if (field == "default") continue;
    const auto kind = kindForKey(field);
    if (!kind) fail(key + "." + field, "is not an ad kind");
    // The enum's numeric value is the array index, so kinds must stay numbered from 0 to
    // kAdKindCount - 1.
    read(value, key + "." + field, rules[static_cast<std::size_t>(*kind)]);
  }
}

}  // namespace

// Wording for log lines; configKey() holds the JSON spelling, as in "rewarded video" against
// "rewardedVideo".
const char* displayName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::RewardedVideo: return "rewarded video";
    case AdKind::RewardedInterstitial: return "rewarded interstitial";
    case AdKind::AppOpen: return "app-open";
  }
  return "unknown";
}

// These strings are the accepted JSON keys, so changing one changes which configs load. They must
// differ from each other, since kindForKey() returns the first match.
const char* configKey(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::RewardedVideo: return "rewardedVideo";
    case AdKind::RewardedInterstitial: return "rewardedInterstitial";
    case AdKind::AppOpen: return "appOpen";
  }
  return "unknown";
}

const char* toString(ViewerOutcome outcome) {
  switch (outcome) {
    case ViewerOutcome::Watch: return "watch";
    case ViewerOutcome::Close: return "close";
    case ViewerOutcome::Fail: return "fail";
  }
  return "unknown";
}

// Exact inverse of toString(ViewerOutcome), so the two must change together. Unknown text gives an
// empty result and leaves the error to the caller.
std::optional<ViewerOutcome> parseViewerOutcome(const std::string& text) {
  if (text == "watch") return ViewerOutcome::Watch;
  if (text == "close") return ViewerOutcome::Close;
  if (text == "fail") return ViewerOutcome::Fail;
  return std::nullopt;
}

// An empty object yields the plain defaults; anything that is not an object is rejected under the
// name "ads".
SimulatedAdsConfig SimulatedAdsConfig::fromJson(const nlohmann::json& json) {
  SimulatedAdsConfig config;
  requireObject(json, "ads");
  for (const auto& [key, value] : json.items()) {
    if (key == "adapters") {
      config.adapters = readAdapters(value);
    } else if (key == "networks") {
      if (!value.is_array()) fail(key, "must be an array of names");
      // The listed names replace the default list instead of extending it, so an empty array
      // leaves no networks.
      config.networks.clear();
      for (const auto& name : value) config.networks.push_back(readString(name, key + "[]"));
    } else if (key == "initDelaySeconds") {
      config.initDelaySeconds = readSeconds(value, key);
    } else if (key == "loadLatencySeconds") {
      config.loadLatencySeconds = readSeconds(value, key);
    } else if (key == "watchSeconds") {
      config.watchSeconds = readSeconds(value, key);
    } else if (key == "closeSeconds") {
      config.closeSeconds = readSeconds(value, key);
    } else if (key == "viewer") {
      const auto outcome = parseViewerOutcome(readString(value, key));
      if (!outcome) fail(key, "must be \"watch\", \"close\" or \"fail\"");
      config.viewerDefault = *outcome;
    } else if (key == "fullScreenAdBackgroundsApp") {
      config.fullScreenAdBackgroundsApp = readBool(value, key);
    } else if (key == "fill") {
      readPerKind(value, key, config.fill, readFillRule);
    } else if (key == "revenue") {
      readPerKind(value, key, config.revenue, readRevenueRule);
    } else if (key == "reward") {
      // Fields left out keep their defaults: {"amount": 5} changes the amount and not the type.
      requireObject(value, key);
      for (const auto& [field, item] : value.items()) {
        if (field == "type") {
          config.reward.type = readString(item, "reward.type");
        } else if (field == "amount") {
          if (!item.is_number()) fail("reward.amount", "must be a number");
          config.reward.amount = item.get<double>();
        } else {
          fail("reward." + field, "is not a known key");
        }
      }
    } else if (key == "screen") {
      requireObject(value, key);
      for (const auto& [field, item] : value.items()) {
        if (field == "widthDp") {
          config.screenWidthDp = readPositiveInt(item, "screen.widthDp");
        } else if (field == "heightDp") {
          config.screenHeightDp = readPositiveInt(item, "screen.heightDp");
        } else {
          fail("screen." + field, "is not a known key");
        }
      }
    } else {
      fail(key, "is not a known key");
    }
  }
  return config;
}

}  // namespace bv::ads
