/*
 * Turns the parsed deployment JSON into a ServicesDeployment, one top-level section at a time.
 * Each Section finds its object once, and its read overloads then overwrite a result field only
 * when the key is present, so an absent section or key leaves the default from the struct's
 * initialisers. Where a section is checked for unknown keys, the check comes before its reads. The
 * first bad value throws, so a caller never receives a partly filled result.
 */
#include "services/services_deployment.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bv {

namespace {

// Points into the root JSON instead of copying it, so the root must outlive the Section. json_
// stays null when the section is missing, and then only() and both reads do nothing.
class Section {
 public:
  Section(const nlohmann::json& root, const char* name) : name_(name) {
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_object()) throw std::invalid_argument(name_ + ": expected an object");
    json_ = &*it;
  }

  // Throws for keys this reader does not know.
  void only(std::initializer_list<const char*> keys) const {
    if (!json_) return;
    for (const auto& [key, value] : json_->items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) throw std::invalid_argument(name_ + "." + key + ": unknown key");
    }
  }

  void read(const char* key, std::string& out) const {
    if (const nlohmann::json* v = find(key)) {
      if (!v->is_string()) throw std::invalid_argument(name_ + "." + key + ": expected a string");
      out = v->get<std::string>();
    }
  }

  void read(const char* key, int& out, int minimum) const {
    if (const nlohmann::json* v = find(key)) {
      // The range is compared as long long before the value is narrowed to int, so 5000000000 is
      // refused rather than cut down. For timeoutMs, whose minimum is 1, both 0 and 3600001 throw,
      // while 1 and 3600000 pass.
      if (!v->is_number_integer() || v->get<long long>() < minimum ||
          v->get<long long>() > 3600000) {
        throw std::invalid_argument(name_ + "." + key + ": expected an integer from " +
                                    std::to_string(minimum) + " to 3600000");
      }
      out = v->get<int>();
    }
  }

 private:
  const nlohmann::json* find(const char* key) const {
    if (!json_) return nullptr;
    auto it = json_->find(key);
    return it == json_->end() ? nullptr : &*it;
  }

  std::string name_;
  const nlohmann::json* json_ = nullptr;
};

}  // namespace

ServicesDeployment ServicesDeployment::fromJson(const nlohmann::json& deployment) {
  if (!deployment.is_object()) throw std::invalid_argument("deployment: expected an object");
  ServicesDeployment result;

  Section links(deployment, "links");
  // "links" is shared with the menus' addresses: each reader takes only its own keys.
  links.read("privacyPolicy", result.privacyPolicyLink);
  links.read("defaultPrivacyPolicy", result.defaultPrivacyPolicyLink);
  links.read("terms", result.termsLink);

  Section remote(deployment, "remoteConfig");
  remote.only({"endpoint", "timeoutMs", "catalogueKey"});
  remote.read("endpoint", result.cloud.remoteConfigEndpoint);
  remote.read("timeoutMs", result.cloud.remoteConfigTimeoutMs, 1);
  remote.read("catalogueKey", result.catalogueKey);

  Section networks(deployment, "consentNetworks");
  networks.only({"vungle", "ironSource", "appLovin", "metaData"});
  networks.read("vungle", result.networks.vungle);
  networks.read("ironSource", result.networks.ironSource);
  networks.read("appLovin", result.networks.appLovin);
  networks.read("metaData", result.networks.metaData);
  return result;
}

}  // namespace bv
