#pragma once
// The class-wide ("static") state of the start-up, remote-configuration, analytics and
// cross-promotion classes, kept per runtime so two runtimes never share it:
// `runtime.service<ServiceStatics>()`, main thread only.
//
// Continuations of the dependency check and of remote-configuration fetches run on worker
// threads. They must not look anything up in the runtime, so what they may reach sits in
// WorkerLinks, which they hold by shared_ptr: it stays valid however long they outlive the
// scene. A linked component registers itself on the main thread when it wakes up and
// unlinks in onDestroy; a continuation calls into it only while holding `mutex`, so a
// component is never destroyed while a worker is inside it.

#include <atomic>
#include <memory>
#include <mutex>

namespace bv {

class RemoteValues;
class ZelmixStaticCp;

namespace services {
class RemoteConfig;
}

struct WorkerLinks {
  // Recursive: a fetch may complete inside the call that started it (test doubles, a
  // fetch served from the cache), re-entering with the lock already held.
  std::recursive_mutex mutex;
  RemoteValues* remoteValues = nullptr;
  ZelmixStaticCp* zelmixStaticCp = nullptr;
  services::RemoteConfig* remoteConfig = nullptr;  // set by CloudServices

  // CustomAnalytics::IsFireBaseOkToUse: set once from the dependency-check continuation,
  // read on the main thread.
  std::atomic<bool> IsFireBaseOkToUse{false};
};

class ServiceStatics {
 public:
  std::shared_ptr<WorkerLinks> links = std::make_shared<WorkerLinks>();
  // ZelmixInterstatialAd::isStatic_Cp: the next interstitial-slot enabling shows the
  // in-house interstitial.
  bool isStatic_Cp = true;
  // ConsentScript::consentValue.
  bool consentValue = false;
};

}  // namespace bv
