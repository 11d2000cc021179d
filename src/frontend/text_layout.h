#pragma once
// Lays out a UI label in its box: rich-text runs, words wrapped to the box's width, lines
// placed by the label's alignment. Produces one quad per visible glyph in screen pixels.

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

// `color` is the label's colour with its canvas-group alpha; font sizes are canvas units
// times `scale`.
void layOutText(Font& font, const ui::Text& text, Rect box, float scale, Color color, TextLayout& out);

}  // namespace bv::frontend
