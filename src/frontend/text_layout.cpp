/*
 * Turns a string into positioned glyph quads in two passes. The first walks the styled runs
 * character by character, giving each a pen position within its line and breaking lines at
 * newlines and, when wrapping is on, at spaces. The second knows the total height, so it can place
 * the lines by the anchor and emit the quads. The overload for UI labels only translates the
 * label's settings and calls the general one.
 */
#include "frontend/text_layout.h"

#include <algorithm>
#include <cmath>

#include "frontend/rich_text.h"
#include "platform/ui/text.h"

namespace bv::frontend {

namespace {

// A measured character. It keeps its own style and pixel size because one line can mix several
// runs.
struct Placed {
  char32_t code;
  TextStyle style;
  int pixels;
  float x = 0.0f;  // pen position within the line
  float advance = 0.0f;
};

// Height and ascent are the largest of the line's characters, so mixed sizes share one baseline. A
// height of 0 marks a line on which nothing has been measured yet.
struct Line {
  std::vector<Placed> items;
  float width = 0.0f;
  float height = 0.0f;
  float ascent = 0.0f;
};

// Anchors count row by row, three to a row: 5 gives column 2 and row 1, which is middle right.
int column(int anchor) { return anchor % 3; }  // 0 left, 1 centre, 2 right
int row(int anchor) { return anchor / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

void layOutText(Font& font, const ui::Text& text, Rect box, float scale, Color color, TextLayout& out) {
  TextParams params;
  params.text = text.text;
  params.fontSize = static_cast<float>(text.fontSize);
  params.bold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
  params.italic = text.fontStyle == ui::FontStyle::Italic || text.fontStyle == ui::FontStyle::BoldAndItalic;
  params.rich = text.supportRichText;
  params.anchor = static_cast<int>(text.alignment);
  layOutText(font, params, box, scale, color, out);
}

void layOutText(Font& font, const TextParams& text, Rect box, float scale, Color color, TextLayout& out) {
  out.quads.clear();
  TextStyle base;
  base.color = color;
  base.size = text.fontSize;
  base.bold = text.bold;
  base.italic = text.italic;
  std::vector<TextRun> runs = parseRichText(text.text, base, text.rich);

  std::vector<Line> lines(1);
  auto finishLine = [&](Line& line) {
    line.width = line.items.empty() ? 0.0f : line.items.back().x + line.items.back().advance;
  };
  auto measure = [&](Line& line, const Placed& p) {
    line.height = std::max(line.height, font.lineHeight(p.pixels, p.style.bold, p.style.italic));
    line.ascent = std::max(line.ascent, font.ascender(p.pixels, p.style.bold, p.style.italic));
  };
  // Sizes are rounded to whole pixels and kept at 1 or more: 14 at scale 1.5 gives 21, and 0.2 at
  // scale 1 gives 1.
  int basePixels = std::max(1, static_cast<int>(std::lround(base.size * scale)));
  for (const TextRun& run : runs) {
    int pixels = std::max(1, static_cast<int>(std::lround(run.style.size * scale)));
    for (char32_t code : decodeUtf8(run.text)) {
      Line* line = &lines.back();
      if (code == U'\n') {
        finishLine(*line);
        // A blank line has no characters to measure, so it takes the height of a space in the
        // current style.
        if (line->height == 0.0f) measure(*line, Placed{U' ', run.style, pixels});
        lines.emplace_back();
        continue;
      }
      Placed p{code, run.style, pixels};
      p.advance = font.glyph(code, pixels, run.style.bold, run.style.italic).advance;
      p.x = line->items.empty() ? 0.0f : line->items.back().x + line->items.back().advance;
      // Wrap at the last space when this character would pass the box's right edge.
      if (text.wrap && code != U' ' && p.x + p.advance > box.width && !line->items.empty()) {
        auto space = std::find_if(line->items.rbegin(), line->items.rend(),
                                  [](const Placed& q) { return q.code == U' '; });
        // A word with no space before it on its line isn't split; it runs past the edge.
        if (space != line->items.rend()) {
          auto cut = space.base();  // first character after the space
          Line next;
          next.items.assign(cut, line->items.end());
          // The space at the break is dropped too, so it doesn't count towards the width used for
          // alignment.
          line->items.erase(std::prev(cut), line->items.end());
          float shift = next.items.empty() ? 0.0f : next.items.front().x;
          for (Placed& q : next.items) q.x -= shift;
          finishLine(*line);
          lines.push_back(std::move(next));
          // push_back may have reallocated the vector, so the pointer has to be fetched again.
          line = &lines.back();
          line->height = 0.0f;
          for (const Placed& q : line->items) measure(*line, q);
          p.x = line->items.empty() ? 0.0f : line->items.back().x + line->items.back().advance;
        }
      }
      measure(*line, p);
      line->items.push_back(p);
    }
  }
  for (Line& line : lines) {
    finishLine(line);
    // Empty text, or the line after a final newline, takes the base style's height, so a caret
    // still gets a usable line height and position.
    if (line.height == 0.0f) {
      line.height = font.lineHeight(basePixels, base.bold, base.italic);
      line.ascent = font.ascender(basePixels, base.bold, base.italic);
    }
  }
  float total = 0.0f;
  for (const Line& line : lines) total += line.height;

  // Lines from the top of the box down; screen y grows upwards.
  float top = box.y + box.height;
  int r = row(text.anchor);
  // For a box from 0 to 100 and 40 pixels of text, the top is at 100 for upper, 70 for middle and
  // 40 for lower.
  if (r == 1) top = box.y + box.height * 0.5f + total * 0.5f;
  if (r == 2) top = box.y + total;
  int c = column(text.anchor);
  out.lineHeight = lines.front().height;
  float y = top;
  for (const Line& line : lines) {
    float baseline = y - line.ascent;
    float left = box.x;
    if (c == 1) left = box.x + (box.width - line.width) * 0.5f;
    if (c == 2) left = box.x + box.width - line.width;
    // Only the line's origin is rounded to whole pixels; the pen positions within it keep any
    // fraction.
    left = std::round(left);
    baseline = std::round(baseline);
    for (const Placed& p : line.items) {
      Glyph g = font.glyph(p.code, p.pixels, p.style.bold, p.style.italic);
      // Blank glyphs such as spaces need no quad, as their advance is already in the next
      // character's x.
      if (g.width == 0 || g.height == 0) continue;
      GlyphQuad q;
      // The glyph's top is measured up from the baseline: top 10 and height 13 put the lower edge
      // 3 pixels below it.
      q.rect = {left + p.x + static_cast<float>(g.left), baseline + static_cast<float>(g.top - g.height),
                static_cast<float>(g.width), static_cast<float>(g.height)};
      q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
      q.color = p.style.color;
      out.quads.push_back(q);
    }
    // Overwritten for each line, so the last line's end remains.
    out.end = {left + line.width, baseline};
    y -= line.height;
  }
}

}  // namespace bv::frontend
