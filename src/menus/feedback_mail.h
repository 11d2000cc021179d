#pragma once
// The feedback mail both rating components send: a mailto address with the product, the
// application identifier and the platform in an escaped subject, and an empty body.

#include <string>
#include <string_view>

namespace bv {
class Component;
}

namespace bv::menus {

// Escapes text as form data is escaped (UTF-8 bytes; letters, digits and "-_.*" kept, blanks
// as "+", every other byte as "%" and two upper-case hex digits), then writes each "+" as
// "%20". A literal "+" was already escaped as "%2B", so only blanks become "%20".
std::string MyEscapeURL(std::string_view text);

// "mailto:" + address + "?subject=" + escaped("Feedback :" + product + "|" + id + "|" +
// platform) + "&body=" + escaped("").
std::string feedbackMailUrl(std::string_view address, std::string_view product,
                            std::string_view applicationId, std::string_view platform);

// Opens the feedback mail to the configured address (refused with a warning when there is
// none); true when the device accepted it.
bool SendFeedbackMail(const Component& screen, const std::string& address);

}  // namespace bv::menus
