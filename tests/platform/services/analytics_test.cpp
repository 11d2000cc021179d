/*
 * Drives the file-backed analytics writer against a real temporary folder and a loopback HTTP
 * server, and the in-memory recorder on its own. Logged events become lines of analytics.jsonl; an
 * upload turns the pending ones into JSON arrays, which the tests read back from the server's
 * record of requests. The fixture's stepped clock provides the timestamps, so whole lines can be
 * compared as text. Uploads finish through a callback, and a helper makes them blocking so the
 * server can be inspected straight afterwards.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/local_http_server.h"
#include "platform/services/services_test_support.h"

namespace bv::services {
namespace {

using bv::test::LocalHttpServer;
using namespace std::chrono_literals;

// Splits on raw newlines, so an event whose newline was left unescaped would show up as an extra
// line. A file that cannot be opened gives an empty vector.
std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // Returns a fresh copy each time, so a test can change one field before constructing its own
  // instance.
  AnalyticsSettings settings() {
    AnalyticsSettings s;
    s.eventsFile = dir / "analytics.jsonl";
    s.uploadEndpoint = server.url("/events");
    s.uploadTimeout = 2s;
    s.clock = clock.function();
    return s;
  }

  // The callback captures the local promise by reference, which holds because get() does not
  // return until the callback has set it. An upload that never calls back hangs the test here.
  static UploadResult upload(FileAnalytics& analytics) {
    std::promise<UploadResult> done;
    analytics.uploadAsync([&](UploadResult result) { done.set_value(std::move(result)); });
    return done.get_future().get();
  }

  LocalHttpServer server;
  bv::test::TempDir dir;
  bv::test::SteppedClock clock;
};

TEST_F(AnalyticsTest, AppendsOneEscapedJsonLinePerEvent) {
  FileAnalytics analytics(settings());
  // Each name after the first needs its own treatment: quote and backslash, control characters,
  // valid two-byte UTF-8 next to byte 0x01, and 0xff, which can't occur in UTF-8.
  const std::vector<std::string> names = {"MainMenu", "quote\" back\\slash", "line\nbreak\ttab",
                                          "caf\xc3\xa9 \x01", "bad \xff utf8"};
  for (const auto& name : names) {
    EXPECT_TRUE(analytics.logEvent(name).ok());
    // Line n is therefore stamped 12:00:00 plus n times 1.5 s: 00.000, 01.500, 03.000.
    clock.advance(1500ms);
  }
  const auto lines = readLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), names.size());
  EXPECT_EQ(lines[0], R"({"time":"2024-05-01T12:00:00.000Z","event":"MainMenu"})");
  EXPECT_EQ(lines[1], R"({"time":"2024-05-01T12:00:01.500Z","event":"quote\" back\\slash"})");
  EXPECT_EQ(lines[2], R"({"time":"2024-05-01T12:00:03.000Z","event":"line\nbreak\ttab"})");
  // Compared after parsing, so the test does not fix how these characters are escaped in the file.
  EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "caf\xc3\xa9 \x01");
  EXPECT_EQ(nlohmann::json::parse(lines[4])["event"], "bad \xef\xbf\xbd utf8");  // replaced, line kept
}

TEST_F(AnalyticsTest, WriteFailuresComeBackAsErrors) {
  FileAnalytics analytics(settings());
  EXPECT_EQ(analytics.logEvent("").error, "event name is empty");

  AnalyticsSettings s = settings();
  // The parent folder does not exist. Construction has to go through anyway, because the error is
  // expected from logEvent.
  s.eventsFile = dir / "no_such_folder" / "analytics.jsonl";
  FileAnalytics broken(s);
  const ServiceStatus status = broken.logEvent("MainMenu");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error.find("cannot open"), std::string::npos) << status.error;
}

TEST_F(AnalyticsTest, UploadSendsPendingLinesInBatchesAndOnlyOnce) {
  server.route("/events", {.status = 200});
  AnalyticsSettings s = settings();
  // Three events with a cap of two need two requests: a and b in the first, c alone in the second.
  s.maxEventsPerUpload = 2;
  FileAnalytics analytics(s);
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(analytics.logEvent(name).ok());

  UploadResult result = upload(analytics);
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.uploaded, 3u);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].headers["content-type"], "application/json");
  EXPECT_EQ(requests[0].body,
            R"([{"time":"2024-05-01T12:00:00.000Z","event":"a"},{"time":"2024-05-01T12:00:00.000Z","event":"b"}])");
  EXPECT_EQ(nlohmann::json::parse(requests[1].body).size(), 1u);

  // The upload position has to stand after the three accepted lines, so only d goes out now.
  ASSERT_TRUE(analytics.logEvent("d").ok());
  result = upload(analytics);
  EXPECT_EQ(result.uploaded, 1u);
  requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(requests[2].body)[0]["event"], "d");
  EXPECT_EQ(upload(analytics).uploaded, 0u);
  EXPECT_EQ(server.requests().size(), 3u);  // nothing pending, no request
  EXPECT_EQ(readLines(dir / "analytics.jsonl").size(), 4u);  // the record stays whole
}

TEST_F(AnalyticsTest, FailedUploadKeepsLinesForTheNextOne) {
  server.route("/events", {.status = 500});
  FileAnalytics analytics(settings());
  ASSERT_TRUE(analytics.logEvent("a").ok());
  ASSERT_TRUE(analytics.logEvent("b").ok());
  // A line cut short by a crash: the upload must skip it, not choke on it.
  std::ofstream(dir / "analytics.jsonl", std::ios::app) << "{\"time\":\"2024\n";

  UploadResult result = upload(analytics);
  EXPECT_EQ(result.error, "HTTP/1.1 500 Internal Server Error");
  // A batch answered with 500 counts nothing as uploaded, and a and b stay pending.
  EXPECT_EQ(result.uploaded, 0u);

  server.route("/events", {.status = 200});
  ASSERT_TRUE(analytics.logEvent("c").ok());
  result = upload(analytics);
  EXPECT_TRUE(result.ok()) << result.error;
  // The count covers a, b and c. The damaged line sits between b and c in the file, yet c is
  // body[2], so it left no gap in the array.
  EXPECT_EQ(result.uploaded, 3u);
  const auto body = nlohmann::json::parse(server.requests().back().body);
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[0]["event"], "a");
  EXPECT_EQ(body[2]["event"], "c");
}

TEST(RecordingAnalyticsTest, RecordsOrFailsAsTold) {
  RecordingAnalytics analytics;
  EXPECT_TRUE(analytics.logEvent("MainMenu").ok());
  analytics.failWith("quota exceeded");
  EXPECT_EQ(analytics.logEvent("Game_Paused").error, "quota exceeded");
  // The event refused with an error is not recorded.
  EXPECT_EQ(analytics.events(), std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace bv::services
