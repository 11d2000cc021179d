/*
 * Stores each signal in the record and then hands a line of text to note(), which appends it to
 * the call list and logs it. Setters overwrite the stored value but the call list only grows, so
 * repeated or reversed signals remain visible there. No setter touches the value of another
 * signal.
 */
#include "platform/services/ads/simulated_mediation_network.h"

namespace bv::ads {

namespace {

const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

const char* toString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::Accepted: return "Accepted";
    case ConsentStatus::Denied: return "Denied";
  }
  return "Unknown";
}

void SimulatedMediationNetwork::note(const std::string& call) {
  record_.calls.push_back(call);
  // The network's name is added for the log only; calls keeps the bare text, such as "do-not-sell
  // true".
  if (log_) log_("network '" + name_ + "' " + call);
}

void SimulatedMediationNetwork::setConsentStatus(ConsentStatus status,
                                                 const std::string& messageVersion) {
  record_.consentStatus = status;
  record_.consentMessageVersion = messageVersion;
  // The std::string is needed because two C strings cannot be joined with +.
  note(std::string("consent-status ") + toString(status) + " version " + messageVersion);
}

void SimulatedMediationNetwork::setMetaData(const std::string& key, const std::string& value) {
  record_.metaData[key] = value;
  note("metadata " + key + "=" + value);
}

void SimulatedMediationNetwork::setConsentMetaData(const std::string& key, bool value) {
  // Kept apart from metaData, so one key can hold a text there and a flag here.
  record_.consentMetaData[key] = value;
  note("consent-metadata " + key + "=" + boolText(value));
}

void SimulatedMediationNetwork::setHasUserConsent(bool consent) {
  record_.hasUserConsent = consent;
  note(std::string("has-user-consent ") + boolText(consent));
}

void SimulatedMediationNetwork::setDoNotSell(bool doNotSell) {
  record_.doNotSell = doNotSell;
  note(std::string("do-not-sell ") + boolText(doNotSell));
}

void SimulatedMediationNetwork::setConsent(bool consent) {
  record_.consent = consent;
  note(std::string("consent ") + boolText(consent));
}

void SimulatedMediationNetwork::initialize() {
  // Earlier signals are kept; a repeated call changes only the call list.
  record_.initialized = true;
  note("initialize");
}

}  // namespace bv::ads
