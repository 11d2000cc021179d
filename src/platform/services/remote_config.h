#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/atomic_file.h"
#include "platform/services/utc_time.h"
#include "platform/services/worker_pool.h"

namespace bv::services {

// A remote value: the server sends JSON booleans, numbers and strings.
using ConfigValue = std::variant<bool, double, std::string>;
using ConfigValues = std::map<std::string, ConfigValue>;

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

// How a fetch task ended; the fetch's status says why.
enum class TaskOutcome { Completed, Faulted, Cancelled };

using FetchCompletion = std::function<void(TaskOutcome)>;

std::string_view toString(LastFetchStatus status);
std::string_view toString(FetchFailureReason reason);
std::string_view toString(TaskOutcome outcome);

// Remote configuration: defaults, fetch, activation, typed reads.
//
// Contract (every implementation):
// - All members may be called from any thread; completions run without internal locks held
//   and may call back into the service (reads, activateAsync, even fetchAsync).
// - setDefaultsAsync() and activateAsync() take effect before they return; the optional
//   completion runs on the calling thread before the return as well.
// - fetchAsync() sets the status to Pending at once and later calls its completion exactly
//   once. Status, reason and times describe the latest fetchAsync() call: a fetch that ends
//   while a newer one is still waiting leaves the status Pending.
// - Fetched values become visible to reads only through activateAsync().
// - Reads: activated value of the key, else its default, else false / "" / 0.
// - Before the first fetch of the run the status is Failure with reason Invalid.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual void setDefaultsAsync(ConfigValues defaults, std::function<void()> completion = {}) = 0;
  virtual void fetchAsync(std::chrono::seconds cacheExpiry, FetchCompletion completion) = 0;
  // Completion gets true when values newer than the active ones were activated.
  virtual void activateAsync(std::function<void(bool)> completion = {}) = 0;

  virtual bool getBool(const std::string& key) const = 0;
  virtual std::string getString(const std::string& key) const = 0;
  virtual double getNumber(const std::string& key) const = 0;
  // An activated value or a default exists for the key.
  virtual bool hasValue(const std::string& key) const = 0;

  virtual LastFetchStatus lastFetchStatus() const = 0;
  virtual FetchFailureReason lastFailureReason() const = 0;
  // Why the last fetch failed with reason Error, for a trace line ("HTTP status 503",
  // "transfer error: ...", "parse error: ...", "the answer passed the size cap of N bytes");
  // empty when it did not fail or the cause is not known.
  virtual std::string lastFailureCause() const { return {}; }
  // Time of the last successful fetch from the server (kept across runs by the cache);
  // the epoch when there never was one.
  virtual WallTime lastFetchTime() const = 0;
  // Until when the server asked us not to fetch; the epoch when it never did.
  virtual WallTime throttleEndTime() const = 0;
};

// Values and reads shared by the implementations, under one mutex.
class RemoteConfigStore {
 public:
  void setDefaults(ConfigValues defaults);
  // Stores freshly fetched values; they wait for activate().
  void setFetched(ConfigValues values);
  bool activate();

  bool getBool(const std::string& key) const;
  std::string getString(const std::string& key) const;
  double getNumber(const std::string& key) const;
  bool hasValue(const std::string& key) const;

 private:
  const ConfigValue* find(const std::string& key) const;  // caller holds mutex_

  mutable std::mutex mutex_;
  ConfigValues defaults_;
  ConfigValues fetched_;
  ConfigValues active_;
  std::uint64_t fetchedVersion_ = 0;
  std::uint64_t activeVersion_ = 0;
};

// Defaults, activation, reads and fetch status, shared by the implementations; each
// supplies the fetch and sets the status fields under mutex_.
class StoreBackedRemoteConfig : public RemoteConfig {
 public:
  void setDefaultsAsync(ConfigValues defaults, std::function<void()> completion = {}) override;
  void activateAsync(std::function<void(bool)> completion = {}) override;

  bool getBool(const std::string& key) const override { return store_.getBool(key); }
  std::string getString(const std::string& key) const override { return store_.getString(key); }
  double getNumber(const std::string& key) const override { return store_.getNumber(key); }
  bool hasValue(const std::string& key) const override { return store_.hasValue(key); }

  LastFetchStatus lastFetchStatus() const override;
  FetchFailureReason lastFailureReason() const override;
  std::string lastFailureCause() const override;
  WallTime lastFetchTime() const override;
  WallTime throttleEndTime() const override;

 protected:
  RemoteConfigStore store_;

  mutable std::mutex mutex_;  // guards the fields below and the fetch state of the derived class
  LastFetchStatus status_ = LastFetchStatus::Failure;
  FetchFailureReason reason_ = FetchFailureReason::Invalid;
  std::string cause_;
  WallTime fetchTime_{};
  WallTime throttleEnd_{};
};

struct RemoteConfigSettings {
  std::string endpoint;             // GET address answering {"entries": {...}}
  std::filesystem::path cacheFile;  // e.g. <data dir>/remote_config.json; empty: no cache
  std::chrono::milliseconds timeout{10000};
  std::size_t maxResponseBytes = 1024u * 1024u;
  std::chrono::seconds defaultThrottle{60};  // a 429 without a usable Retry-After
  std::chrono::seconds maxThrottle{24 * 3600};
  ClockFunction clock;  // empty: the system clock
  FileTrace trace;      // cache files found planted and moved aside; any thread
};

// Fetches over HTTP on its own worker thread; completions run on that thread.
// The destructor cancels a running fetch (within about 50 ms), completes every pending one
// as Cancelled on the worker, and joins it.
class HttpRemoteConfig final : public StoreBackedRemoteConfig {
 public:
  explicit HttpRemoteConfig(RemoteConfigSettings settings);
  ~HttpRemoteConfig() override;

  void fetchAsync(std::chrono::seconds cacheExpiry, FetchCompletion completion) override;

 private:
  struct Result {
    TaskOutcome outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    std::string cause = {};
  };

  Result runFetch(std::chrono::seconds cacheExpiry);
  WallTime now() const;
  void loadCache();
  void saveCache(const ConfigValues& values, WallTime fetchTime, WallTime throttleEnd) const;

  RemoteConfigSettings settings_;

  // Guarded by mutex_:
  bool haveFetched_ = false;  // fetchTime_ belongs to values in the store
  ConfigValues lastValues_;   // what the cache file holds
  std::uint64_t requested_ = 0;

  std::atomic<bool> cancelled_{false};
  WorkerPool worker_{1};  // last: joined before everything above goes away
};

// Test double: fetches complete with whatever the test scripted.
// fetchAsync() records the call; the completion runs inside fetchAsync() with auto-complete
// on (the default), otherwise when the test calls completeFetch() (from any thread it likes).
class FakeRemoteConfig final : public StoreBackedRemoteConfig {
 public:
  struct FetchScript {
    TaskOutcome outcome = TaskOutcome::Completed;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    ConfigValues values;  // stored as fetched when status is Success
    WallTime fetchTime{};
    WallTime throttleEnd{};
  };

  void script(FetchScript next);
  void setAutoComplete(bool on);
  // Completes the oldest waiting fetch with the script; false when none waits.
  bool completeFetch();
  int fetchCount() const;
  std::chrono::seconds lastCacheExpiry() const;

  void fetchAsync(std::chrono::seconds cacheExpiry, FetchCompletion completion) override;

 private:
  // Guarded by mutex_:
  FetchScript script_;
  bool autoComplete_ = true;
  std::vector<FetchCompletion> waiting_;
  int fetchCount_ = 0;
  std::chrono::seconds lastExpiry_{0};
};

}  // namespace bv::services
