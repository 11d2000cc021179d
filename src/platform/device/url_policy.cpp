#include "platform/device/url_policy.h"

#include <array>
#include <cctype>

namespace bv::device {

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "mailto", "market"};

bool isControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7f; }

// The length of the character starting at `at` when it is well-formed UTF-8 and not a C1
// control (U+0080 to U+009F) or a direction override / isolate (U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069), which would make a traced or shown address read differently
// from what it is; 0 otherwise. ASCII is handled by the caller.
std::size_t acceptableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead <= 0xdf ? 2 : 0;
  if (length == 0 || lead > 0xf4 || at + length > text.size()) return 0;
  char32_t code = lead & (length == 2 ? 0x1f : length == 3 ? 0x0f : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;  // overlong, surrogate
  if (code <= 0x9f || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
      (code >= 0x2066 && code <= 0x2069)) {
    return 0;
  }
  return length;
}

// Calls `bad(at, length)` for every blank, control character or byte of invalid UTF-8.
template <class F>
void forEachUnsafe(std::string_view text, F bad) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      if (isControlOrSpace(c)) bad(at, 1);
      ++at;
      continue;
    }
    const std::size_t length = acceptableSequence(text, at);
    if (length == 0) {
      // A whole C1 or override character is one mark; a stray byte is one too.
      std::size_t skip = 1;
      if (c >= 0xc2 && c <= 0xf4) {
        skip = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        if (at + skip > text.size()) skip = 1;
        for (std::size_t i = 1; i < skip; ++i) {
          if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) skip = 1;
        }
      }
      bad(at, skip);
      at += skip;
    } else {
      at += length;
    }
  }
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> urlRejection(std::string_view url) {
  if (url.empty()) return "the address is empty";
  bool unsafe = false;
  forEachUnsafe(url, [&](std::size_t, std::size_t) { unsafe = true; });
  if (unsafe) return "the address contains blanks or control characters";
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the address has no scheme";
  const std::string_view schemeText = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(schemeText.front()))) {
    return "the address has no scheme";
  }
  for (const char c : schemeText) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return "the address has no scheme";
  }
  const std::string scheme = lower(schemeText);
  bool allowed = false;
  for (const auto candidate : kAllowedSchemes) allowed = allowed || scheme == candidate;
  if (!allowed) return "the scheme '" + scheme + "' is not allowed";

  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty()) return "the mail address is empty";
    return std::nullopt;
  }
  // http, https and market all name an authority ("market://details?id=...").
  if (!rest.starts_with("//")) return "the address has no '//' after the scheme";
  std::string_view host = rest.substr(2, rest.substr(2).find_first_of("/?#"));
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (host.starts_with('[')) {
    host = host.substr(0, host.find(']') == std::string_view::npos ? 0 : host.find(']') + 1);
    if (host.size() <= 2) return "the address has no host";
  } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return "the address has no host";
  return std::nullopt;
}

std::string printableUrl(std::string_view url) {
  std::string out;
  std::size_t copied = 0;
  forEachUnsafe(url, [&](std::size_t at, std::size_t length) {
    out.append(url.substr(copied, at - copied));
    // A plain space reads as itself; everything else unsafe becomes one '?'.
    out += length == 1 && url[at] == ' ' ? ' ' : '?';
    copied = at + length;
  });
  out.append(url.substr(copied));
  return out;
}

}  // namespace bv::device
