#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/services/worker_pool.h"

namespace bv::services {

// Status of the services' dependencies; 0 means usable.
enum DependencyStatus : int {
  kDependenciesAvailable = 0,
  kDependenciesUnavailableOther = 1,
  kDependenciesUnavailableMissing = 2,     // the data folder is missing and cannot be made
  kDependenciesUnavailablePermission = 3,  // the data folder cannot be written
};

// Confirms what remote configuration and analytics need before they start.
//
// Contract: checkAndFixAsync() returns at once; the completion is called exactly once, on a
// worker thread (never inside the call), with the status.
class DependencyCheck {
 public:
  virtual ~DependencyCheck() = default;
  virtual void checkAndFixAsync(std::function<void(int)> completion) = 0;
};

struct DependencyCheckSettings {
  std::filesystem::path dataDirectory;  // created when missing: the "fix"
  // When set, every check reports this status without looking (tests, failure drills).
  std::optional<int> forcedStatus;
};

// Checks that the data folder exists (or can be made) and is writable and that the web
// transport can do TLS. Runs on its own worker; the destructor waits for a running check.
class LocalDependencyCheck final : public DependencyCheck {
 public:
  explicit LocalDependencyCheck(DependencyCheckSettings settings) : settings_(std::move(settings)) {}
  ~LocalDependencyCheck() override { worker_.shutdown(); }

  void checkAndFixAsync(std::function<void(int)> completion) override;

  // The check itself, on the calling thread.
  int checkAndFix() const;

 private:
  DependencyCheckSettings settings_;
  WorkerPool worker_{1};  // last
};

}  // namespace bv::services
