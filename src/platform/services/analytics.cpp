/*
 * Logs named events as JSON lines in a local file and sends the lines not yet uploaded to an HTTP
 * endpoint in batches. Logging appends on the caller's thread under a mutex; uploading runs on the
 * worker, copies the file under the same mutex and then works without it, so the network does not
 * hold up logging. Progress is a byte offset in a second file, moved on only once a batch is
 * accepted or held nothing to send. A recording variant keeps names in memory under its own mutex.
 */
#include "platform/services/analytics.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/json_file.h"
#include "platform/services/atomic_file.h"
#include "platform/services/http_client.h"

namespace bv::services {
namespace {

// += extends the file name itself, where /= would make a child path: "analytics.jsonl" gives
// "analytics.jsonl.sent".
std::filesystem::path sentMarkPath(const std::filesystem::path& events) {
  std::filesystem::path mark = events;
  mark += ".sent";
  return mark;
}

// A missing, non-numeric or out-of-range mark reads as 0, so the upload starts at the first line.
std::size_t readSentMark(const std::filesystem::path& path, const FileTrace& trace) {
  const auto text = readWholeFile(path, trace);
  if (!text) return 0;
  try {
    return static_cast<std::size_t>(std::stoull(*text));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// The dump is compact and escapes control characters, so a newline in the name cannot split the
// line that upload() later finds by its '\n'.
std::string analyticsLine(WallTime time, std::string_view name) {
  nlohmann::ordered_json line;  // keeps "time" before "event"
  line["time"] = formatUtc(time);
  line["event"] = std::string(name);
  // Invalid UTF-8 in a name becomes U+FFFD rather than a broken line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

FileAnalytics::FileAnalytics(AnalyticsSettings settings) : settings_(std::move(settings)) {}

FileAnalytics::~FileAnalytics() {
  // Raised before the shutdown, so a running upload stops early instead of being waited for
  // through its whole timeout.
  cancelled_.store(true, std::memory_order_release);
  worker_.shutdown();
}

WallTime FileAnalytics::now() const { return settings_.clock ? settings_.clock() : WallClock::now(); }

ServiceStatus FileAnalytics::logEvent(std::string_view name) {
  if (name.empty()) return {"event name is empty"};
  std::string line = analyticsLine(now(), name);
  line += '\n';
  // The line is already built, so the lock covers only the file work. It keeps upload() from
  // copying the file in the middle of an append.
  std::lock_guard lock(fileMutex_);
  std::string notice;
  std::string error;
  const int fd = openDataFileForAppend(settings_.eventsFile, notice, error);
  if (settings_.trace && !notice.empty()) settings_.trace(notice);
  if (fd < 0) return {error};
  // One write of the whole line: O_APPEND keeps it in one piece at the end of the file.
  const ssize_t wrote = ::write(fd, line.data(), line.size());
  // Saved at once because close() may overwrite errno.
  const int writeErrno = errno;
  // close() stands first in the condition so the descriptor is released even when the write
  // failed. A short write counts as a failure too.
  if (::close(fd) != 0 || wrote != static_cast<ssize_t>(line.size())) {
    return {"cannot write " + settings_.eventsFile.string() + ": " + std::strerror(wrote < 0 ? writeErrno : errno)};
  }
  return {};
}

void FileAnalytics::uploadAsync(std::function<void(UploadResult)> completion) {
  // Shared, so the completion can still be reached below when the pool refuses the job.
  auto done = std::make_shared<std::function<void(UploadResult)>>(std::move(completion));
  const bool queued = worker_.post([this, done] {
    UploadResult result = upload();
    if (*done) (*done)(std::move(result));
  });
  if (!queued && *done) (*done)(UploadResult{0, "analytics is shutting down"});
}

// With 1200 pending events and a limit of 500 this posts 500, 500 and 200. If the third post
// fails, the result holds uploaded = 1000 together with the error, and the mark stays behind the
// second batch.
UploadResult FileAnalytics::upload() {
  UploadResult result;
  if (settings_.uploadEndpoint.empty()) {
    result.error = "no upload endpoint";
    return result;
  }
  const std::filesystem::path markPath = sentMarkPath(settings_.eventsFile);
  std::optional<std::string> contents;
  {
    std::lock_guard lock(fileMutex_);
    contents = readWholeFile(settings_.eventsFile, settings_.trace);
  }
  if (!contents) return result;  // nothing logged yet
  std::size_t sent = readSentMark(markPath, settings_.trace);
  // A mark of 900 in a file of 300 bytes restarts at 0; a mark equal to the size means all is sent
  // and the loop is not entered.
  if (sent > contents->size()) sent = 0;  // the file was replaced

  while (sent < contents->size()) {
    if (cancelled_.load(std::memory_order_acquire)) {
      result.error = "Request cancelled";
      return result;
    }
    // Collect whole lines only: a line still being written has no newline yet.
    nlohmann::ordered_json batch = nlohmann::ordered_json::array();
    std::size_t end = sent;
    // The limit counts events taken, not lines read: with a limit of 2, the lines A, broken, B
    // give the batch [A, B].
    while (batch.size() < settings_.maxEventsPerUpload) {
      const std::size_t newline = contents->find('\n', end);
      if (newline == std::string::npos) break;
      const std::string_view line(contents->data() + end, newline - end);
      // Moved on before the line is judged, so a rejected line is passed over rather than met
      // again.
      end = newline + 1;
      // Events are flat; a deeply nested line would only overflow the stack when re-written.
      constexpr int kMaxEventDepth = 16;
      if (bv::jsonNestingDepth(line, kMaxEventDepth) > kMaxEventDepth) continue;
      // With exceptions off, a parse failure yields a discarded value. Valid JSON that is not an
      // object is skipped as well.
      nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, false);
      if (!event.is_discarded() && event.is_object()) batch.push_back(std::move(event));
    }
    // This also ends the run when maxEventsPerUpload is 0, as the inner loop then takes no line.
    if (end == sent) break;  // only an unfinished line is left

    // When every line read was skipped there is nothing to post, but the mark still moves past
    // them.
    if (!batch.empty()) {
      HttpRequest request;
      request.method = HttpMethod::Post;
      request.url = settings_.uploadEndpoint;
      request.contentType = "application/json";
      request.body = batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
      request.timeout = settings_.uploadTimeout;
      request.maxResponseBytes = 64u * 1024u;
      const HttpResponse response = httpSend(request, &cancelled_);
      if (!response.ok()) {
        result.error = response.error;
        return result;
      }
      // Counted before the mark is written, so a batch the server took is reported even if saving
      // the mark fails.
      result.uploaded += batch.size();
    }
    sent = end;
    if (auto error = writeFileAtomically(markPath, std::to_string(sent), settings_.trace); !error.empty()) {
      // The server has the batch but we could not remember it: stop rather than resend forever.
      result.error = std::move(error);
      return result;
    }
  }
  return result;
}

ServiceStatus RecordingAnalytics::logEvent(std::string_view name) {
  std::lock_guard lock(mutex_);
  // Tested before the name is stored, so a failing call leaves the recorded events unchanged.
  if (!failure_.empty()) return {failure_};
  events_.emplace_back(name);
  return {};
}

// Returns a copy made under the lock, so the caller can walk it while other threads log.
std::vector<std::string> RecordingAnalytics::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// An empty text switches the failure off again.
void RecordingAnalytics::failWith(std::string error) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(error);
}

}  // namespace bv::services
