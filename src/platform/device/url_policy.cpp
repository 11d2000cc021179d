#include "platform/device/url_policy.h"

#include <array>
#include <cctype>

namespace bv::device {

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "mailto", "market"};

bool isControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7f; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> urlRejection(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (const char c : url) {
    if (isControlOrSpace(static_cast<unsigned char>(c))) {
      return "the address contains blanks or control characters";
    }
  }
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
  const std::string_view authority = rest.substr(2, rest.substr(2).find_first_of("/?#"));
  if (authority.empty()) return "the address has no host";
  return std::nullopt;
}

std::string printableUrl(std::string_view url) {
  std::string out(url);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

}  // namespace bv::device
