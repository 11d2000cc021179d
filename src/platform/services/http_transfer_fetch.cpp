#ifdef __EMSCRIPTEN__
// The browser's transport: the page's own fetch machinery (emscripten's fetch library on an
// XMLHttpRequest). A blocking transfer is only allowed off the page's main thread, so it runs
// on the worker pools' WebAssembly threads; a page without threads has none, and its
// transfers fail as network errors (the callers already treat that as "offline").
//
// Differences from the desktop's transport, all imposed by the browser: redirects are
// followed by the browser (same-scheme rules of its own, no count limit of ours), the
// response headers are those the server exposes to scripts, and a running transfer cannot be
// stopped by the cancel flag (it ends within the request's timeout).

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/services/http_transfer.h"

namespace bv::services {
namespace {

bool isWebScheme(std::string_view url) {
  auto starts = [&url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// "name: value\r\n" lines, as the browser gives them.
void readHeaders(emscripten_fetch_t* fetch, HttpResponse& response) {
  const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return;
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  text.resize(std::strlen(text.c_str()));
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    response.headers.emplace_back(lowerCaseName(trimmed(line.substr(0, colon))),
                                  std::string(trimmed(line.substr(colon + 1))));
  }
}

struct FetchCloser {
  void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};

}  // namespace

bool networkSupportsTls() { return true; }

HttpResponse sendOverNetwork(const HttpRequest& request, const std::atomic<bool>* cancel) {
  if (!isWebScheme(request.url)) {
    return failedTransfer(HttpResultKind::NetworkError, "Protocol not supported by the browser: " + request.url);
  }
  if (emscripten_is_main_browser_thread()) {
    return failedTransfer(HttpResultKind::NetworkError,
                  "a blocking transfer cannot run on the page's main thread");
  }
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, request.method == HttpMethod::Post ? "POST" : "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS |
                          EMSCRIPTEN_FETCH_REPLACE;
  attributes.timeoutMSecs = static_cast<unsigned long>(request.timeout.count());
  // Name, value, ..., null: the strings live in `owned` until the call returns.
  std::vector<std::string> owned;
  if (request.method == HttpMethod::Post && !request.contentType.empty()) {
    owned.insert(owned.end(), {"Content-Type", request.contentType});
  }
  for (const auto& [name, value] : request.headers) owned.insert(owned.end(), {name, value});
  std::vector<const char*> headers;
  for (const std::string& text : owned) headers.push_back(text.c_str());
  headers.push_back(nullptr);
  attributes.requestHeaders = headers.data();
  if (request.method == HttpMethod::Post) {
    attributes.requestData = request.body.data();
    attributes.requestDataSize = request.body.size();
  }
  if (cancel && cancel->load(std::memory_order_acquire)) {
    return failedTransfer(HttpResultKind::Cancelled, "Request cancelled");
  }
  std::unique_ptr<emscripten_fetch_t, FetchCloser> fetch(emscripten_fetch(&attributes, request.url.c_str()));
  if (!fetch) return failedTransfer(HttpResultKind::NetworkError, "the browser refused the request");
  if (cancel && cancel->load(std::memory_order_acquire)) {
    return failedTransfer(HttpResultKind::Cancelled, "Request cancelled");
  }

  HttpResponse response;
  response.status = fetch->status;
  if (response.status == 0) {
    // No answer at all: the browser hides why (offline, refused, blocked by its rules, timeout).
    return failedTransfer(HttpResultKind::NetworkError, "no answer from " + request.url);
  }
  const std::string statusText(fetch->statusText, strnlen(fetch->statusText, sizeof fetch->statusText));
  response.statusLine = "HTTP " + std::to_string(response.status) + (statusText.empty() ? "" : " " + statusText);
  readHeaders(fetch.get(), response);
  if (static_cast<std::size_t>(fetch->numBytes) > request.maxResponseBytes) {
    response.kind = HttpResultKind::TooLarge;
    response.error = "Response larger than " + std::to_string(request.maxResponseBytes) + " bytes";
    return response;
  }
  response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  if (response.status >= 400) {
    response.kind = HttpResultKind::HttpError;
    response.error = response.statusLine;
  } else {
    response.kind = HttpResultKind::Ok;
  }
  return response;
}

}  // namespace bv::services
#endif
