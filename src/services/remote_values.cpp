/*
 * Fetches the remote configuration and passes the cross-promotion catalogue on. awake links the
 * instance into WorkerLinks, Initialize sets the defaults and starts the fetch, FetchComplete
 * handles the result, and ReadStaticCpData parses the JSON for ZelmixStaticCp. These steps share
 * the recursive lock in WorkerLinks, which lets one call the next while already holding it. A null
 * links_ marks an object that never became the instance, and its methods then do nothing or return
 * early.
 */
#include "services/remote_values.h"

#include <mutex>

#include "platform/core/persistent_instance.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/services/json_records.h"
#include "platform/services/utc_time.h"
#include "services/cloud_services.h"
#include "services/cp_ads_data.h"
#include "services/remort_config_constants.h"
#include "services/service_statics.h"
#include "services/services_deployment.h"
#include "services/zelmix_static_cp.h"

namespace bv {

RemoteValues* RemoteValues::Instance(Runtime& runtime) {
  return persistentInstance<RemoteValues>(runtime);
}

void RemoteValues::Log(Runtime& runtime, std::string_view msg) {
  runtime.log().info("RemoteConfig::" + std::string(msg));
}

void RemoteValues::awake() {
  Runtime& rt = runtime();
  if (!claimPersistentInstance(*this)) {
    // Returns before links_ is set, so the onDestroy of a duplicate leaves the link of the real
    // instance alone.
    rt.destroy(&gameObject());
    return;
  }
  // A key set in the scene wins; the deployment's key only fills an empty one.
  if (CP_String.empty()) {
    if (const auto* deployment = rt.findService<ServicesDeployment>()) CP_String = deployment->catalogueKey;
  }
  rt.service<CloudServices>();  // links the remote configuration before any worker needs it
  links_ = rt.service<ServiceStatics>().links;
  // A worker may be reading the link at this moment, so it is written only under the lock.
  std::lock_guard lock(links_->mutex);
  links_->remoteValues = this;
}

void RemoteValues::onDestroy() {
  if (!links_) return;
  std::lock_guard lock(links_->mutex);
  if (links_->remoteValues == this) links_->remoteValues = nullptr;
}

services::RemoteConfig* RemoteValues::config() const { return links_ ? links_->remoteConfig : nullptr; }

void RemoteValues::Initialize() {
  if (!links_) return;  // never woke up: not the instance
  std::lock_guard lock(links_->mutex);
  // Tested under the lock, so two overlapping calls cannot both register defaults and start a
  // fetch.
  if (is_initialized.load(std::memory_order_acquire)) return;
  services::RemoteConfig* remote = config();
  if (!remote) return;
  // The switch therefore reads true before initialisation and false afterwards, until a fetched
  // value replaces the default.
  defaults = {{RemortConfigConstants::isBothBannerOFF, false}};
  remote->setDefaultsAsync(defaults);
  // Published before the fetch starts: a fetch may complete before the call returns, and
  // its catalogue read must already see us initialised.
  is_initialized.store(true, std::memory_order_release);
  FetchDataAsync();
}

void RemoteValues::FetchDataAsync() {
  if (!links_) return;
  std::lock_guard lock(links_->mutex);
  services::RemoteConfig* remote = config();
  if (!remote) return;
  Log("Fetching data...");
  // The callback shares ownership of the links, so the mutex it locks still exists even if this
  // component is gone by then.
  std::shared_ptr<WorkerLinks> links = links_;
  RemoteValues* self = this;
  remote->fetchAsync(kCacheExpiry, [links, self](services::TaskOutcome outcome) {
    std::lock_guard relock(links->mutex);
    // Compared, never followed, unless it is still the linked (living) instance.
    if (links->remoteValues == self) self->FetchComplete(outcome);
  });
}

// The outcome only selects a log line. What happens next depends on the service's last fetch
// status, so the catalogue is read only when that status is Success.
void RemoteValues::FetchComplete(services::TaskOutcome outcome) {
  if (!links_) return;
  std::lock_guard lock(links_->mutex);
  services::RemoteConfig* remote = config();
  if (!remote) return;
  switch (outcome) {
    case services::TaskOutcome::Cancelled: Log("Fetch canceled."); break;
    case services::TaskOutcome::Faulted: Log("Fetch encountered an error."); break;
    case services::TaskOutcome::Completed: Log("Fetch completed successfully!"); break;
  }
  switch (remote->lastFetchStatus()) {
    case services::LastFetchStatus::Success:
      remote->activateAsync();
      Log("Remote data loaded and ready (last fetch time " + services::formatUtc(remote->lastFetchTime()) +
          ").");
      ReadStaticCpData();
      break;
    case services::LastFetchStatus::Failure:
      if (remote->lastFailureReason() == services::FetchFailureReason::Throttled) {
        Log("Fetch throttled until " + services::formatUtc(remote->throttleEndTime()));
      } else if (remote->lastFailureReason() == services::FetchFailureReason::Error) {
        const std::string cause = remote->lastFailureCause();
        Log(cause.empty() ? std::string("Fetch failed for unknown reason") : "Fetch failed: " + cause);
      }
      break;
    case services::LastFetchStatus::Pending: Log("Latest Fetch call still pending."); break;
  }
}

void RemoteValues::ReadStaticCpData() {
  if (!links_ || !is_initialized.load(std::memory_order_acquire)) return;
  std::lock_guard lock(links_->mutex);
  services::RemoteConfig* remote = config();
  if (!remote) return;
  const std::string json = remote->getString(CP_String);
  if (json.empty()) return;
  // Parsed into a local record, so malformed JSON is logged and the keeper is not called with
  // half-read data.
  Data record;
  const services::JsonReadResult result = services::parseJsonRecord(json, record);
  if (!result.ok()) {
    runtime().log().warning("RemoteConfig::Cross-promotion data not read: " + result.error);
    return;
  }
  // The pointer is null when no keeper is linked, and the parsed catalogue is then dropped. The
  // lock keeps the keeper from unlinking during the call.
  if (ZelmixStaticCp* keeper = links_->zelmixStaticCp) keeper->AfterStaticCpJsonRead(std::move(record));
}

bool RemoteValues::GetRemoteValueAsBool(const std::string& key) {
  // Main-thread reads take no lock; the acquire pairs with the release in Initialize, so a true
  // flag means the defaults were already handed over.
  if (!is_initialized.load(std::memory_order_acquire)) return true;
  return runtime().service<CloudServices>().remoteConfig().getBool(key);
}

void RemoteValues::reflect(TypeBuilder<RemoteValues>& t) {
  t.field("CP_String", &RemoteValues::CP_String)
      .method("Initialize", &RemoteValues::Initialize)
      .method("FetchDataAsync", &RemoteValues::FetchDataAsync)
      .method("ReadStaticCpData", &RemoteValues::ReadStaticCpData);
}

}  // namespace bv
