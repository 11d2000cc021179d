#include "material_textures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bv::materials {

namespace {

constexpr int N = kTextureSize;

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// 0..1 for a lattice point, wrapping every `px` points across and `py` down so the tile
// repeats.
double lattice(int x, int y, int px, int py, std::uint32_t seed) {
  auto wrap = [](int v, int period) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
  return static_cast<double>(hash(wrap(x, px), wrap(y, py), seed) & 0xffffu) / 65535.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Value noise over the tile with cellsX x cellsY lattice cells across it; 0..1.
double noise(int px, int py, int cellsX, int cellsY, std::uint32_t seed) {
  double fx = static_cast<double>(px) * cellsX / N, fy = static_cast<double>(py) * cellsY / N;
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = smooth(fx - ix), ty = smooth(fy - iy);
  double a = lattice(ix, iy, cellsX, cellsY, seed), b = lattice(ix + 1, iy, cellsX, cellsY, seed);
  double c = lattice(ix, iy + 1, cellsX, cellsY, seed), d = lattice(ix + 1, iy + 1, cellsX, cellsY, seed);
  double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Octaves of noise, each twice as fine and half as strong; 0..1.
double fractal(int px, int py, int cells, int octaves, std::uint32_t seed) {
  double sum = 0.0, weight = 1.0, total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * noise(px, py, cells << o, cells << o, seed + static_cast<std::uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5;
  }
  return sum / total;
}

// One texel's own grain, -1..1.
double grain(int px, int py, std::uint32_t seed) {
  return static_cast<double>(hash(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), seed) & 0xffffu) /
             32767.5 - 1.0;
}

struct Rgb {
  double r, g, b;
};
Rgb grey(double v) { return {v, v, v}; }

Rgb asphalt(int x, int y) {
  // Fine stones in a binder, worn lighter in broad patches, a few dark tar seams.
  double patches = fractal(x, y, 4, 3, 11);
  double stones = grain(x, y, 12) * 0.07 + (noise(x, y, 64, 64, 13) - 0.5) * 0.10;
  double seam = std::abs(noise(x, y, 6, 6, 14) - 0.5) < 0.012 ? -0.12 : 0.0;
  return grey(0.86 + (patches - 0.5) * 0.14 + stones + seam);
}

Rgb brick(int x, int y) {
  // 8 bricks a row, 16 rows, every other row shifted half a brick; mortar between.
  constexpr int kW = 32, kH = 16, kMortar = 2;
  int row = y / kH;
  int shifted = x + (row % 2) * (kW / 2);
  int column = (shifted / kW) % (N / kW);
  bool mortar = y % kH < kMortar || shifted % kW < kMortar;
  double g = grain(x, y, 21) * 0.04;
  if (mortar) return grey(0.70 + g);
  double tone = lattice(column, row, N / kW, N / kH, 22) * 0.16;  // each brick its own shade
  double wear = (fractal(x, y, 8, 2, 23) - 0.5) * 0.08;
  return {0.86 + tone + wear + g, 0.84 + tone * 0.8 + wear + g, 0.82 + tone * 0.6 + wear + g};
}

Rgb concrete(int x, int y) {
  // Cast panels with a seam every half tile, stains, and pores.
  bool seam = x % (N / 2) < 2 || y % (N / 2) < 2;
  double stains = fractal(x, y, 4, 4, 31);
  double pores = grain(x, y, 32) * 0.035 + (hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 33) % 61 == 0 ? -0.10 : 0.0);
  return grey((seam ? 0.74 : 0.90) + (stains - 0.5) * 0.16 + pores);
}

Rgb grass(int x, int y) {
  // Blades (fine, upright streaks), clumps, and a drift between fresh and dry.
  double blades = noise(x, y, 96, 24, 41) - 0.5;
  double clumps = fractal(x, y, 8, 3, 42) - 0.5;
  double dry = fractal(x, y, 3, 2, 43);
  double v = 0.88 + blades * 0.22 + clumps * 0.16 + grain(x, y, 44) * 0.04;
  return {v * (0.92 + dry * 0.16), v * 1.02, v * (0.90 + dry * 0.06)};
}

Rgb water(int x, int y) {
  // Ripples: the ridges of two drifting noise fields, bright where the crests meet.
  double a = noise(x, y, 8, 4, 51), b = noise(x, y, 4, 8, 52);
  double crest = 1.0 - std::min(1.0, std::abs(a - b) * 6.0);
  double swell = fractal(x, y, 2, 3, 53) - 0.5;
  double v = 0.84 + swell * 0.12 + crest * crest * 0.16;
  return {v * 0.97, v, v * 1.03};
}

Rgb metal(int x, int y) {
  // Brushed: streaks along the tile's width, a faint sheen across it.
  double streaks = noise(x, y, 2, 128, 61) - 0.5;
  double fine = noise(x, y, 8, 256, 62) - 0.5;
  double sheen = fractal(x, y, 2, 2, 63) - 0.5;
  return grey(0.90 + streaks * 0.10 + fine * 0.06 + sheen * 0.10);
}

Rgb glass(int x, int y) {
  // Reflections: the sky brighter at the top, two diagonal glints, a little dust.
  double sky = 0.80 + 0.18 * (1.0 - static_cast<double>(y) / N);
  int d = (x + y) % N;
  double glint = (d > 40 && d < 64) || (d > 80 && d < 88) ? 0.10 : 0.0;
  double dust = (fractal(x, y, 6, 2, 71) - 0.5) * 0.06;
  return {sky + glint + dust, sky + glint + dust, std::min(1.0, sky + 0.04) + glint + dust};
}

Rgb paint(const std::string& name, int x, int y) {
  if (name == "asphalt") return asphalt(x, y);
  if (name == "brick") return brick(x, y);
  if (name == "concrete") return concrete(x, y);
  if (name == "grass") return grass(x, y);
  if (name == "water") return water(x, y);
  if (name == "metal") return metal(x, y);
  if (name == "glass") return glass(x, y);
  throw std::invalid_argument("no material texture '" + name + "'");
}

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

const std::vector<MaterialTexture>& materialTextures() {
  static const std::vector<MaterialTexture> all = {
      {"asphalt", 4.0, {1, 1, 1, 1}},  {"brick", 2.0, {1, 1, 1, 1}},
      {"concrete", 3.0, {1, 1, 1, 1}}, {"grass", 3.0, {1, 1, 1, 1}},
      {"water", 8.0, {0.15, 0.35, 0.65, 0.8}},
      {"metal", 1.0, {1, 1, 1, 1}},    {"glass", 2.0, {1, 1, 1, 1}},
  };
  return all;
}

const MaterialTexture& materialTexture(const std::string& name) {
  for (const MaterialTexture& m : materialTextures()) {
    if (m.name == name) return m;
  }
  throw std::invalid_argument("no material texture '" + name + "'");
}

std::vector<std::uint8_t> paintMaterialTexture(const std::string& name) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(N) * N * 4);
  double sum[3] = {0, 0, 0};
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      Rgb c = paint(name, x, y);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * N + x) * 4];
      p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
      sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
    }
  }
  // The plain corner at the bottom left, in the tile's mean colour.
  for (int y = N - kPlainTexels; y < N; ++y) {
    for (int x = 0; x < kPlainTexels; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * N + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(sum[c] / (N * N)));
    }
  }
  return rgba;
}

}  // namespace bv::materials
