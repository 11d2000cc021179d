#pragma once
// Text: a label. `text` is kept exactly as set, rich-text markup included
// ("<color=red> 00:14</color>"); plainText() is what a reader sees.

#include <array>
#include <string>

#include "platform/ui/graphic.h"

namespace bv::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
inline std::array<const char*, 9> bvEnumNames(TextAnchor) {
  return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
inline std::array<const char*, 4> bvEnumNames(FontStyle) {
  return {"Normal", "Bold", "Italic", "BoldAndItalic"};
}

class Text : public Graphic {
  BV_COMPONENT(Text, Graphic)
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;

  // The text without the markup tags b, i, size, color and material (when rich text is
  // on); anything else in angle brackets is shown as written.
  std::string plainText() const;

  static void reflect(TypeBuilder<Text>& t);
};

// The markup stripping of Text::plainText, for any string.
std::string stripRichText(const std::string& text);

}  // namespace bv::ui
