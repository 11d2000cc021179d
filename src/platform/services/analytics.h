#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/atomic_file.h"
#include "platform/services/utc_time.h"
#include "platform/services/worker_pool.h"

namespace bv::services {

// Outcome of a service call that has nothing else to return.
struct ServiceStatus {
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Named events for the analytics reports.
//
// Contract: logEvent() is synchronous and may be called from any thread; a failure comes
// back as an error status (never an exception) for the caller to trace.
class Analytics {
 public:
  virtual ~Analytics() = default;
  [[nodiscard]] virtual ServiceStatus logEvent(std::string_view name) = 0;
};

// One JSON line per event: {"time":"2024-05-01T12:00:00.123Z","event":"MainMenu"}
std::string analyticsLine(WallTime time, std::string_view name);

struct AnalyticsSettings {
  std::filesystem::path eventsFile;  // <data dir>/analytics.jsonl
  std::string uploadEndpoint;        // POST address; empty: no upload
  std::size_t maxEventsPerUpload = 500;
  std::chrono::milliseconds uploadTimeout{15000};
  ClockFunction clock;  // empty: the system clock
  FileTrace trace;      // files found planted and moved aside; any thread
};

struct UploadResult {
  std::size_t uploaded = 0;  // events the endpoint accepted in this run
  std::string error;         // empty on success; the events stay pending otherwise
  bool ok() const { return error.empty(); }
};

// Appends events to a JSON-lines file and uploads the ones not sent yet.
//
// - logEvent() appends and closes the file on every call, so a killed process loses nothing
//   that was logged. An empty name, or a file that cannot be opened or written, is an error.
// - uploadAsync() runs on the service's worker thread and calls its completion there: it
//   POSTs the pending lines as a JSON array of event objects in batches of
//   maxEventsPerUpload, and after each accepted batch (status 2xx) moves the sent mark,
//   kept in `<events file>.sent` as a byte offset. A failed batch ends the run and keeps
//   its lines for the next one. Unreadable lines (a crash mid-write) are skipped.
// - The events file is the full record and is never trimmed.
// - The destructor stops a running upload (within about 50 ms), completes queued uploads
//   with an error, and joins the worker.
class FileAnalytics final : public Analytics {
 public:
  explicit FileAnalytics(AnalyticsSettings settings);
  ~FileAnalytics() override;

  [[nodiscard]] ServiceStatus logEvent(std::string_view name) override;
  void uploadAsync(std::function<void(UploadResult)> completion);

 private:
  UploadResult upload();
  WallTime now() const;

  AnalyticsSettings settings_;
  std::mutex fileMutex_;
  std::atomic<bool> cancelled_{false};
  WorkerPool worker_{1};  // last: joined before everything above goes away
};

// Test double: keeps the names; `failWith` makes every call fail with that text.
class RecordingAnalytics final : public Analytics {
 public:
  [[nodiscard]] ServiceStatus logEvent(std::string_view name) override;
  std::vector<std::string> events() const;
  void failWith(std::string error);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::string failure_;
};

}  // namespace bv::services
