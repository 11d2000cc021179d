/*
 * Stands in for remote configuration with scripted results. Each fetch joins a queue, and
 * completing one takes the oldest, applies the current script and calls its completion. The script
 * is not used up, so it serves later fetches until it is replaced.
 */
#include "platform/services/remote_config.h"

namespace bv::services {

void FakeRemoteConfig::script(FetchScript next) {
  std::lock_guard lock(mutex_);
  script_ = std::move(next);
}

void FakeRemoteConfig::setAutoComplete(bool on) {
  std::lock_guard lock(mutex_);
  autoComplete_ = on;
}

void FakeRemoteConfig::fetchAsync(std::chrono::seconds cacheExpiry, FetchCompletion completion) {
  bool completeNow = false;
  {
    std::lock_guard lock(mutex_);
    ++fetchCount_;
    lastExpiry_ = cacheExpiry;
    status_ = LastFetchStatus::Pending;
    waiting_.push_back(std::move(completion));
    completeNow = autoComplete_;
  }
  // Called after the lock is released, because completeFetch() takes the same mutex.
  if (completeNow) completeFetch();
}

bool FakeRemoteConfig::completeFetch() {
  FetchCompletion completion;
  TaskOutcome outcome;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    completion = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    outcome = script_.outcome;
    // Any other status leaves the fetched values and fetch time of an earlier success in place.
    if (script_.status == LastFetchStatus::Success) {
      store_.setFetched(script_.values);
      fetchTime_ = script_.fetchTime;
    }
    throttleEnd_ = script_.throttleEnd;
    // Like the real one: the status stays Pending while a newer fetch waits.
    if (waiting_.empty()) {
      status_ = script_.status;
      reason_ = script_.reason;
    }
  }
  // Running the completion outside the lock lets it call back into this object, for example to
  // start another fetch.
  if (completion) completion(outcome);
  return true;
}

int FakeRemoteConfig::fetchCount() const {
  std::lock_guard lock(mutex_);
  return fetchCount_;
}

std::chrono::seconds FakeRemoteConfig::lastCacheExpiry() const {
  std::lock_guard lock(mutex_);
  return lastExpiry_;
}

}  // namespace bv::services
