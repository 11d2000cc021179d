#pragma once
// RemoteValues: the game's remote configuration. One feature switch read by the ads facade
// ("is_Brumvale_Android_BothBanner_off") and one string, named by CP_String, carrying the
// cross-promotion catalogue as JSON, which it parses and hands to ZelmixStaticCp.
//
// Lifecycle: uninitialised (every boolean read is true) -> Initialize: defaults
// registered, fetch in flight -> fetch complete (values activated on success, catalogue
// handed over). No retry: values stay as fetched, or as defaults, for the run.
//
// Threading: Initialize runs in the dependency-check continuation and FetchComplete in the
// fetch continuation, both possibly on worker threads, with the WorkerLinks lock held
// (see ServiceStatics). They touch only the remote-configuration service, the log and the
// catalogue hand-over. is_initialized is published with release and read with acquire.
// GetRemoteValueAsBool is for the main thread.
// Lifetime: the first RemoteValues to wake up is the instance and survives scene loads; a
// later one destroys its own object when it wakes up.

#include <atomic>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/services/remote_config.h"

namespace bv {

class Runtime;
struct WorkerLinks;

class RemoteValues : public Behaviour {
  BV_COMPONENT(RemoteValues, Behaviour)
 public:
  static constexpr std::chrono::seconds kCacheExpiry{60};

  // ---- settings
  // Remote key of the cross-promotion JSON; empty in the scene: the deployment's key.
  std::string CP_String;

  // ---- run-time state
  std::atomic<bool> is_initialized{false};
  services::ConfigValues defaults;  // written once, by Initialize

  // The registered instance, else the first one in the loaded scenes (then registered and
  // kept across scene loads); null when there is none. Main thread.
  static RemoteValues* Instance(Runtime& runtime);
  // "RemoteConfig::" + msg to the trace log; any thread.
  static void Log(Runtime& runtime, std::string_view msg);

  void awake() override;
  void onDestroy() override;

  // Once: registers the defaults and starts the fetch.
  void Initialize();
  void FetchDataAsync();
  void FetchComplete(services::TaskOutcome outcome);
  // Hands the catalogue, when there is a valid one, to ZelmixStaticCp.
  void ReadStaticCpData();
  // true until initialised; then the activated value, else the registered default.
  [[nodiscard]] bool GetRemoteValueAsBool(const std::string& key);

  static void reflect(TypeBuilder<RemoteValues>& t);

 private:
  void Log(std::string_view msg) const { Log(runtime(), msg); }
  // Both need the WorkerLinks lock held.
  services::RemoteConfig* config() const;

  std::shared_ptr<WorkerLinks> links_;
};

}  // namespace bv
