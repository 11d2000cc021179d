/*
 * Decides whether the services can run by testing TLS support first and then the data folder,
 * where it creates and removes a probe file. The first test that fails sets the status, and the
 * asynchronous form runs the same check on the worker.
 */
#include "platform/services/dependency_check.h"

#include <cstdio>
#include <memory>
#include <thread>

#include "platform/services/http_transfer.h"

namespace bv::services {

int LocalDependencyCheck::checkAndFix() const {
  if (settings_.forcedStatus) return *settings_.forcedStatus;

  if (!networkSupportsTls()) return kDependenciesUnavailableMissing;

  std::error_code ec;
  const auto& folder = settings_.dataDirectory;
  if (folder.empty()) return kDependenciesUnavailableMissing;
  std::filesystem::create_directories(folder, ec);
  // This test decides, not the error from the creation; the error_code overloads keep both calls
  // from throwing.
  if (!std::filesystem::is_directory(folder, ec)) return kDependenciesUnavailableMissing;

  // Writable means a file can really be made there; permission bits alone do not say.
  std::filesystem::path probe = folder / ".write_probe";
  // The thread's hash in the name keeps checks on different threads from sharing a probe file.
  probe += std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (!file) return kDependenciesUnavailablePermission;
  const bool closed = std::fclose(file) == 0;
  std::filesystem::remove(probe, ec);
  return closed ? kDependenciesAvailable : kDependenciesUnavailablePermission;
}

void LocalDependencyCheck::checkAndFixAsync(std::function<void(int)> completion) {
  auto done = std::make_shared<std::function<void(int)>>(std::move(completion));
  const bool queued = worker_.post([this, done] {
    const int status = checkAndFix();
    if (*done) (*done)(status);
  });
  // A refused job reports on the calling thread.
  if (!queued && *done) (*done)(kDependenciesUnavailableOther);
}

}  // namespace bv::services
