#include "puzzle_pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace bv::tools {

namespace {

struct Rgb {
  int r, g, b;
};

// Strong, well separated colours; each picture takes its gradient and shapes from here.
constexpr std::array<Rgb, 10> kPalette{{
    {230, 57, 70},  {244, 162, 97}, {233, 196, 106}, {42, 157, 143}, {38, 70, 83},
    {69, 123, 157}, {168, 218, 220}, {131, 56, 236}, {255, 0, 110},  {58, 134, 255},
}};

class Canvas {
 public:
  Canvas() : pixels_(static_cast<size_t>(kPuzzlePictureSize * kPuzzlePictureSize * 3)) {}

  void put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= kPuzzlePictureSize || y >= kPuzzlePictureSize) return;
    auto at = static_cast<size_t>((y * kPuzzlePictureSize + x) * 3);
    pixels_[at] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
    pixels_[at + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
    pixels_[at + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
  }

  // From `a` to `b` along a direction: 0 top to bottom, 1 left to right, 2 and 3 diagonals.
  void gradient(Rgb a, Rgb b, int direction) {
    const int n = kPuzzlePictureSize - 1;
    for (int y = 0; y <= n; ++y) {
      for (int x = 0; x <= n; ++x) {
        int t = 0, span = n;  // t / span of the way from a to b
        switch (direction % 4) {
          case 0: t = y; break;
          case 1: t = x; break;
          case 2: t = x + y; span = 2 * n; break;
          default: t = (n - x) + y; span = 2 * n; break;
        }
        put(x, y, {a.r + (b.r - a.r) * t / span, a.g + (b.g - a.g) * t / span,
                   a.b + (b.b - a.b) * t / span});
      }
    }
  }

  void disc(int cx, int cy, int radius, Rgb c, int hole = 0) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
      for (int x = cx - radius; x <= cx + radius; ++x) {
        int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= radius * radius && d >= hole * hole) put(x, y, c);
      }
    }
  }

  void box(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) put(x, y, c);
    }
  }

  // A triangle pointing up with its apex at (cx, top).
  void triangle(int cx, int top, int height, Rgb c) {
    for (int row = 0; row < height; ++row) box(cx - row / 2, top + row, cx + row / 2 + 1, top + row + 1, c);
  }

  void diamond(int cx, int cy, int radius, Rgb c) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
      int half = radius - std::abs(y - cy);
      box(cx - half, y, cx + half + 1, y + 1, c);
    }
  }

  // Diagonal stripes over the lower-left half: bands `width` wide every 2 * width.
  void stripes(int width, Rgb c) {
    for (int y = 0; y < kPuzzlePictureSize; ++y) {
      for (int x = 0; x < y; ++x) {
        if ((x + y) / width % 2 == 0) put(x, y, c);
      }
    }
  }

  // Text in the built-in bitmap font, each font unit `scale` pixels, centred on (cx, cy).
  void text(const std::string& value, int cx, int cy, int scale, Rgb c) {
    std::vector<char> chars(value.begin(), value.end());
    chars.push_back('\0');
    std::array<char, 8192> quads{};
    int count = stb_easy_font_print(0, 0, chars.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    // The font's glyphs start one unit in and end with a unit of spacing.
    int width = stb_easy_font_width(chars.data()) - 1;
    int height = 7;
    int left = cx - width * scale / 2, top = cy - height * scale / 2;
    const auto* vertices = reinterpret_cast<const float*>(quads.data());
    for (int q = 0; q < count; ++q) {
      const float* v = vertices + q * 16;  // four vertices of x, y, z and packed colour
      int x0 = static_cast<int>(v[0]), y0 = static_cast<int>(v[1]);
      int x1 = static_cast<int>(v[8]), y1 = static_cast<int>(v[9]);
      box(left + x0 * scale, top + y0 * scale, left + x1 * scale, top + y1 * scale, c);
    }
  }

  std::vector<std::uint8_t> take() { return std::move(pixels_); }

 private:
  std::vector<std::uint8_t> pixels_;
};

Rgb colour(int index) { return kPalette[static_cast<size_t>(index % static_cast<int>(kPalette.size()))]; }
Rgb darker(Rgb c) { return {c.r / 3, c.g / 3, c.b / 3}; }

}  // namespace

std::string puzzlePictureFile(int number) {
  std::array<char, 64> name{};
  std::snprintf(name.data(), name.size(), "textures/puzzle/picture_%02d.png", number);
  return name.data();
}

std::vector<std::uint8_t> paintPuzzlePicture(int number) {
  const int k = std::clamp(number, 1, kPuzzlePictureCount) - 1;
  const int s = kPuzzlePictureSize;
  Canvas canvas;
  canvas.gradient(colour(k), colour(k * 3 + 4), k % 4);
  if (k % 3 == 0) canvas.stripes(8 + k % 5 * 2, colour(k + 7));

  // Four shapes, one per quarter, each kind and colour picked from the number.
  const std::array<std::array<int, 2>, 4> quarters{{{s / 4, s / 4}, {3 * s / 4, s / 4},
                                                     {s / 4, 3 * s / 4}, {3 * s / 4, 3 * s / 4}}};
  for (int q = 0; q < 4; ++q) {
    auto [cx, cy] = quarters[static_cast<size_t>(q)];
    Rgb c = colour(k + 2 * q + 1);
    int r = s / 7 + (k + q) % 3 * 2;
    switch ((k + q) % 5) {
      case 0: canvas.disc(cx, cy, r, c); break;
      case 1: canvas.disc(cx, cy, r, c, r / 2); break;
      case 2: canvas.triangle(cx, cy - r, 2 * r, c); break;
      case 3: canvas.diamond(cx, cy, r, c); break;
      default: canvas.box(cx - r, cy - r, cx + r, cy + r, c); break;
    }
  }

  // The number, large, with a dark outline so it reads on any background.
  std::string label = std::to_string(k + 1);
  const int scale = label.size() == 1 ? 10 : 7;
  for (int dy = -2; dy <= 2; dy += 2) {
    for (int dx = -2; dx <= 2; dx += 2) canvas.text(label, s / 2 + dx, s / 2 + dy, scale, darker(colour(k)));
  }
  canvas.text(label, s / 2, s / 2, scale, {255, 255, 255});
  return canvas.take();
}

}  // namespace bv::tools
