#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/main_thread_queue.h"
#include "platform/services/worker_pool.h"

namespace bv::services {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  // http:// or https://; file:// only with allowFile; any other scheme fails as a network
  // error.
  std::string url;
  // file:// is for addresses the deployment file configures (a local remote-values file),
  // never for addresses that came from a server. Only regular files are read (a FIFO or a
  // device is refused at once), up to maxResponseBytes.
  bool allowFile = false;
  std::string body;         // sent with Post
  std::string contentType;  // sent with Post when not empty
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds timeout{15000};  // whole transfer
  std::chrono::milliseconds connectTimeout{5000};
  std::size_t maxResponseBytes = 16u * 1024u * 1024u;  // body cap, any status
  long maxRedirects = 5;  // followed to http:// and https:// only
};

enum class HttpResultKind {
  Ok,            // transfer done, status below 400 (0 for file://)
  NetworkError,  // no usable answer: resolve, connect, TLS, timeout, bad scheme, missing file
  HttpError,     // the server answered with status 400 or above
  TooLarge,      // the body passed maxResponseBytes; transfer stopped
  Cancelled,     // the client shut down before or during the transfer
};

struct HttpResponse {
  HttpResultKind kind = HttpResultKind::NetworkError;
  long status = 0;         // last status code, 0 when none (file://, network error)
  std::string statusLine;  // "HTTP/1.1 404 Not Found", without line end
  std::vector<std::pair<std::string, std::string>> headers;  // of the last answer, names lower case
  std::string body;
  std::string error;  // for every kind but Ok: curl's message, the status line, or the cap

  bool ok() const { return kind == HttpResultKind::Ok; }
  // First header of that name (case-insensitive), if any.
  std::optional<std::string> header(std::string_view name) const;
};

std::string_view toString(HttpResultKind kind);

// One blocking transfer on the calling thread. Safe to call from several threads at once.
// `cancel`, when given, is polled about every 50 ms; raising it ends the transfer as
// Cancelled. It must outlive the call.
HttpResponse httpSend(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

using HttpCompletion = std::function<void(HttpResponse)>;

// Wraps a completion so that it runs on `queue` (at its next drain) instead of on the worker.
HttpCompletion deliverOn(MainThreadQueue& queue, HttpCompletion completion);

// Transfers on background threads.
//
// Contract:
// - send() blocks the caller; sendAsync() returns at once and runs the transfer on one of
//   the client's worker threads, then calls `completion` on that worker thread (wrap it with
//   deliverOn() to have it run on the main thread instead).
// - Every sendAsync() completion is called exactly once, also when the client shuts down:
//   queued transfers then complete as Cancelled without touching the network and a running
//   one is stopped within about 50 ms.
// - The destructor cancels and joins the workers; whatever the completions use (a queue,
//   the caller's objects) must outlive the client or be held by the completion itself.
// - With more than one worker, completions may come in any order.
class HttpClient {
 public:
  explicit HttpClient(std::size_t workerCount = 2);
  ~HttpClient();

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse send(const HttpRequest& request) const;
  void sendAsync(HttpRequest request, HttpCompletion completion);

  // Cancels what is pending and joins the workers; later sendAsync() calls complete as
  // Cancelled on the calling thread.
  void shutdown();

 private:
  std::atomic<bool> cancelled_{false};
  WorkerPool workers_;  // last: joined before the flag above goes away
};

}  // namespace bv::services
