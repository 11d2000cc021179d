/*
 * Tests the remote configuration client over HTTP and its scripted fake. Values pass through three
 * stages: defaults answer first, a fetch stores newer values and writes them to a cache file, and
 * activation makes them visible. Around that the tests check when a fetch may skip the request (a
 * recent enough result or a running throttle), how failures are reported and what a second
 * instance learns from the cache file. Time comes from a stepped clock, so expiry and throttling
 * are tested without waiting.
 */
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

#include "platform/services/local_http_server.h"
#include "platform/services/services_test_support.h"

namespace bv::services {
namespace {

using bv::test::LocalHttpServer;
using namespace std::chrono_literals;

// Has a default in several tests but is never sent by the server, so it shows whether defaults
// outlive a fetch, a failure or an activation.
constexpr const char* kSwitch = "is_Brumvale_Android_BothBanner_off";

// What a completion could observe, collected in one value so it can cross from the worker to the
// test thread.
struct FetchSeen {
  TaskOutcome outcome;
  std::thread::id thread;
  LastFetchStatus status;  // read inside the completion, as the game does
  FetchFailureReason reason;
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Instances built from these settings within one test share the cache file, which is how the
  // next run of a program is imitated. Tests that need a clean start point cacheFile elsewhere.
  RemoteConfigSettings settings() {
    RemoteConfigSettings s;
    s.endpoint = server.url("/config");
    s.cacheFile = dir / "remote_config.json";
    s.timeout = 2s;
    s.clock = clock.function();
    return s;
  }

  // Waits for the completion, so the captured promise and config outlive it. The status is read
  // inside the completion, since a later fetch could change it.
  static FetchSeen fetch(RemoteConfig& config, std::chrono::seconds expiry) {
    std::promise<FetchSeen> seen;
    config.fetchAsync(expiry, [&](TaskOutcome outcome) {
      seen.set_value({outcome, std::this_thread::get_id(), config.lastFetchStatus(), config.lastFailureReason()});
    });
    return seen.get_future().get();
  }

  void serve(const std::string& body) { server.route("/config", {.body = body}); }

  LocalHttpServer server;
  bv::test::TempDir dir;
  bv::test::SteppedClock clock;
};

TEST_F(RemoteConfigTest, DefaultsAnswerBeforeAnyFetch) {
  HttpRemoteConfig config(settings());
  EXPECT_FALSE(config.hasValue(kSwitch));
  EXPECT_FALSE(config.getBool(kSwitch));
  // No completion is passed, yet the next line reads the values: defaults must be in place when
  // the call returns.
  config.setDefaultsAsync({{kSwitch, true}, {"greeting", std::string("hello")}, {"level", 3.0}});
  EXPECT_TRUE(config.getBool(kSwitch));
  EXPECT_EQ(config.getString("greeting"), "hello");
  // A whole number is written without a fraction, so 3.0 reads as "3".
  EXPECT_EQ(config.getString("level"), "3");
  EXPECT_EQ(config.getString("absent"), "");
  EXPECT_FALSE(config.getBool("absent"));
  // Before the first fetch the status is Failure with reason Invalid, so callers can't take
  // Failure alone as proof that a fetch was tried.
  EXPECT_EQ(config.lastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_EQ(config.lastFailureReason(), FetchFailureReason::Invalid);
  EXPECT_EQ(server.requestCount("/config"), 0);
}

TEST_F(RemoteConfigTest, FetchedValuesShowOnlyAfterActivation) {
  // cp_key is a string that itself contains JSON and must come back unescaped but not parsed. A
  // null entry must end up as no value, and the unknown key meta is ignored.
  serve(R"({"entries": {"cp_key": "{\"iconAdsdata\": []}", "ratio": 0.25, "other": true, "gone": null},
            "meta": 1})");
  HttpRemoteConfig config(settings());
  config.setDefaultsAsync({{kSwitch, true}, {"other", false}});

  const FetchSeen seen = fetch(config, 60s);
  EXPECT_EQ(seen.outcome, TaskOutcome::Completed);
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.status, LastFetchStatus::Success);
  // Holds exactly because the clock stands still unless a test advances it.
  EXPECT_EQ(config.lastFetchTime(), clock.now());
  EXPECT_FALSE(config.getBool("other"));  // still the default
  EXPECT_EQ(config.getString("cp_key"), "");

