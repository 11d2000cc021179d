/*
 * Fetches named values over HTTP, holds them in a store until activation, and mirrors them in a
 * cache file. fetchAsync marks the status Pending on the caller's thread and posts runFetch to the
 * worker; runFetch answers from memory, refuses while throttled, or sends a request, and its
 * result feeds both the status and the completion. The constructor reads the file back, so expiry
 * and throttle checks carry over between runs. mutex_ is released before requests, file writes and
 * completions.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <locale>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/services/atomic_file.h"
#include "platform/services/http_client.h"

namespace bv::services {
namespace {

// loadCache ignores a file with any other number, so raising this discards the saved values, fetch
// time and throttle end together.
constexpr int kCacheVersion = 1;

// {"entries": {...}} to values. Objects and arrays are kept as their JSON text, so a
// catalogue can be sent either as a string or as plain JSON; nulls are left out.
std::optional<ConfigValues> readEntries(const nlohmann::json& entries) {
  if (!entries.is_object()) return std::nullopt;
  ConfigValues values;
  for (const auto& [key, value] : entries.items()) {
    if (value.is_boolean()) {
      values[key] = value.get<bool>();
    } else if (value.is_number()) {
      // Integers become doubles too, so beyond 2^53 the last digit may change: 9007199254740993 is
      // read as 9007199254740992.
      values[key] = value.get<double>();
    } else if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_object() || value.is_array()) {
      values[key] = value.dump();
    }
  }
  return values;
}

// Nesting is limited before parsing: values are re-serialised recursively (dump()).
constexpr JsonLimits kAnswerLimits{.maxBytes = 16u << 20, .maxDepth = 64};

std::optional<ConfigValues> parseBody(const std::string& body, std::string& error) {
  std::optional<nlohmann::json> document = bv::parseJsonText(body, "the answer", error, kAnswerLimits);
  if (!document) return std::nullopt;
  // For a document that is no object, end() is only a placeholder; the next condition tests
  // is_object() first and never dereferences it.
  const auto entries = document->is_object() ? document->find("entries") : document->end();
  if (!document->is_object() || entries == document->end() || !entries->is_object()) {
    error = "the answer is not {\"entries\": {...}}";
    return std::nullopt;
  }
  return readEntries(*entries);
}

// A value that arrived as an object or array is already a string here, so it is saved as one and
// readEntries returns the same text.
nlohmann::json toJson(const ConfigValues& values) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& entry : values) {
    std::visit([&](const auto& v) { entries[entry.first] = v; }, entry.second);
  }
  return entries;
}

// Retry-After is either delta-seconds or an HTTP date; nullopt when it is neither.
std::optional<std::chrono::seconds> parseRetryAfter(const std::string& text, WallTime now,
                                                    std::chrono::seconds limit) {
  if (text.empty()) return std::nullopt;
  if (text.find_first_not_of("0123456789") == std::string::npos) {
    long long seconds = 0;
    for (char digit : text) {
      seconds = seconds * 10 + (digit - '0');
      // With a limit of 86400, "99999" grows 9, 99, 999, 9999, 99999 and returns 86400 at the last
      // digit.
      if (seconds > limit.count()) return limit;  // also keeps the sum from overflowing
    }
    return std::chrono::seconds(seconds);
  }
  std::tm parts{};
  std::istringstream in(text);
  // Day and month names in HTTP dates are English; the classic locale parses them whatever the
  // global locale is.
  in.imbue(std::locale::classic());
  in >> std::get_time(&parts, "%a, %d %b %Y %H:%M:%S");
  if (in.fail()) return std::nullopt;
  // timegm takes the fields as UTC, where mktime would shift them by the local time zone.
  const WallTime until = WallClock::from_time_t(timegm(&parts));
  // A date already past means a wait of zero, not nullopt, so the caller does not fall back to its
  // default throttle.
  if (until <= now) return std::chrono::seconds(0);
  const auto wait = std::chrono::duration_cast<std::chrono::seconds>(until - now);
  return wait > limit ? limit : wait;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(RemoteConfigSettings settings) : settings_(std::move(settings)) {
  // Writes the guarded fields without taking mutex_, which holds only while no fetch has been
  // posted and no other thread knows the object.
  loadCache();
}

HttpRemoteConfig::~HttpRemoteConfig() {
  // Set before shutdown() so that a running transfer can stop early and queued fetches return at
  // the top of runFetch without sending anything.
  cancelled_.store(true, std::memory_order_release);
  worker_.shutdown();
}

WallTime HttpRemoteConfig::now() const { return settings_.clock ? settings_.clock() : WallClock::now(); }

void HttpRemoteConfig::fetchAsync(std::chrono::seconds cacheExpiry, FetchCompletion completion) {
  std::uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    // Taken before posting, so a quick worker cannot have its result overwritten by Pending. If
    // calls get tickets 1 and 2, the end of fetch 1 finds requested_ at 2 and leaves the status
    // alone, yet its completion still runs.
    ticket = ++requested_;
    status_ = LastFetchStatus::Pending;
  }
  // Shared between the task and this function, because a refused post still has to call the
  // completion below.
  auto done = std::make_shared<FetchCompletion>(std::move(completion));
  const bool queued = worker_.post([this, ticket, cacheExpiry, done] {
    const Result result = runFetch(cacheExpiry);
    {
      std::lock_guard lock(mutex_);
      if (ticket == requested_) {
        status_ = result.status;
        reason_ = result.reason;
        cause_ = result.cause;
      }
    }
    if (*done) (*done)(result.outcome);
  });
  if (!queued) {
    // Shutting down: the worker is no longer there to answer.
    {
      std::lock_guard lock(mutex_);
      if (ticket == requested_) {
        status_ = LastFetchStatus::Failure;
        reason_ = FetchFailureReason::Error;
        cause_ = "cancelled: shutting down";
      }
    }
    // Here the completion runs on the calling thread, before fetchAsync returns.
    if (*done) (*done)(TaskOutcome::Cancelled);
  }
}

HttpRemoteConfig::Result HttpRemoteConfig::runFetch(std::chrono::seconds cacheExpiry) {
  const Result cancelled{TaskOutcome::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Error, "cancelled"};
  auto failed = [](std::string cause) {
    return Result{TaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, std::move(cause)};
  };
  const Result throttled{TaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled};
  const Result succeeded{TaskOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid};
  if (cancelled_.load(std::memory_order_acquire)) return cancelled;

  const WallTime start = now();
  {
    std::lock_guard lock(mutex_);
    // Served from what we have: no request while the last fetch is younger than the expiry.
    // Compared in whole seconds so that a huge expiry cannot overflow the clock's ticks.
    if (haveFetched_ && start >= fetchTime_ &&
        std::chrono::duration_cast<std::chrono::seconds>(start - fetchTime_) < cacheExpiry) {
      return succeeded;
    }
    // Checked after freshness, so young values still count as a success during a throttle.
    if (start < throttleEnd_) return throttled;
  }

  HttpRequest request;
  request.url = settings_.endpoint;
  request.timeout = settings_.timeout;
  request.maxResponseBytes = settings_.maxResponseBytes;
  request.headers.emplace_back("Accept", "application/json");
  request.allowFile = true;  // the endpoint comes from the deployment file, never from a server
  const HttpResponse response = httpSend(request, &cancelled_);
  const WallTime finished = now();

  if (response.kind == HttpResultKind::Cancelled) return cancelled;
  if (response.kind == HttpResultKind::HttpError && response.status == 429) {
    // "120" blocks fetches until 120 s after the answer arrived; a missing or unreadable header
    // gives defaultThrottle.
    const auto wait = parseRetryAfter(response.header("retry-after").value_or(""), finished,
                                      settings_.maxThrottle)
                          .value_or(settings_.defaultThrottle);
    ConfigValues values;
    WallTime fetchTime;
    WallTime throttleEnd = finished + wait;
    {
      std::lock_guard lock(mutex_);
      throttleEnd_ = throttleEnd;
      values = lastValues_;
      // The earlier values and their time are saved again with the new throttle end, since the
      // file is rewritten whole.
      fetchTime = haveFetched_ ? fetchTime_ : WallTime{};
    }
    saveCache(values, fetchTime, throttleEnd);
    return throttled;
  }
  switch (response.kind) {
    case HttpResultKind::Ok:
      break;
    case HttpResultKind::HttpError:
      return failed("HTTP status " + std::to_string(response.status));
    case HttpResultKind::TooLarge:
      return failed("the answer passed the size cap of " + std::to_string(settings_.maxResponseBytes) + " bytes");
    case HttpResultKind::Cancelled:
      return cancelled;
    case HttpResultKind::NetworkError:
      return failed("transfer error: " + response.error);
  }
  std::string parseError;
  auto values = parseBody(response.body, parseError);
  if (!values) return failed("parse error: " + parseError);

  // Filled before fetchTime_ changes, so a thread that sees the new time can already activate
  // these values.
  store_.setFetched(*values);
  WallTime throttleEnd;
  {
    std::lock_guard lock(mutex_);
    fetchTime_ = finished;
    haveFetched_ = true;
    lastValues_ = *values;
    throttleEnd = throttleEnd_;
  }
  saveCache(*values, finished, throttleEnd);
  return succeeded;
}

void HttpRemoteConfig::loadCache() {
  if (settings_.cacheFile.empty()) return;
  const auto text = readWholeFile(settings_.cacheFile, settings_.trace);
  if (!text) return;
  std::string error;
  const nlohmann::json cache = bv::parseJsonText(*text, "cache", error, kAnswerLimits).value_or(nlohmann::json());
  // A damaged or foreign file is treated as no cache at all.
  const auto version = cache.is_object() ? cache.find("version") : cache.end();
  if (!cache.is_object() || version == cache.end() || *version != kCacheVersion) return;
  const auto fetchMs = cache.find("fetchTimeMs");
  const auto throttleMs = cache.find("throttleEndMs");
  const auto entries = cache.find("entries");
  // Nothing is assigned until the needed fields have passed, so a partly valid file leaves the
  // initial state intact.
  if (fetchMs == cache.end() || !fetchMs->is_number_integer() || throttleMs == cache.end() ||
      !throttleMs->is_number_integer() || entries == cache.end()) {
    return;
  }
  auto values = readEntries(*entries);
  if (!values) return;
  // No server asks for more than maxThrottle: a later end is a damaged cache, held to that.
  throttleEnd_ = std::min(fromUnixMillis(throttleMs->get<std::int64_t>()),
                          now() + std::chrono::duration_cast<WallClock::duration>(settings_.maxThrottle));
  // Zero marks a file saved by a throttled run that had no successful fetch: its throttle end
  // applies, its entries do not.
  if (fetchMs->get<std::int64_t>() > 0) {
    fetchTime_ = fromUnixMillis(fetchMs->get<std::int64_t>());
    haveFetched_ = true;
    lastValues_ = *values;
    store_.setFetched(std::move(*values));
  }
}

// Takes copies made under mutex_, so the disk write does not hold up readers of the status.
void HttpRemoteConfig::saveCache(const ConfigValues& values, WallTime fetchTime, WallTime throttleEnd) const {
  if (settings_.cacheFile.empty()) return;
  nlohmann::json cache;
  cache["version"] = kCacheVersion;
  cache["fetchTimeMs"] = fetchTime == WallTime{} ? 0 : toUnixMillis(fetchTime);
  // Readable text only; loadCache uses the millisecond field.
  cache["fetchTime"] = formatUtc(fetchTime);
  cache["throttleEndMs"] = throttleEnd == WallTime{} ? 0 : toUnixMillis(throttleEnd);
  cache["entries"] = toJson(values);
  // A cache that cannot be written only costs a request next time; the fetch still counts.
  (void)writeFileAtomically(settings_.cacheFile,
                            cache.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                            settings_.trace);
}

}  // namespace bv::services
