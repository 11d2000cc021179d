/*
 * Turns a JSON object into a DeviceConfig, and network states to and from their names. fromJson
 * walks the keys that are present and checks the type and range of each value before storing it,
 * mostly through the small readers above it. The first bad key or value ends the parse through
 * fail(), so a caller gets a complete configuration or an exception, not a half-filled one.
 */
#include "platform/device/device_config.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bv::device {

namespace {

[[noreturn]] void fail(const std::string& key, const std::string& what) {
  throw std::invalid_argument("device config: '" + key + "' " + what);
}

std::string readString(const nlohmann::json& json, const std::string& key) {
  if (!json.is_string()) fail(key, "must be a string");
  return json.get<std::string>();
}

std::vector<std::string> readStrings(const nlohmann::json& json, const std::string& key) {
  if (!json.is_array()) fail(key, "must be an array of strings");
  std::vector<std::string> items;
  // A bad element is reported under the key with "[]" added, such as 'installedPackages[]'. An
  // empty array gives an empty list.
  for (const auto& item : json) items.push_back(readString(item, key + "[]"));
  return items;
}

int readInt(const nlohmann::json& json, const std::string& key, std::int64_t minimum) {
  if (!json.is_number_integer()) fail(key, "must be an integer");
  // An unsigned number above the int64 range turns negative here, and the check below still
  // rejects it because the callers pass a minimum of 0 or 1. The upper bound fits in an int, so
  // the final cast loses nothing.
  const auto value = json.get<std::int64_t>();
  if (value < minimum || value > 1'000'000'000) fail(key, "is out of range");
  return static_cast<int>(value);
}

// Accepts a state's name or its number: "NotReachable" and 0 give the same result. An unknown
// name, a number such as 3 and any other JSON type all fall through to the one fail() at the end.
NetworkReachability readReachability(const nlohmann::json& json) {
  if (json.is_string()) {
    if (const auto parsed = parseNetworkReachability(json.get<std::string>())) return *parsed;
  } else if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value >= 0 && value <= 2) return static_cast<NetworkReachability>(value);
  }
  fail("reachability",
       "must be NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork "
       "or 0..2");
}

}  // namespace

const char* toString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

// Compares the text with toString() of each state, so the spellings live in one place and case
// matters. A new state must also join this list, or its name will not parse.
std::optional<NetworkReachability> parseNetworkReachability(const std::string& text) {
  for (const auto value :
       {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
        NetworkReachability::ReachableViaLocalAreaNetwork}) {
    if (text == toString(value)) return value;
  }
  return std::nullopt;
}

DeviceConfig DeviceConfig::fromJson(const nlohmann::json& json) {
  DeviceConfig config;
  if (!json.is_object()) fail("device", "must be an object");
  for (const auto& [key, value] : json.items()) {
    if (key == "productName") {
      config.productName = readString(value, key);
    } else if (key == "applicationId") {
      config.applicationId = readString(value, key);
    } else if (key == "platformName") {
      config.platformName = readString(value, key);
    } else if (key == "reachability") {
      config.reachability = readReachability(value);
    } else if (key == "screen") {
      if (!value.is_object()) fail(key, "must be an object");
      for (const auto& [field, item] : value.items()) {
        if (field == "width") {
          config.screenWidth = readInt(item, "screen.width", 1);
        } else if (field == "height") {
          config.screenHeight = readInt(item, "screen.height", 1);
        } else if (field == "dpi") {
          // The type test comes first because get<double>() throws the library's own exception on
          // a non-number, which would not name the key.
          if (!item.is_number() || !std::isfinite(item.get<double>()) || item.get<double>() < 0) {
            fail("screen.dpi", "must be a number, zero or more");
          }
          config.dpi = item.get<float>();
        } else {
          fail("screen." + field, "is not a known key");
        }
      }
    } else if (key == "systemMemoryMb") {
      config.systemMemoryMb = readInt(value, key, 0);
    } else if (key == "clockOffsetSeconds") {
      // The unsigned test must come before the signed ones: 18446744073709551615 read as int64
      // becomes -1, which would pass as a valid offset.
      if (!value.is_number_integer() ||
          (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxClockOffsetSeconds)) ||
          value.get<std::int64_t>() > kMaxClockOffsetSeconds || value.get<std::int64_t>() < -kMaxClockOffsetSeconds) {
        fail(key, "must be an integer from -" + std::to_string(kMaxClockOffsetSeconds) + " to " +
                      std::to_string(kMaxClockOffsetSeconds) + " (100 years)");
      }
      config.clockOffsetSeconds = value.get<std::int64_t>();
    } else if (key == "installedPackages") {
      config.installedPackages = readStrings(value, key);
    } else if (key == "desktop") {
      const std::string mode = readString(value, key);
      if (mode == "auto") {
        config.desktop = DesktopMode::Auto;
      } else if (mode == "on") {
        config.desktop = DesktopMode::On;
      } else if (mode == "off") {
        config.desktop = DesktopMode::Off;
      } else {
        fail(key, "must be \"auto\", \"on\" or \"off\"");
      }
    } else if (key == "urlOpener") {
      config.urlOpener = value.is_string() ? std::vector<std::string>{value.get<std::string>()}
                                           : readStrings(value, key);
      // An empty array passes and leaves the Device with no opener, which keeps it headless; an
      // empty program name is refused.
      if (!config.urlOpener.empty() && config.urlOpener.front().empty()) {
        fail(key, "must name a program");
      }
    } else {
      fail(key, "is not a known key");
    }
  }
  return config;
}

}  // namespace bv::device