  bool activated = false;
  // The flag is checked on the next line without waiting, so the completion has to run before
  // activateAsync returns.
  config.activateAsync([&](bool changed) { activated = changed; });
  EXPECT_TRUE(activated);
  EXPECT_TRUE(config.getBool("other"));
  EXPECT_EQ(config.getString("cp_key"), R"({"iconAdsdata": []})");
  EXPECT_DOUBLE_EQ(config.getNumber("ratio"), 0.25);
  EXPECT_TRUE(config.getBool(kSwitch));  // not sent: its default
  EXPECT_FALSE(config.hasValue("gone"));
  // The flag still holds true from the first activation, so the false below proves that this
  // completion ran too.
  config.activateAsync([&](bool changed) { activated = changed; });
  EXPECT_FALSE(activated);  // nothing newer
}

TEST_F(RemoteConfigTest, ThrottledBy429UntilRetryAfterPasses) {
  server.route("/config", {.status = 429, .headers = {{"Retry-After", "120"}}});
  HttpRemoteConfig config(settings());

  // An expiry of 0 s rules out the cache, which leaves the throttle as the one thing that can hold
  // back a later request.
  FetchSeen seen = fetch(config, 0s);
  EXPECT_EQ(seen.outcome, TaskOutcome::Faulted);
  EXPECT_EQ(seen.status, LastFetchStatus::Failure);
  EXPECT_EQ(seen.reason, FetchFailureReason::Throttled);
  // From the 12:00:00 start, 120 s gives 12:02:00, matching the text on the next line.
  EXPECT_EQ(config.throttleEndTime(), clock.now() + 120s);
  EXPECT_EQ(formatUtc(config.throttleEndTime()), "2024-05-01T12:02:00.000Z");

  // One second short of the end. The fetch faults on its own and the request count stays at 1.
  clock.advance(119s);
  seen = fetch(config, 0s);
  EXPECT_EQ(seen.reason, FetchFailureReason::Throttled);
  EXPECT_EQ(server.requestCount("/config"), 1);  // no request while throttled

  serve(R"({"entries": {"a": 1}})");
  // Now exactly 120 s have passed. The end itself no longer throttles, so the request goes out and
  // the count reaches 2.
  clock.advance(1s);
  seen = fetch(config, 0s);
  EXPECT_EQ(seen.status, LastFetchStatus::Success);
  EXPECT_EQ(server.requestCount("/config"), 2);
}

TEST_F(RemoteConfigTest, RetryAfterFormsAndLimits) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::seconds expected;
  };
  // The clock stays at 12:00:00 throughout, so the date form 12:05:00 means 300 s. The last value
  // has too many digits for a 64-bit integer and must end at the 24 h limit.
  const std::vector<Case> cases = {
      {{}, 60s},                                                     // none: the default
      {{{"Retry-After", "soon"}}, 60s},                              // unreadable: the default
      {{{"Retry-After", "Wed, 01 May 2024 12:05:00 GMT"}}, 300s},    // a date
      {{{"Retry-After", "99999999999999999999999"}}, 24h},           // capped, no overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.count());
    // The cache file can carry a throttle end over to the next instance, so each case gets its own
    // folder. Otherwise the first case would throttle the second before it sent anything.
    bv::test::TempDir fresh;
    RemoteConfigSettings s = settings();
    s.cacheFile = fresh / "cache.json";
    server.route("/config", {.status = 429, .headers = c.headers});
    HttpRemoteConfig config(s);
    EXPECT_EQ(fetch(config, 0s).reason, FetchFailureReason::Throttled);
    EXPECT_EQ(config.throttleEndTime() - clock.now(), c.expected);
  }
}

