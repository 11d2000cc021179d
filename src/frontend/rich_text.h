#pragma once
// Rich text for drawing: a label's markup (<b>, <i>, <size=N>, <color=name|#rrggbb|#rrggbbaa>
// and <material=..>, which draws nothing of its own) becomes runs of one style each. Tags
// nest; a closing tag ends the latest open tag of its kind. Anything else in angle brackets
// is text, as Text::plainText shows it, so the drawn letters are always the plain text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace bv::frontend {

struct TextStyle {
  Color color;
  float size = 14.0f;
  bool bold = false;
  bool italic = false;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

std::vector<TextRun> parseRichText(std::string_view text, TextStyle base, bool rich);
// A colour by name ("red", "yellow", ...) or as #rgb, #rrggbb or #rrggbbaa.
std::optional<Color> parseColor(std::string_view value);

}  // namespace bv::frontend
