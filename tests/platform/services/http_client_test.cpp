/*
 * Checks the HTTP client's blocking send, its asynchronous sends and the main-thread queue that
 * can carry their completions. Most tests set up canned routes on a loopback server, send a
 * request and look at the response kind, the error text or what the server recorded. The
 * asynchronous tests also check on which thread a completion runs and what becomes of unfinished
 * transfers when the client is destroyed. Lifetimes matter there: whatever a completion touches is
 * declared before the client.
 */
#include "platform/services/http_client.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <thread>

#include "platform/services/local_http_server.h"
#include "platform/services/services_test_support.h"

namespace bv::services {
namespace {

using bv::test::LocalHttpServer;
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
 protected:
  // Sets only the URL and a 2 s limit, so method, body and size cap keep their defaults unless the
  // test changes them.
  HttpRequest get(const std::string& path) {
    HttpRequest request;
    request.url = server.url(path);
    request.timeout = 2s;
    return request;
  }
  LocalHttpServer server;
};

TEST_F(HttpClientTest, OkAnswerCarriesStatusHeadersAndBody) {
  server.route("/hello", {.status = 200, .headers = {{"X-Answer", "42"}}, .body = "hi there"});
  const HttpResponse response = httpSend(get("/hello"));
  EXPECT_EQ(response.kind, HttpResultKind::Ok);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(response.body, "hi there");
  // Sent as X-Answer and looked up in lower case: header lookup must ignore case.
  EXPECT_EQ(response.header("x-answer").value_or(""), "42");
  EXPECT_TRUE(response.error.empty());
}

TEST_F(HttpClientTest, ErrorsAreToldApart) {
  server.route("/missing", {.status = 404, .body = "gone"});
  server.route("/busy", {.status = 503});
  server.route("/big", {.body = std::string(2000, 'x')});
  // Without a Content-Length the client can't refuse the body up front and has to notice the cap
  // while reading.
  server.route("/big-unsized", {.body = std::string(2000, 'x'), .omitContentLength = true});
  server.route("/slow", {.body = "late", .delay = 3s});
  server.route("/to-file", {.status = 302, .headers = {{"Location", "file:///etc/hostname"}}});
  server.route("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});

  struct Case {
    std::string name;
    std::string url;
    HttpResultKind kind;
    std::string errorContains;
  };
  // Nothing listens on this port, so the connection is refused at once and does not use up the
  // timeout.
  const std::string refused = "http://127.0.0.1:" + std::to_string(bv::test::closedLoopbackPort()) + "/";
  // Some expected fragments leave out the first letter, such as "onnect" and "imed out", so they
  // match whether the message capitalises that word or not.
  const std::vector<Case> cases = {
      {"404", server.url("/missing"), HttpResultKind::HttpError, "HTTP/1.1 404 Not Found"},
      {"503", server.url("/busy"), HttpResultKind::HttpError, "HTTP/1.1 503 Service Unavailable"},
      {"refused", refused, HttpResultKind::NetworkError, "onnect"},
      {"cap with length", server.url("/big"), HttpResultKind::TooLarge, "larger than 1000 bytes"},
      {"cap without length", server.url("/big-unsized"), HttpResultKind::TooLarge, "larger than 1000 bytes"},
      {"timeout", server.url("/slow"), HttpResultKind::NetworkError, "imed out"},
      {"scheme", "ftp://127.0.0.1/x", HttpResultKind::NetworkError, "rotocol"},
      {"redirect to file", server.url("/to-file"), HttpResultKind::NetworkError, "rotocol"},
      {"redirect loop", server.url("/loop"), HttpResultKind::NetworkError, "edirect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request;
    request.url = c.url;
    // One set of limits serves all cases: 300 ms is far below the 3 s delay of /slow, and 1000
    // bytes is half of the 2000-byte bodies. The other cases should end well inside both.
    request.timeout = 300ms;
    request.maxResponseBytes = 1000;
    const HttpResponse response = httpSend(request);
    // Compared in text form so that a failure prints readable names.
    EXPECT_EQ(toString(response.kind), toString(c.kind));
    EXPECT_NE(response.error.find(c.errorContains), std::string::npos) << response.error;
  }
}

TEST_F(HttpClientTest, FollowsRedirectsAndReadsFiles) {
  server.route("/old", {.status = 301, .headers = {{"Location", "/new"}}});
  server.route("/new", {.body = "moved here"});
  const HttpResponse redirected = httpSend(get("/old"));
  EXPECT_EQ(redirected.kind, HttpResultKind::Ok);
  // The status line must belong to the final answer, not to the 301 that led there.
  EXPECT_EQ(redirected.statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(redirected.body, "moved here");

  bv::test::TempDir dir;
  std::ofstream(dir / "data.txt") << "from disk";
  // The same request object is reused below, with allowFile and the URL changed step by step, so
  // the order of these checks matters.
  HttpRequest file;
  file.url = "file://" + (dir / "data.txt").string();
  EXPECT_EQ(httpSend(file).error, "Protocol \"file\" not allowed for this address");
  file.allowFile = true;
  const HttpResponse fromDisk = httpSend(file);
  EXPECT_EQ(fromDisk.kind, HttpResultKind::Ok);
  EXPECT_EQ(fromDisk.body, "from disk");
  file.url = "file://" + (dir / "absent.txt").string();
  // allowFile is still true here, so this failure comes from the absent file and not from the
  // protocol rule.
  EXPECT_EQ(httpSend(file).kind, HttpResultKind::NetworkError);
  // A FIFO nobody writes to is refused at once instead of blocking the worker.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  file.url = "file://" + (dir / "fifo").string();
  const HttpResponse fifo = httpSend(file);
  EXPECT_EQ(fifo.kind, HttpResultKind::NetworkError);
  EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos) << fifo.error;
  // URL schemes ignore case, so the upper-case spelling must be refused just like the lower-case
  // one while allowFile is false. The file exists, which leaves the scheme as the reason.
  file.url = "FILE://" + (dir / "data.txt").string();
  file.allowFile = false;
  EXPECT_EQ(httpSend(file).kind, HttpResultKind::NetworkError);
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
  // 204 has no body but is still a success, so the kind must be Ok.
  server.route("/upload", {.status = 204});
  HttpRequest request = get("/upload");
  request.method = HttpMethod::Post;
  request.body = R"([{"event":"a"}])";
  request.contentType = "application/json";
  EXPECT_EQ(httpSend(request).kind, HttpResultKind::Ok);
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, request.body);
  EXPECT_EQ(seen[0].headers.at("content-type"), "application/json");
}

TEST_F(HttpClientTest, AsyncCompletesOnWorkerOrThroughQueue) {
  server.route("/a", {.body = "A"});
  MainThreadQueue queue;  // outlives the client, whose workers post to it
  HttpClient client;
  std::promise<std::pair<std::thread::id, std::string>> onWorker;
  // Runs on a worker while the test thread waits on the future, so the promise does the handover
  // between the threads.
  client.sendAsync(get("/a"), [&](HttpResponse response) {
    onWorker.set_value({std::this_thread::get_id(), response.body});
  });
  const auto [workerThread, body] = onWorker.get_future().get();
  EXPECT_NE(workerThread, std::this_thread::get_id());
  EXPECT_EQ(body, "A");

  std::thread::id ranOn;
  std::string queuedBody;
  // deliverOn wraps the completion so that it runs inside the queue's drain. Both variables are
  // then touched by the test thread alone and need no lock.
  client.sendAsync(get("/a"), deliverOn(queue, [&](HttpResponse response) {
                     ranOn = std::this_thread::get_id();
                     queuedBody = response.body;
                   }));
  // The body "A" is not empty, so a non-empty queuedBody shows that the completion has run.
  ASSERT_TRUE(bv::test::drainUntil(queue, [&] { return !queuedBody.empty(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(queuedBody, "A");
}

TEST_F(HttpClientTest, ShutdownCancelsRunningAndQueuedTransfers) {
  server.route("/slow", {.body = "late", .delay = 10s});
  // Declared outside the block below, because completions may still write here while the client is
  // being destroyed.
  std::vector<HttpResultKind> kinds;
  std::mutex mutex;
  const auto started = std::chrono::steady_clock::now();
  {
    // With a single worker, one transfer is running and two are still queued when the client goes
    // away, which covers both kinds of cancellation.
    HttpClient client(1);
    for (int i = 0; i < 3; ++i) {
      HttpRequest request = get("/slow");
      request.timeout = 20s;
      client.sendAsync(request, [&](HttpResponse response) {
        std::lock_guard lock(mutex);
        kinds.push_back(response.kind);
      });
    }
    std::this_thread::sleep_for(50ms);  // let the first transfer reach the server
  }
  // The server would take 10 s and the request timeout is 20 s, so ending within 2 s shows the
  // transfers were cut short, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  // Read without the lock: the destructor must have delivered all three completions before it
  // returned.
  EXPECT_EQ(kinds, std::vector<HttpResultKind>(3, HttpResultKind::Cancelled));
}

TEST(MainThreadQueueTest, RunsInOrderAndDefersTasksPostedWhileDraining) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.post([&] { ran.push_back(1); });
  queue.post([&] {
    ran.push_back(2);
    // Posted from inside a running task, so it has to wait for the next drain: the first returns
    // 2, the second 1. If it ran in the same pass, a task that posts itself again would keep drain
    // from returning.
    queue.post([&] { ran.push_back(3); });
  });
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.drain(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace bv::services