TEST_F(RemoteConfigTest, FetchInsideCacheExpiryIsServedWithoutRequestAlsoNextRun) {
  serve(R"({"entries": {"flag": true}})");
  {
    HttpRemoteConfig config(settings());
    EXPECT_EQ(fetch(config, 60s).status, LastFetchStatus::Success);
    // The result is 30 s old and the limit is 60 s, so the second fetch succeeds without a
    // request.
    clock.advance(30s);
    EXPECT_EQ(fetch(config, 60s).status, LastFetchStatus::Success);
    EXPECT_EQ(server.requestCount("/config"), 1);
  }
  // The clock has moved 30 s since the real fetch. An answer from the cache must not renew the
  // fetch time, or the values would never expire under frequent calls.
  const WallTime firstFetch = clock.now() - 30s;

  // Next run: the cache file answers, the values still wait for activation.
  HttpRemoteConfig config(settings());
  // Read straight after construction, so the time can only come from the file the first instance
  // left.
  EXPECT_EQ(config.lastFetchTime(), firstFetch);
  EXPECT_EQ(fetch(config, 60s).outcome, TaskOutcome::Completed);
  EXPECT_EQ(server.requestCount("/config"), 1);
  // The first run never activated the value, so in this run it has to wait as well.
  EXPECT_FALSE(config.getBool("flag"));
  config.activateAsync();
  EXPECT_TRUE(config.getBool("flag"));

  clock.advance(30s);  // 60 s after the first fetch: expired
  EXPECT_EQ(fetch(config, 60s).status, LastFetchStatus::Success);
  EXPECT_EQ(server.requestCount("/config"), 2);
  EXPECT_EQ(config.lastFetchTime(), clock.now());
  // Adding the largest duration to a time would overflow, so this expiry needs care in the
  // comparison. The result counts as fresh and no request is sent.
  EXPECT_EQ(fetch(config, std::chrono::seconds::max()).status, LastFetchStatus::Success);  // no overflow
  EXPECT_EQ(server.requestCount("/config"), 2);
}

// A damaged cache whose throttle end is far away or beyond the clock's range: held to the
// longest throttle a server may ask, and read without an overflow.
TEST_F(RemoteConfigTest, CachedThrottleEndsAreHeldToTheLongestThrottle) {
  // The largest and the smallest 64-bit values, then a time thousands of years ahead that still
  // fits in 64 bits as milliseconds.
  for (const char* throttleEnd : {"9223372036854775807", "-9223372036854775808", "99999999999999"}) {
    SCOPED_TRACE(throttleEnd);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the constructor reads it. Each pass overwrites the previous file.
    std::ofstream(dir / "remote_config.json")
        << R"({"version": 1, "fetchTimeMs": 0, "throttleEndMs": )" << throttleEnd << R"(, "entries": {}})";
    HttpRemoteConfig config(settings());
    // Only an upper bound is checked, because the negative value may give an end in the past.
    EXPECT_LE(config.throttleEndTime(), clock.now() + 24h);
  }
}

