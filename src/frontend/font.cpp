/*
 * Rasterises text glyphs with FreeType into one shared 8-bit atlas and turns UTF-8 into code
 * points. A lookup picks a face by style, sets its pixel size, renders the glyph, packs the bitmap
 * into the atlas and remembers the result by style, size and code point. Pixel size is state held
 * by the FreeType face, so it is set again before each render or metric query. New pixels raise a
 * dirty flag that the reader of the atlas takes and clears.
 */
#include "frontend/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

namespace bv::frontend {

namespace {

constexpr const char* kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                       "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

std::filesystem::path fontFolder() {
  if (const char* dir = std::getenv("BRUMVALE_FONT_DIR"); dir && *dir) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

// Bold adds 1 and italic adds 2, so bold italic is 3. This must match the order of kFaceFiles and
// faces_.
int styleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

}  // namespace

// On an early return the partly filled Font is destroyed, and its destructor releases whatever was
// opened so far. Success guarantees that faces_[0] is set, which face() relies on as its last
// fallback.
std::unique_ptr<Font> Font::load(std::string& error) {
  std::unique_ptr<Font> font(new Font());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType could not start";
    return nullptr;
  }
  font->library_ = library;
  std::filesystem::path folder = fontFolder();
  for (int i = 0; i < 4; ++i) {
    std::filesystem::path file = folder / kFaceFiles[i];
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
      if (i == 0) {
        error = "the font " + file.string() +
                " is missing or unreadable (install the fonts-dejavu-core package, or set "
                "BRUMVALE_FONT_DIR)";
        return nullptr;
      }
      continue;  // the regular face stands in for a missing style
    }
    font->faces_[i] = face;
  }
  font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  return font;
}

// Faces go before the library, because FT_Done_FreeType also destroys the faces that still belong
// to it.
Font::~Font() {
  for (void* f : faces_) {
    if (f) FT_Done_Face(static_cast<FT_Face>(f));
  }
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// A missing bold italic falls back to bold, then to regular; a missing bold or italic goes
// straight to regular.
void* Font::face(bool bold, bool italic) {
  void* f = faces_[styleIndex(bold, italic)];
  if (!f && bold && italic) f = faces_[1];
  return f ? f : faces_[0];
}

// Width 0 tells FreeType to use the height for both. Sizes below 1 are raised to 1.
void Font::sized(void* f, int pixels) {
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(f), 0, static_cast<FT_UInt>(pixels > 0 ? pixels : 1));
}

// Packs bitmaps left to right in rows, with one empty pixel between neighbours. After a 10 x 12
// bitmap at (1, 1) the pen is at x = 12, and the next row starts at y = 1 + 12 + 1 = 14. Returns
// false, leaving the pen alone, for a bitmap over 2046 pixels on a side.
bool Font::place(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kAtlasSize) {
    // Full: forget every glyph; the ones still shown are rendered again on their next use.
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), std::uint8_t{0});
    penX_ = penY_ = 1;
    rowHeight_ = 0;
  }
  x = penX_;
  y = penY_;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

// The returned reference points into glyphs_, so it holds until a later call finds the atlas full
// and clears the map. Copy the Glyph if it must outlive further lookups.
const Glyph& Font::glyph(char32_t code, int pixels, bool bold, bool italic) {
  auto key = std::make_tuple(styleIndex(bold, italic), pixels, code);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  auto* f = static_cast<FT_Face>(face(bold, italic));
  sized(f, pixels);
  FT_UInt index = FT_Get_Char_Index(f, code);
  // Index 0 is FreeType's missing glyph. The question mark drawn instead is cached under the code
  // that was asked for.
  if (index == 0 && code != U'?') index = FT_Get_Char_Index(f, U'?');
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
    g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    int x = 0, y = 0;
    // A space has no bitmap, so it takes no atlas room and keeps just its advance.
    if (g.width > 0 && g.height > 0 && place(g.width, g.height, x, y)) {
      for (int row = 0; row < g.height; ++row) {
        // Rows are copied one at a time because the bitmap's pitch can differ from its width.
        std::memcpy(&atlas_[static_cast<std::size_t>(y + row) * kAtlasSize + static_cast<std::size_t>(x)],
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                    static_cast<std::size_t>(g.width));
      }
      constexpr auto size = static_cast<float>(kAtlasSize);
      g.u0 = static_cast<float>(x) / size;
      g.v0 = static_cast<float>(y) / size;
      g.u1 = static_cast<float>(x + g.width) / size;
      g.v1 = static_cast<float>(y + g.height) / size;
      dirty_ = true;
    }
  }
  // A glyph that failed to load is stored too, with zero size and advance, so it is not tried
  // again on every use.
  return glyphs_.emplace(key, g).first->second;
}

float Font::lineHeight(int pixels, bool bold, bool italic) {
  auto* f = static_cast<FT_Face>(face(bold, italic));
  sized(f, pixels);
  return static_cast<float>(f->size->metrics.height) / 64.0f;
}

float Font::ascender(int pixels, bool bold, bool italic) {
  auto* f = static_cast<FT_Face>(face(bold, italic));
  sized(f, pixels);
  return static_cast<float>(f->size->metrics.ascender) / 64.0f;
}

bool Font::takeDirty() {
  bool was = dirty_;
  dirty_ = false;
  return was;
}

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A bad lead byte, or a sequence cut off by the end of the text, costs one byte and yields one
    // U+FFFD.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and (3
    // << 6) | 29 hex gives U+00E9.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Moves on by one byte, not the whole sequence, so a valid character that starts inside the
      // broken one is still decoded.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace bv::frontend
