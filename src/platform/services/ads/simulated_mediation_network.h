/*
 * Records what a caller tells one network, for later inspection: the setters fill a NetworkRecord,
 * and record() exposes it read-only. Each network has its own record.
 */
#pragma once

// A mediation network of the simulated SDK: remembers every privacy signal it received.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads/mediation_network.h"

namespace bv::ads {

// The latest value of each signal, plus every call in order ("has-user-consent true").
struct NetworkRecord {
  // Empty until the signal first arrives, which tells "never sent" apart from a sent Unknown.
  std::optional<ConsentStatus> consentStatus;
  std::string consentMessageVersion;
  std::map<std::string, std::string> metaData;
  std::map<std::string, bool> consentMetaData;
  // This and the next two flags are optional so that a missing signal differs from an explicit
  // false.
  std::optional<bool> hasUserConsent;
  std::optional<bool> doNotSell;
  std::optional<bool> consent;
  bool initialized = false;
  std::vector<std::string> calls;
};

class SimulatedMediationNetwork final : public MediationNetwork {
 public:
  using LogSink = std::function<void(const std::string&)>;

  // log may be empty; calls are then recorded without being logged.
  SimulatedMediationNetwork(std::string name, LogSink log)
      : name_(std::move(name)), log_(std::move(log)) {}

  const std::string& name() const override { return name_; }
  void setConsentStatus(ConsentStatus status, const std::string& messageVersion) override;
  void setMetaData(const std::string& key, const std::string& value) override;
  void setConsentMetaData(const std::string& key, bool value) override;
  void setHasUserConsent(bool consent) override;
  void setDoNotSell(bool doNotSell) override;
  void setConsent(bool consent) override;
  void initialize() override;

  // A reference to the live record, not a snapshot: copy it to compare states before and after a
  // call.
  [[nodiscard]] const NetworkRecord& record() const { return record_; }

 private:
  void note(const std::string& call);

  std::string name_;
  LogSink log_;
  NetworkRecord record_;
};

}  // namespace bv::ads
