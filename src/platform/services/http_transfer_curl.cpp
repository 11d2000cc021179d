/*
 * Carries one HTTP or HTTPS request to its end on the calling thread and turns curl's outcome into
 * a response. Each call makes its own handles; curl's callbacks fill the response while a loop
 * drives the transfer and looks at the cancel flag between short waits. Afterwards the kind is
 * chosen in a fixed order: size cap, curl error, HTTP status.
 */
#include <curl/curl.h>

#include <mutex>

#include "platform/services/http_transfer.h"

// The desktop's transport: libcurl, driven through its multi interface so that a cancel flag
// can stop a transfer that waits on a slow server.

namespace bv::services {
namespace {

// Transfers may start on several threads at once; call_once makes the later ones wait until the
// global setup is done.
void ensureCurlGlobalInit() {
  static std::once_flag once;
  // Never cleaned up: other threads may still use curl while statics are destroyed.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // For header lines this also takes off the closing "\r\n".
  return text;
}

// What the callbacks share with sendOverNetwork. The response is borrowed and must outlive the
// transfer; tooLarge tells a stop at the cap from other write errors.
struct Transfer {
  HttpResponse* response = nullptr;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so the body never grows past the cap: with a cap of 100 and 90 bytes
  // held, a chunk of 20 is refused whole.
  if (transfer.response->body.size() + bytes > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  transfer.response->body.append(data, bytes);
  return bytes;
}

// "Content-Type: text/html" is stored as "content-type" and "text/html". The split is at the first
// colon, so a value may contain more of them. The blank line that ends the headers matches neither
// branch.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& response = *static_cast<Transfer*>(user)->response;
  const std::size_t bytes = size * count;
  const std::string_view line = trim(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // A new answer (after a redirect or a 100 Continue): only the last one counts.
    response.statusLine = std::string(line);
    response.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    response.headers.emplace_back(lowerCaseName(trim(line.substr(0, colon))),
                                  std::string(trim(line.substr(colon + 1))));
  }
  // The full count is returned for ignored lines too, since any other value makes curl abort the
  // transfer.
  return bytes;
}

// Frees the handles on every return path. The easy handle leaves the multi handle before either is
// cleaned up, and the header list goes last because the easy handle refers to it.
struct CurlHandles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  ~CurlHandles() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }
};

}  // namespace

bool networkSupportsTls() {
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  return curl && (curl->features & CURL_VERSION_SSL) != 0;
}

HttpResponse sendOverNetwork(const HttpRequest& request, const std::atomic<bool>* cancel) {
  ensureCurlGlobalInit();
  HttpResponse response;
  Transfer transfer{&response, request.maxResponseBytes, false};
  CurlHandles handles;
  handles.easy = curl_easy_init();
  handles.multi = curl_multi_init();
  if (!handles.easy || !handles.multi) return failedTransfer(HttpResultKind::NetworkError, "curl setup failed");

  char errorText[CURL_ERROR_SIZE] = {};
  CURL* easy = handles.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A server must not be able to send us to a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Following is switched off for 0 and below; curl would take a limit of -1 as no limit.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects);
  // Keeps curl from using signals for timeouts, which affect the whole process and do not suit
  // worker threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  // Stops early when the server announces a larger size; onBody catches bodies whose size is not
  // known beforehand.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // curl keeps this pointer without copying, which holds because the request outlives this
    // blocking call. The explicit size lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    // Without a type of its own, curl labels a POST as application/x-www-form-urlencoded.
    if (!request.contentType.empty()) {
      handles.headers = curl_slist_append(handles.headers, ("Content-Type: " + request.contentType).c_str());
    }
  }
  for (const auto& [name, value] : request.headers) {
    handles.headers = curl_slist_append(handles.headers, (name + ": " + value).c_str());
  }
  // curl does not copy the list, so `handles` keeps it until the transfer is over.
  if (handles.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles.headers);

  // The multi loop lets a cancel flag stop a transfer that is waiting on a slow server.
  curl_multi_add_handle(handles.multi, easy);
  CURLcode result = CURLE_OK;
  bool cancelled = false;
  for (;;) {
    int running = 0;
    const CURLMcode step = curl_multi_perform(handles.multi, &running);
    if (step != CURLM_OK) {
      return failedTransfer(HttpResultKind::NetworkError, curl_multi_strerror(step));
    }
    // Tested before the flag, so a transfer that has just finished is not reported as cancelled.
    if (running == 0) break;
    if (cancel && cancel->load(std::memory_order_acquire)) {
      cancelled = true;
      break;
    }
    // Wakes on socket activity or after 50 ms, which bounds how long a raised flag goes unnoticed
    // here without a busy loop.
    curl_multi_poll(handles.multi, nullptr, 0, 50, nullptr);
  }
  if (cancelled) return failedTransfer(HttpResultKind::Cancelled, "Request cancelled");
  int queued = 0;
  // The transfer's own result arrives as a message; curl_multi_perform reports only faults of the
  // multi handle, so a refused connection shows up here.
  while (CURLMsg* message = curl_multi_info_read(handles.multi, &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }

  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
  // Must come before the general error test: a stop by onBody reaches us as a plain write error
  // and would otherwise count as a network error. The partial body is dropped.
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.kind = HttpResultKind::TooLarge;
    response.error = "Response larger than " + std::to_string(request.maxResponseBytes) + " bytes";
    response.body.clear();
  } else if (result != CURLE_OK) {
    response.kind = HttpResultKind::NetworkError;
    // curl does not fill the buffer for every error, hence the generic text as a fallback.
    response.error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result);
  } else if (response.status >= 400) {
    // curl treats a 404 as a finished transfer, so the status is checked here. The body is kept,
    // so the caller can read the server's explanation.
    response.kind = HttpResultKind::HttpError;
    response.error = !response.statusLine.empty() ? response.statusLine
                                                  : "HTTP " + std::to_string(response.status);
  } else {
    response.kind = HttpResultKind::Ok;
  }
  return response;
}

}  // namespace bv::services
