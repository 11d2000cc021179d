/*
 * Checks the rules that decide which addresses may be opened, and the masking that makes an
 * address fit to print. urlRejection returns nothing for an accepted address and a readable reason
 * for a refused one. The two tables mark the border from both sides: scheme, host, and the
 * characters allowed.
 */
#include <gtest/gtest.h>

#include "platform/device/url_policy.h"

namespace bv::device {
namespace {

// Covers the less obvious accepted forms: an upper-case scheme, a mail address without recipient
// but with a query, shell characters, a bracketed IPv6 host, and non-ASCII text in valid UTF-8.
TEST(UrlPolicyTest, AcceptsWebMailAndStoreAddresses) {
  for (const char* url : {
           "https://example.com/privacy",
           "http://example.com",
           "HTTPS://Example.com/Terms",
           "mailto:feedback@example.com?subject=Feedback%20:Game&body=",
           "mailto:?subject=no-recipient",
           "market://details?id=com.example.game",
           "https://example.com/a?b=1&c=$(id);`id`|x>y'\"",
           "https://user@example.com:8443/caf\xc3\xa9",
           "http://[::1]:8080/",
       }) {
    EXPECT_EQ(urlRejection(url), std::nullopt) << url;
  }
}

TEST(UrlPolicyTest, RefusesOtherSchemesAndMalformedAddresses) {
  // Addresses are std::string because one contains a NUL. Its explicit length of 22 is 20
  // characters plus the NUL and the x; a plain C string would end at 20. User info and port don't
  // count as a host, so 'user@:443' is refused.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "empty"},
      {"file:///etc/passwd", "scheme 'file' is not allowed"},
      {"javascript:alert(1)", "scheme 'javascript' is not allowed"},
      {"intent://scan/#Intent;end", "scheme 'intent' is not allowed"},
      {"example.com/page", "no scheme"},
      {"-https://example.com", "no scheme"},
      {"1http://example.com", "no scheme"},
      {":example", "no scheme"},
      {"https:example.com", "no '//'"},
      {"market:details?id=x", "no '//'"},
      {"https://", "no host"},
      {"https:///path", "no host"},
      {"https://?q=1", "no host"},
      {"mailto:", "mail address is empty"},
      {"https://exa mple.com", "blanks or control"},
      {"https://example.com/\nInjected: line", "blanks or control"},
      {std::string("https://example.com/\0x", 22), "blanks or control"},
      {"https://example.com/\xc2\x85next", "blanks or control"},          // C1 NEL
      {"https://example.com/\xe2\x80\xaegpj.exe", "blanks or control"},  // right-to-left override
      {"https://example.com/\xff", "blanks or control"},                  // not UTF-8
      {"https://example.com/\xc0\xaf", "blanks or control"},              // overlong '/'
      {"https://example.com/\xe2\x80", "blanks or control"},              // cut short
      {"https://@/x", "no host"},
      {"https://user@:443/x", "no host"},
      {"https://[]/x", "no host"},
  };
  for (const auto& [url, reason] : cases) {
    const auto rejection = urlRejection(url);
    // Fatal on purpose: the next line dereferences the optional.
    ASSERT_TRUE(rejection.has_value()) << url;
    EXPECT_NE(rejection->find(reason), std::string::npos) << url << " -> " << *rejection;
  }
}

TEST(UrlPolicyTest, PrintableUrlMasksControlCharacters) {
  EXPECT_EQ(printableUrl("a\nb\tc\x7f"), "a?b?c?");
  // A multi-byte character becomes one question mark, not one per byte, while the blank and the
  // valid accented letter stay as they are.
  EXPECT_EQ(printableUrl("x\xc2\x85y\xe2\x80\xaez\xff caf\xc3\xa9"), "x?y?z? caf\xc3\xa9");
}

}  // namespace
}  // namespace bv::device
