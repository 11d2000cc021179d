/*
 * Keeps default, fetched and active values under one mutex and converts them to the type a read
 * asks for. A fetch replaces the fetched set and raises its version; activate() copies that set to
 * the active one, where reads look before the defaults. StoreBackedRemoteConfig forwards to this
 * store and guards the fetch status with a separate mutex.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/services/remote_config.h"

namespace bv::services {
namespace {

// Folds ASCII letters only, so the result does not depend on the locale.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whole numbers lose the fraction, so 3.0 gives "3", while 0.1 gives "0.10000000000000001". Below
// 1e15 the cast to long long is in range and exact.
std::string numberText(double number) {
  if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", number);
  return text;
}

}  // namespace

std::string_view toString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

std::string_view toString(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
  }
  return "?";
}

std::string_view toString(TaskOutcome outcome) {
  switch (outcome) {
    case TaskOutcome::Completed: return "Completed";
    case TaskOutcome::Faulted: return "Faulted";
    case TaskOutcome::Cancelled: return "Cancelled";
  }
  return "?";
}

void RemoteConfigStore::setDefaults(ConfigValues defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

// Replaces the whole set, so a key the server stopped sending falls back to its default after the
// next activation.
void RemoteConfigStore::setFetched(ConfigValues values) {
  std::lock_guard lock(mutex_);
  fetched_ = std::move(values);
  ++fetchedVersion_;
}

bool RemoteConfigStore::activate() {
  std::lock_guard lock(mutex_);
  // Versions are compared, not contents. After two fetches they are 2 and 0: one call activates
  // the latest set and the next returns false.
  if (fetchedVersion_ == activeVersion_) return false;
  active_ = fetched_;
  activeVersion_ = fetchedVersion_;
  return true;
}

// The pointer leads into the maps, so it is valid only under the lock; the reads copy the value
// out before they release it.
const ConfigValue* RemoteConfigStore::find(const std::string& key) const {
  if (const auto found = active_.find(key); found != active_.end()) return &found->second;
  if (const auto found = defaults_.find(key); found != defaults_.end()) return &found->second;
  return nullptr;
}

bool RemoteConfigStore::getBool(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const ConfigValue* value = find(key);
  if (!value) return false;
  if (const auto* flag = std::get_if<bool>(value)) return *flag;
  if (const auto* number = std::get_if<double>(value)) return *number != 0.0;
  const auto& text = std::get<std::string>(*value);
  // Any other text, "yes" included, reads as false.
  return equalsIgnoreCase(text, "true") || text == "1";
}

std::string RemoteConfigStore::getString(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const ConfigValue* value = find(key);
  if (!value) return {};
  if (const auto* flag = std::get_if<bool>(value)) return *flag ? "true" : "false";
  if (const auto* number = std::get_if<double>(value)) return numberText(*number);
  return std::get<std::string>(*value);
}

double RemoteConfigStore::getNumber(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const ConfigValue* value = find(key);
  if (!value) return 0.0;
  if (const auto* flag = std::get_if<bool>(value)) return *flag ? 1.0 : 0.0;
  if (const auto* number = std::get_if<double>(value)) return *number;
  const auto& text = std::get<std::string>(*value);
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "12" gives 12, but "12px" stops at the "p" and gives 0.
  return (!text.empty() && end == text.c_str() + text.size()) ? parsed : 0.0;
}

bool RemoteConfigStore::hasValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return find(key) != nullptr;
}

void StoreBackedRemoteConfig::setDefaultsAsync(ConfigValues defaults,
                                               std::function<void()> completion) {
  store_.setDefaults(std::move(defaults));
  if (completion) completion();
}

void StoreBackedRemoteConfig::activateAsync(std::function<void(bool)> completion) {
  const bool activated = store_.activate();
  if (completion) completion(activated);
}

LastFetchStatus StoreBackedRemoteConfig::lastFetchStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

// Each getter locks by itself, so a fetch that ends between two calls can pair an old status with
// a new reason.
FetchFailureReason StoreBackedRemoteConfig::lastFailureReason() const {
  std::lock_guard lock(mutex_);
  return reason_;
}

std::string StoreBackedRemoteConfig::lastFailureCause() const {
  std::lock_guard lock(mutex_);
  return cause_;
}

WallTime StoreBackedRemoteConfig::lastFetchTime() const {
  std::lock_guard lock(mutex_);
  return fetchTime_;
}

WallTime StoreBackedRemoteConfig::throttleEndTime() const {
  std::lock_guard lock(mutex_);
  return throttleEnd_;
}

}  // namespace bv::services