TEST_F(RemoteConfigTest, FailuresFaultAndKeepDefaults) {
  struct Case {
    std::string name;
    // Runs before the instance is constructed, so it can change the settings as well as the
    // server's route.
    std::function<void(RemoteConfigSettings&)> setUp;
    std::string cause;  // the start of the traced cause
  };
  const std::vector<Case> cases = {
      {"server down",
       [&](RemoteConfigSettings& s) {
         s.endpoint = "http://127.0.0.1:" + std::to_string(bv::test::closedLoopbackPort()) + "/config";
       },
       "transfer error: "},
      {"500", [&](RemoteConfigSettings&) { server.route("/config", {.status = 500}); }, "HTTP status 500"},
      {"malformed", [&](RemoteConfigSettings&) { serve(R"({"entries": {)"); }, "parse error: the answer: not valid JSON"},
      {"no entries", [&](RemoteConfigSettings&) { serve(R"({"flag": true})"); }, "parse error: the answer is not {\"entries\": {...}}"},
      {"nested arrays", [&](RemoteConfigSettings&) { serve(R"({"entries": {"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}}"); },
       "parse error: the answer: nested deeper than 64 levels"},
      {"over the cap", [&](RemoteConfigSettings& s) {
         // The answer is valid JSON but longer than 16 bytes, so the failure has to come from the
         // cap and not from the parser.
         s.maxResponseBytes = 16;
         serve(R"({"entries": {"long": "0123456789abcdef"}})");
       },
       "the answer passed the size cap of 16 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bv::test::TempDir fresh;
    RemoteConfigSettings s = settings();
    s.cacheFile = fresh / "cache.json";
    c.setUp(s);
    HttpRemoteConfig config(s);
    config.setDefaultsAsync({{kSwitch, true}});
    const FetchSeen seen = fetch(config, 60s);
    EXPECT_EQ(seen.outcome, TaskOutcome::Faulted);
    EXPECT_EQ(seen.status, LastFetchStatus::Failure);
    EXPECT_EQ(seen.reason, FetchFailureReason::Error);
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // cause may vary, for example with the transfer library's wording.
    EXPECT_EQ(config.lastFailureCause().rfind(c.cause, 0), 0u) << config.lastFailureCause();
    // A failed fetch leaves nothing to activate, so the default must survive this call.
    config.activateAsync();
    EXPECT_TRUE(config.getBool(kSwitch));
    // A failure must not count as a fetch: the time stays at its initial value, and so it can't
    // make the cache look fresh.
    EXPECT_EQ(config.lastFetchTime(), WallTime{});
  }
}

TEST_F(RemoteConfigTest, EarlierFetchEndsPendingWhileANewerOneWaits) {
  // The delay keeps the first fetch in flight while the second is started.
  server.route("/config", {.body = R"({"entries": {}})", .delay = 100ms});
  HttpRemoteConfig config(settings());
  std::promise<FetchSeen> first;
  std::promise<FetchSeen> second;
  config.fetchAsync(0s, [&](TaskOutcome outcome) {
    first.set_value({outcome, {}, config.lastFetchStatus(), config.lastFailureReason()});
  });
  config.fetchAsync(0s, [&](TaskOutcome outcome) {
    second.set_value({outcome, {}, config.lastFetchStatus(), config.lastFailureReason()});
  });
  // The status describes the latest fetch. When the first one completes the second is still
  // outstanding, so even a completed fetch sees Pending.
  EXPECT_EQ(first.get_future().get().status, LastFetchStatus::Pending);
  EXPECT_EQ(second.get_future().get().status, LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, DestructionCancelsFetchesInFlight) {
  server.route("/config", {.body = "{}", .delay = 10s});
  // Outlives the config declared in the block below, whose destruction delivers the cancelled
  // completions.
  std::vector<TaskOutcome> outcomes;
  const auto started = std::chrono::steady_clock::now();
  {
    RemoteConfigSettings s = settings();
    s.timeout = 20s;
    HttpRemoteConfig config(s);
    config.fetchAsync(0s, [&](TaskOutcome outcome) { outcomes.push_back(outcome); });
    config.fetchAsync(0s, [&](TaskOutcome outcome) { outcomes.push_back(outcome); });
    // Gives the first fetch time to get under way before the block ends.
    std::this_thread::sleep_for(50ms);
  }
  // Far below the 10 s answer and the 20 s timeout, so destruction has to cancel the fetches and
  // not wait for them.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(outcomes, std::vector<TaskOutcome>(2, TaskOutcome::Cancelled));
}

TEST(FakeRemoteConfigTest, CompletesWithTheScriptWhenTold) {
  FakeRemoteConfig config;
  // Fetches now stay pending until completeFetch is called, which lets a test look at the state in
  // between.
  config.setAutoComplete(false);
  config.setDefaultsAsync({{"flag", false}});
  // One million milliseconds, or 1000 s after the Unix epoch. The value is arbitrary and only has
  // to come back unchanged.
  const WallTime until = fromUnixMillis(1'000'000);
  config.script({.outcome = TaskOutcome::Faulted, .status = LastFetchStatus::Failure,
                 .reason = FetchFailureReason::Throttled, .throttleEnd = until});
  std::vector<TaskOutcome> outcomes;
  config.fetchAsync(60s, [&](TaskOutcome outcome) { outcomes.push_back(outcome); });
  EXPECT_EQ(config.lastFetchStatus(), LastFetchStatus::Pending);
  EXPECT_TRUE(outcomes.empty());
  // Returns true because a fetch was waiting, and the scripted outcome has reached the callback by
  // the next line.
  EXPECT_TRUE(config.completeFetch());
  EXPECT_EQ(outcomes, std::vector<TaskOutcome>{TaskOutcome::Faulted});
  EXPECT_EQ(config.lastFailureReason(), FetchFailureReason::Throttled);
  EXPECT_EQ(config.throttleEndTime(), until);
  EXPECT_EQ(config.lastCacheExpiry(), 60s);

  config.setAutoComplete(true);
  // Sets only the values; the outcome and status left at their defaults describe a successful
  // fetch.
  config.script({.values = {{"flag", true}}});
  // An empty callback is allowed, and with automatic completion the status is final when the call
  // returns.
  config.fetchAsync(60s, {});
  EXPECT_EQ(config.lastFetchStatus(), LastFetchStatus::Success);
  // The fake keeps the same rule as the HTTP version: fetched values stay hidden behind the
  // defaults until activation.
  EXPECT_FALSE(config.getBool("flag"));
  config.activateAsync();
  EXPECT_TRUE(config.getBool("flag"));
  EXPECT_EQ(config.fetchCount(), 2);
}

}  // namespace
}  // namespace bv::services
