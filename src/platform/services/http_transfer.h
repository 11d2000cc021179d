#pragma once
// The transport behind httpSend: one file per platform (libcurl on the desktop, the browser's
// fetch on the web). httpSend has already handled cancellation before the start and file://
// addresses; the transport moves one http:// or https:// request and refuses any other scheme
// itself (libcurl by its protocol list, the browser by a check of its own).

#include <atomic>
#include <string>
#include <string_view>

#include "platform/services/http_client.h"

namespace bv::services {

HttpResponse sendOverNetwork(const HttpRequest& request, const std::atomic<bool>* cancel);
// Whether https:// addresses can be reached at all.
bool networkSupportsTls();

// Shared by the transports.
HttpResponse failedTransfer(HttpResultKind kind, std::string error);
std::string lowerCaseName(std::string_view text);

}  // namespace bv::services
