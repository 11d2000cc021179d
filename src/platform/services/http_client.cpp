/*
 * Performs HTTP transfers with curl, and reads file addresses directly, turning each outcome into
 * one response value with a kind and an error text. The blocking function does the work: it drives
 * one transfer in a loop that also watches a cancel flag, while callbacks gather headers and body.
 * The client class runs that function on a worker pool and shares one flag among its transfers, so
 * shutting down stops them together.
 */
#include "platform/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/json_file.h"

namespace bv::services {
namespace {

void ensureCurlGlobalInit() {
  static std::once_flag once;
  // Never cleaned up: other threads may still use curl while statics are destroyed.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// What the curl callbacks share with httpSend(). It must stay at the same address until the
// transfer ends, because curl holds a raw pointer to it.
struct Transfer {
  HttpResponse* response = nullptr;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The check comes before the append, so the body never passes the cap: with 60 bytes held and a
  // cap of 64, a chunk of 5 is refused whole.
  if (transfer.response->body.size() + bytes > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  transfer.response->body.append(data, bytes);
  return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& response = *static_cast<Transfer*>(user)->response;
  const std::size_t bytes = size * count;
  // Trimming removes the line end curl passes along. The blank line that closes the headers
  // becomes empty, has no colon and is ignored.
  const std::string_view line = trim(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // A new answer (after a redirect or a 100 Continue): only the last one counts.
    response.statusLine = std::string(line);
    response.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    response.headers.emplace_back(lowerCase(trim(line.substr(0, colon))),
                                  std::string(trim(line.substr(colon + 1))));
  }
  // Returning any other count would make curl abort the transfer.
  return bytes;
}

struct CurlHandles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  // The easy handle leaves the multi handle before either is cleaned up. The header list goes last
  // because curl uses it without copying it.
  ~CurlHandles() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }
};

HttpResponse failed(HttpResultKind kind, std::string error) {
  HttpResponse response;
  response.kind = kind;
  response.error = std::move(error);
  return response;
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  const std::string wanted = lowerCase(name);
  for (const auto& [key, value] : headers) {
    // Stored names were put in lower case by onHeader(), so lowering the wanted name is enough for
    // a case-insensitive match.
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
  if (!rest.starts_with("//")) return failed(HttpResultKind::NetworkError, "Bad file:// address");
  rest.remove_prefix(2);
  // Removes the nine letters of the host and keeps the slash: localhost/tmp/a becomes /tmp/a. Any
  // other host name fails the next check.
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with("/")) return failed(HttpResultKind::NetworkError, "Bad file:// address: no absolute path");
  HttpResponse response;
  std::string error;
  if (!bv::readSmallFile(std::string(rest), request.maxResponseBytes, response.body, error)) {
    // The kind is read from the wording of the reader's message, so changing that text would turn
    // TooLarge into NetworkError.
    bool tooLarge = error.find("larger than") != std::string::npos;
    return failed(tooLarge ? HttpResultKind::TooLarge : HttpResultKind::NetworkError, "Couldn't read file: " + error);
  }
  response.kind = HttpResultKind::Ok;
  return response;
}

}  // namespace

HttpResponse httpSend(const HttpRequest& request, const std::atomic<bool>* cancel) {
  ensureCurlGlobalInit();
  // Checked before anything is opened, so jobs still queued at shutdown finish without touching
  // the network.
  if (cancel && cancel->load(std::memory_order_acquire)) {
    return failed(HttpResultKind::Cancelled, "Request cancelled");
  }

  // Handled before curl is set up, which is told to accept only http and https.
  if (hasScheme(request.url, "file")) {
    if (!request.allowFile) return failed(HttpResultKind::NetworkError, "Protocol \"file\" not allowed for this address");
    return readLocalFile(request);
  }

  HttpResponse response;
  Transfer transfer{&response, request.maxResponseBytes, false};
  // Frees the handles and the header list on every return below.
  CurlHandles handles;
  handles.easy = curl_easy_init();
  handles.multi = curl_multi_init();
  if (!handles.easy || !handles.multi) return failed(HttpResultKind::NetworkError, "curl setup failed");

  char errorText[CURL_ERROR_SIZE] = {};
  CURL* easy = handles.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A server must not be able to send us to a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects);
  // Keeps curl from using signals for timeouts, which is needed when transfers run on several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  // Refuses a response whose announced length is over the cap before its body arrives; onBody()
  // covers lengths not known in advance.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets the body contain zero bytes, which would otherwise end it early.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // curl keeps this pointer and does not copy the data, so the request must stay unchanged until
    // the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    if (!request.contentType.empty()) {
      handles.headers = curl_slist_append(handles.headers, ("Content-Type: " + request.contentType).c_str());
    }
  }
  for (const auto& [name, value] : request.headers) {
    handles.headers = curl_slist_append(handles.headers, (name + ": " + value).c_str());
  }
  if (handles.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles.headers);

  // The multi loop lets a cancel flag stop a transfer that is waiting on a slow server.
  curl_multi_add_handle(handles.multi, easy);
  CURLcode result = CURLE_OK;
  bool cancelled = false;
  for (;;) {
    int running = 0;
    const CURLMcode step = curl_multi_perform(handles.multi, &running);
    if (step != CURLM_OK) {
      return failed(HttpResultKind::NetworkError, curl_multi_strerror(step));
    }
    // Tested before the cancel flag, so a transfer that has just finished keeps its real result.
    if (running == 0) break;
    if (cancel && cancel->load(std::memory_order_acquire)) {
      cancelled = true;
      break;
    }
    // Sleeps until there is network activity or 50 ms have passed, which bounds how late a raised
    // flag is noticed.
    curl_multi_poll(handles.multi, nullptr, 0, 50, nullptr);
  }
  if (cancelled) return failed(HttpResultKind::Cancelled, "Request cancelled");
  int queued = 0;
  // curl_multi_perform() reports only trouble with the loop itself; the result of the transfer
  // arrives as a message.
  while (CURLMsg* message = curl_multi_info_read(handles.multi, &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }

  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
  // Must come before the general error test: when onBody() stops the transfer, curl reports a
  // write error that would otherwise be taken for a network failure.
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.kind = HttpResultKind::TooLarge;
    response.error = "Response larger than " + std::to_string(request.maxResponseBytes) + " bytes";
    response.body.clear();
  } else if (result != CURLE_OK) {
    response.kind = HttpResultKind::NetworkError;
    response.error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result);
  } else if (response.status >= 400) {
    response.kind = HttpResultKind::HttpError;
    response.error = !response.statusLine.empty() ? response.statusLine
                                                  : "HTTP " + std::to_string(response.status);
  } else {
    response.kind = HttpResultKind::Ok;
  }
  return response;
}

// The returned function is good for one call, because it moves the completion into the queued
// task. The queue is held by reference and must outlive it.
HttpCompletion deliverOn(MainThreadQueue& queue, HttpCompletion completion) {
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
  const bool queued = workers_.post([this, job] {
    HttpResponse response = httpSend(job->first, &cancelled_);
    if (job->second) job->second(std::move(response));
  });
  if (!queued && job->second) job->second(failed(HttpResultKind::Cancelled, "Request cancelled"));
}

void HttpClient::shutdown() {
  // Raised before the join so that running transfers stop at their next poll instead of holding up
  // the shutdown. It is not lowered again, so later send() calls return Cancelled too.
  cancelled_.store(true, std::memory_order_release);
  workers_.shutdown();
}

}  // namespace bv::services
