/*
 * Builds a mailto address whose subject is escaped byte by byte, then hands it to the device
 * through openAddress.
 */
#include "menus/feedback_mail.h"

#include "menus/menu_links.h"
#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "services/game_services.h"

namespace bv::menus {

namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '*';
}

}  // namespace

std::string MyEscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Plain char may be signed, and a byte such as 0xC3 would then give a negative index into
    // kHex. As unsigned it splits into 12 and 3 and becomes "%C3"; a colon, 0x3A, becomes "%3A".
    const auto c = static_cast<unsigned char>(ch);
    if (keptAsIs(c)) {
      out += ch;
    } else if (c == ' ') {
      out += "%20";  // form escaping writes "+", which is then replaced
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string feedbackMailUrl(std::string_view address, std::string_view product,
                            std::string_view applicationId, std::string_view platform) {
  std::string subject = "Feedback :";
  subject.append(product).append("|").append(applicationId).append("|").append(platform);
  // The subject is escaped as a whole, so an "&" in the product name becomes "%26" and cannot
  // start another mail field. The address goes in unescaped.
  return "mailto:" + std::string(address) + "?subject=" + MyEscapeURL(subject) +
         "&body=" + MyEscapeURL("");
}

bool SendFeedbackMail(const Component& screen, const std::string& address) {
  // The empty address is passed on as it is, because the built link would start with "mailto:" and
  // no longer look empty to openAddress.
  if (address.empty()) return openAddress(screen, address, "feedback mail");
  const device::Device& device = screen.runtime().service<GameServices>().device();
  return openAddress(screen,
                     feedbackMailUrl(address, device.productName(), device.applicationId(),
                                     device.platformName()),
                     "feedback mail");
}

}  // namespace bv::menus
