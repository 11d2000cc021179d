#pragma once
// Lays out a UI label in its box: rich-text runs, words wrapped to the box's width, lines
// placed by the label's alignment. Produces one quad per visible glyph in screen pixels.

#include <string_view>
#include <vector>

#include "frontend/font.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace bv::ui {
class Text;
}

namespace bv::frontend {

struct GlyphQuad {
  Rect rect;  // screen pixels, origin bottom left
  float u0, v0, u1, v1;
  Color color;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  Vector2 end;         // pen position after the last character (baseline), for a caret
  float lineHeight = 0.0f;
};

struct TextParams {
  std::string_view text;
  float fontSize = 14.0f;
  bool bold = false;
  bool italic = false;
  bool rich = true;
  int anchor = 0;     // 0..8: upper left, upper centre, ... lower right (the TextAnchor order)
  bool wrap = true;   // at words inside the box's width
};

// `color` is the text's colour (with its canvas-group alpha); font sizes are multiplied by
// `scale` into pixels.
void layOutText(Font& font, const TextParams& text, Rect box, float scale, Color color, TextLayout& out);
// A UI label in its box.
void layOutText(Font& font, const ui::Text& text, Rect box, float scale, Color color, TextLayout& out);

}  // namespace bv::frontend
