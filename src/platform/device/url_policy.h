#pragma once

// Which addresses the game may hand to the system: web pages (http, https), mail
// (mailto) and store pages (market). Everything else is refused before any program is
// started. Addresses must be well-formed UTF-8 without blanks or control characters (C1
// controls and direction overrides count as such), and http, https and market addresses
// need a host.

#include <optional>
#include <string>
#include <string_view>

namespace bv::device {

// Why the address is refused, or nothing when it may be opened.
[[nodiscard]] std::optional<std::string> urlRejection(std::string_view url);

// The address with control characters (C0, DEL, C1, direction overrides) and bytes of
// invalid UTF-8 replaced by '?', fit for one trace line.
[[nodiscard]] std::string printableUrl(std::string_view url);

}  // namespace bv::device
