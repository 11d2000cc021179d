#pragma once
// Text glyphs through FreeType, from the DejaVu Sans faces (regular, bold, oblique, bold
// oblique) found at run time. Glyphs are rendered on first use per face and pixel size into
// one 8-bit coverage atlas; the renderer uploads the atlas when it changed. No GL here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace bv::frontend {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas region (v from the top)
  int width = 0, height = 0;              // pixels
  int left = 0, top = 0;                  // from the pen position to the bitmap's top left
  float advance = 0.0f;
};

class Font {
 public:
  static constexpr int kAtlasSize = 2048;

  // The fonts' folder: $BRUMVALE_FONT_DIR, else the system's DejaVu folder. Null with `error`
  // set when DejaVuSans.ttf is not there or FreeType cannot read it.
  static std::unique_ptr<Font> load(std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // `pixels` is the em size; styles without their own face use the regular one.
  const Glyph& glyph(char32_t code, int pixels, bool bold, bool italic);
  float lineHeight(int pixels, bool bold, bool italic);
  float ascender(int pixels, bool bold, bool italic);

  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  // True once after glyphs were added.
  bool takeDirty();

 private:
  Font() = default;
  void* face(bool bold, bool italic);
  void sized(void* face, int pixels);
  // Room for a w x h bitmap; starts over (dropping every glyph) when the atlas is full.
  bool place(int w, int h, int& x, int& y);

  void* library_ = nullptr;
  void* faces_[4] = {};  // regular, bold, italic, bold italic
  std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = false;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace bv::frontend
