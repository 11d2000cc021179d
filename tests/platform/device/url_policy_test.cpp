#include <gtest/gtest.h>

#include "platform/device/url_policy.h"

namespace bv::device {
namespace {

TEST(UrlPolicyTest, AcceptsWebMailAndStoreAddresses) {
  for (const char* url : {
           "https://example.com/privacy",
           "http://example.com",
           "HTTPS://Example.com/Terms",
           "mailto:feedback@example.com?subject=Feedback%20:Game&body=",
           "mailto:?subject=no-recipient",
           "market://details?id=com.example.game",
           "https://example.com/a?b=1&c=$(id);`id`|x>y'\"",
       }) {
    EXPECT_EQ(urlRejection(url), std::nullopt) << url;
  }
}

TEST(UrlPolicyTest, RefusesOtherSchemesAndMalformedAddresses) {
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
  };
  for (const auto& [url, reason] : cases) {
    const auto rejection = urlRejection(url);
    ASSERT_TRUE(rejection.has_value()) << url;
    EXPECT_NE(rejection->find(reason), std::string::npos) << url << " -> " << *rejection;
  }
}

TEST(UrlPolicyTest, PrintableUrlMasksControlCharacters) {
  EXPECT_EQ(printableUrl("a\nb\tc\x7f"), "a?b?c?");
}

}  // namespace
}  // namespace bv::device
