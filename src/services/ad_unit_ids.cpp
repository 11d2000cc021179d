/*
 * Turns the adUnits JSON object into identifier lists, using one table that pairs each accepted
 * key with its member, and throws at the first key or value that does not fit.
 */
#include "services/ad_unit_ids.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bv {

AdUnitIds AdUnitIds::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("adUnits: expected an object");
  AdUnitIds ids;
  const std::pair<const char*, std::vector<std::string>*> lists[] = {
      {"banner", &ids.banner},
      {"bigBanner", &ids.bigBanner},
      {"interstitial", &ids.interstitial},
      {"rewarded", &ids.rewarded},
      {"rewardedInterstitial", &ids.rewardedInterstitial},
      {"appOpen", &ids.appOpen},
      {"adaptiveBanner", &ids.adaptiveBanner},
  };
  for (const auto& [key, value] : json.items()) {
    std::vector<std::string>* target = nullptr;
    // No match leaves target null, which is how an unknown key is recognised below.
    for (const auto& [name, list] : lists) {
      if (key == name) target = list;
    }
    if (!target) throw std::invalid_argument("adUnits." + key + ": unknown key");
    if (!value.is_array()) throw std::invalid_argument("adUnits." + key + ": expected an array");
    for (const auto& entry : value) {
      if (!entry.is_string()) {
        throw std::invalid_argument("adUnits." + key + ": expected strings");
      }
      // File order is kept, because the index in the list is the order in which identifiers are
      // tried.
      target->push_back(entry.get<std::string>());
    }
  }
  return ids;
}

}  // namespace bv
