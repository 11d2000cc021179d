/*
 * Sends a request either to the local file reader or to the network transport, after checking the
 * cancel flag. The client class adds worker threads around that one blocking call, and all its
 * transfers share one cancel flag. Shutting down raises the flag first and then stops the pool, so
 * jobs still queued finish quickly as cancelled.
 */
#include "platform/services/http_client.h"

#include <algorithm>
#include <cctype>

#include "platform/core/json_file.h"
#include "platform/services/http_transfer.h"

namespace bv::services {

std::string lowerCaseName(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

HttpResponse failedTransfer(HttpResultKind kind, std::string error) {
  HttpResponse response;
  response.kind = kind;
  response.error = std::move(error);
  return response;
}

// Only the wanted name is lowered here; the stored names must already be lower case, as the
// transport makes them.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
  const std::string wanted = lowerCaseName(name);
  for (const auto& [key, value] : headers) {
    if (key == wanted) return value;
  }
  return std::nullopt;
}

std::string_view toString(HttpResultKind kind) {
  switch (kind) {
    case HttpResultKind::Ok: return "ok";
    case HttpResultKind::NetworkError: return "network error";
    case HttpResultKind::HttpError: return "HTTP error";
    case HttpResultKind::TooLarge: return "too large";
    case HttpResultKind::Cancelled: return "cancelled";
  }
  return "unknown";
}

namespace {

bool hasScheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

// file://PATH read without curl, so that a FIFO or a device cannot block the worker.
HttpResponse readLocalFile(const HttpRequest& request) {
  std::string_view rest = std::string_view(request.url).substr(5);
  if (!rest.starts_with("//")) return failedTransfer(HttpResultKind::NetworkError, "Bad file:// address");
  rest.remove_prefix(2);
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with("/")) return failedTransfer(HttpResultKind::NetworkError, "Bad file:// address: no absolute path");
  HttpResponse response;
  std::string error;
  if (!bv::readSmallFile(std::string(rest), request.maxResponseBytes, response.body, error)) {
    // The kind is read from the wording of the error, so a change to that message in readSmallFile
    // also changes the kind reported here.
    bool tooLarge = error.find("larger than") != std::string::npos;
    return failedTransfer(tooLarge ? HttpResultKind::TooLarge : HttpResultKind::NetworkError, "Couldn't read file: " + error);
  }
  response.kind = HttpResultKind::Ok;
  return response;
}

}  // namespace

HttpResponse httpSend(const HttpRequest& request, const std::atomic<bool>* cancel) {
  if (cancel && cancel->load(std::memory_order_acquire)) {
    return failedTransfer(HttpResultKind::Cancelled, "Request cancelled");
  }

  if (hasScheme(request.url, "file")) {
    if (!request.allowFile) return failedTransfer(HttpResultKind::NetworkError, "Protocol \"file\" not allowed for this address");
    return readLocalFile(request);
  }

  return sendOverNetwork(request, cancel);
}

HttpCompletion deliverOn(MainThreadQueue& queue, HttpCompletion completion) {
  // The queue is held by reference and must outlive the wrapper. The completion is moved into the
  // posted job, so the wrapper serves one response only.
  return [&queue, completion = std::move(completion)](HttpResponse response) mutable {
    queue.post([completion = std::move(completion), response = std::move(response)]() mutable {
      if (completion) completion(std::move(response));
    });
  };
}

HttpClient::HttpClient(std::size_t workerCount) : workers_(workerCount) {}

HttpClient::~HttpClient() { shutdown(); }

HttpResponse HttpClient::send(const HttpRequest& request) const { return httpSend(request, &cancelled_); }

void HttpClient::sendAsync(HttpRequest request, HttpCompletion completion) {
  // The job owns the completion; if the pool refuses it, complete here instead.
  auto job = std::make_shared<std::pair<HttpRequest, HttpCompletion>>(std::move(request), std::move(completion));
  // The job captures `this` for the cancel flag, so the pool must be stopped before the client's
  // members go away.
  const bool queued = workers_.post([this, job] {
    HttpResponse response = httpSend(job->first, &cancelled_);
    if (job->second) job->second(std::move(response));
  });
  if (!queued && job->second) job->second(failedTransfer(HttpResultKind::Cancelled, "Request cancelled"));
}

void HttpClient::shutdown() {
  // The order matters: with the flag up, a running transfer breaks off and a queued one returns
  // before any network use, so the pool does not wait out full timeouts.
  cancelled_.store(true, std::memory_order_release);
  workers_.shutdown();
}

}  // namespace bv::services
