/*
 * Strips rich-text tags to give the text a reader sees. The scan judges each tag on its own,
 * without pairing, so a lone closing tag is dropped too.
 */
#include "platform/ui/text.h"

#include <string_view>

#include "platform/core/reflect.h"

namespace bv::ui {

void Text::reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("fontStyle", &Text::fontStyle)
      .field("alignment", &Text::alignment)
      .field("supportRichText", &Text::supportRichText);
}

std::string Text::plainText() const { return supportRichText ? stripRichText(text) : text; }

namespace {

// A markup tag: <b>, </b>, <i>, </i>, <size=..>, </size>, <color=..>, </color>,
// <material=..>, </material>.
bool isMarkup(std::string_view tag) {
  bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  // Without a value, size, color and material count only as closing tags; b and i count either
  // way.
  if (tag == "b" || tag == "i" || tag == "size" || tag == "color" || tag == "material") {
    return closing || tag == "b" || tag == "i";
  }
  if (closing) return false;
  for (std::string_view name : {"size=", "color=", "material="}) {
    // Strictly longer, so "<size=>" with no value stays as text.
    if (tag.size() > name.size() && tag.substr(0, name.size()) == name) return true;
  }
  return false;
}

}  // namespace

std::string stripRichText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string::npos &&
          isMarkup(std::string_view(text).substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // A '<' that starts no known tag is copied alone and the scan resumes right after it: "a<<b>c"
    // keeps the first '<', drops <b> and gives "a<c".
    out += text[i++];
  }
  return out;
}

}  // namespace bv::ui
