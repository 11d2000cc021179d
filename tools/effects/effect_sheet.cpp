/*
 * Works out white or grey RGBA pictures one pixel at a time from formulas, keeping nothing between
 * calls, so the same request gives the same bytes. For the sheet, each pixel's place in its cell
 * becomes a coordinate, a per-sprite formula turns that into opacity and brightness, and the
 * result is clipped and packed into bytes. Smoke, splats and bullet marks get their uneven edges
 * from hashed noise. The HUD pictures have formulas of their own, share only the smooth ramp with
 * the sheet, and vary in alpha alone.
 */
#include "effect_sheet.h"

#include <algorithm>
#include <cmath>

namespace bv::tools {

namespace {

// Ramp from 0 at `edge0` to 1 at `edge1`, flat at both ends; callers subtract it from 1 to fade
// outwards. The edges must differ, since their difference is the divisor.
double smooth(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Value noise on a small fixed lattice, for the lumps of smoke and splashes.
double lattice(int x, int y, int seed) {
  // Unsigned arithmetic: the hash wraps by design.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
              static_cast<unsigned>(seed) * 2147483647u;
  // The low 16 bits divided by 65535 give 0 to 1 with both ends included.
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double noise(double x, double y, int seed) {
  // Floor, not truncation, keeps the fractions in 0..1 for the negative coordinates that sprites
  // pass in.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  double fx = x - ix, fy = y - iy;
  // Easing the fractions flattens the slope at lattice lines, which would otherwise show as
  // creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Alpha (0..1) and brightness (0..1) of a sprite at (x, y) in -1..1, y up.
struct Texel {
  double alpha = 0.0;
  double light = 1.0;
};

Texel paint(EffectSprite sprite, double x, double y) {
  const double r = std::sqrt(x * x + y * y);
  const double angle = std::atan2(y, x);
  switch (sprite) {
    case EffectSprite::Glow: {
      // The exponential is still about 0.007 at r = 1, so the second factor brings the glow to
      // exactly zero there.
      double a = std::exp(-r * r * 5.0) * (1.0 - smooth(0.85, 1.0, r));
      return {a, 1.0};
    }
    case EffectSprite::Smoke: {
      // The weights add up to 1, so `lumps` stays in 0..1 and the puff's edge between 0.55 and
      // 0.9.
      double lumps = 0.55 * noise(x * 3 + 7, y * 3 + 3, 1) + 0.3 * noise(x * 6, y * 6, 2) + 0.15 * noise(x * 12, y * 12, 3);
      double edge = 0.55 + 0.35 * lumps;
      double a = (1.0 - smooth(edge * 0.4, edge, r)) * (0.6 + 0.4 * lumps);
      return {a, 0.75 + 0.25 * lumps};
    }
    case EffectSprite::Flash: {
      // Six uneven spikes round a hot core.
      double spikes = std::pow(std::fabs(std::cos(angle * 3.0)), 8.0) * (0.75 + 0.25 * std::cos(angle * 5.0 + 1.0));
      // `spikes` lies in 0..1, so the reach runs from 0.35 between spikes to at most 0.95, never
      // zero as a ramp edge.
      double reach = 0.35 + 0.6 * spikes;
      double a = std::max(1.0 - smooth(0.0, reach, r), std::exp(-r * r * 14.0));
      return {std::clamp(a, 0.0, 1.0), 1.0};
    }
    case EffectSprite::Spark: {
      double across = std::exp(-x * x * 60.0);
      double along = 1.0 - smooth(0.55, 1.0, std::fabs(y));
      return {across * along, 1.0};
    }
    case EffectSprite::Ring: {
      double d = (r - 0.8) / 0.08;
      double a = std::exp(-d * d) * (1.0 - smooth(0.97, 1.0, r));
      return {a, 1.0};
    }
    case EffectSprite::Splat: {
      // Sampling the noise round a circle closes the outline; using the angle itself would leave a
      // seam where atan2 jumps from pi to -pi.
      double lumps = noise(std::cos(angle) * 2 + 5, std::sin(angle) * 2 + 5, 4);
      double edge = 0.45 + 0.4 * lumps;
      double a = 1.0 - smooth(edge - 0.12, edge, r);
      return {a, 0.8 + 0.2 * (1.0 - r)};
    }
    case EffectSprite::Twinkle: {
      double cross = std::exp(-std::fabs(x) * 18.0) * (1.0 - smooth(0.3, 1.0, std::fabs(y))) +
                     std::exp(-std::fabs(y) * 18.0) * (1.0 - smooth(0.3, 1.0, std::fabs(x)));
      // Both arms and the core peak at the centre and would add up to 3 there, hence the cap.
      double a = std::min(1.0, cross + std::exp(-r * r * 30.0));
      return {a * (1.0 - smooth(0.9, 1.0, r)), 1.0};
    }
    case EffectSprite::Hole: {
      double rim = 0.3 + 0.15 * noise(std::cos(angle) * 2 + 11, std::sin(angle) * 2 + 11, 5);
      double soot = 1.0 - smooth(rim, 0.95, r);
      double a = soot * 0.9;
      double light = r < 0.18 ? 0.05 : 0.15 + 0.5 * smooth(0.18, 0.9, r);
      return {a, light};
    }
  }
  return {};
}

}  // namespace

std::vector<std::uint8_t> paintEffectSheet() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kEffectSheetWidth * kEffectSheetHeight * 4), 0);
  // The cell number is the enum's value, so reordering EffectSprite moves the pictures: Ring is 4,
  // which lands at left 0, top 64.
  for (int cell = 0; cell < kEffectSheetColumns * kEffectSheetRows; ++cell) {
    const int left = (cell % kEffectSheetColumns) * kEffectCellSize;
    const int top = (cell / kEffectSheetColumns) * kEffectCellSize;
    for (int py = 0; py < kEffectCellSize; ++py) {
      for (int px = 0; px < kEffectCellSize; ++px) {
        // A pixel border stays clear so neighbouring cells never bleed into each other.
        double x = ((px + 0.5) / kEffectCellSize * 2.0 - 1.0) * 1.06;
        double y = -((py + 0.5) / kEffectCellSize * 2.0 - 1.0) * 1.06;
        Texel t = paint(static_cast<EffectSprite>(cell), x, y);
        if (std::sqrt(x * x + y * y) > 1.0 && static_cast<EffectSprite>(cell) != EffectSprite::Spark) t.alpha = 0.0;
        // With the 1.06 stretch, the first pixel centres of a row fall at -1.043, -1.010 and
        // -0.977, so two pixels on each side are cleared.
        if (std::fabs(x) > 1.0 || std::fabs(y) > 1.0) t.alpha = 0.0;
        std::uint8_t* p = &pixels[static_cast<std::size_t>(((top + py) * kEffectSheetWidth + left + px) * 4)];
        auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        p[0] = p[1] = p[2] = byte(t.light);
        p[3] = byte(t.alpha);
      }
    }
  }
  return pixels;
}

std::vector<std::uint8_t> paintHudPicture(HudPicture picture) {
  const int n = kHudPictureSize;
  // Filled with 255 for white; the loop below writes only the alpha bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n * n * 4), 255);
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      // u to the right, v up, both 0..1.
      double u = (px + 0.5) / n, v = 1.0 - (py + 0.5) / n;
      double a = 0.0;
      // The strip's ends soften so the four edges meet without hard corners.
      auto along = [](double t) { return smooth(0.0, 0.2, t) * smooth(0.0, 0.2, 1.0 - t); };
      switch (picture) {
        case HudPicture::EdgeLeft: a = std::pow(1.0 - u, 2.2) * along(v); break;
        case HudPicture::EdgeRight: a = std::pow(u, 2.2) * along(v); break;
        case HudPicture::EdgeTop: a = std::pow(v, 2.2) * along(u); break;
        case HudPicture::EdgeBottom: a = std::pow(1.0 - v, 2.2) * along(u); break;
        case HudPicture::Vignette: {
          double x = u * 2 - 1, y = v * 2 - 1;
          // The middle of an edge (distance about 1) reaches roughly 0.7, while the corners,
          // beyond 1.25, are full.
          a = smooth(0.55, 1.25, std::sqrt(x * x + y * y));
          break;
        }
        case HudPicture::TickRising:
        case HudPicture::TickFalling: {
          double w = picture == HudPicture::TickRising ? v : 1.0 - v;
          // Measured along the row, so the stroke's true half-width is smaller by the square root
          // of 2: solid to about 2.8 pixels, gone by 4.9.
          double off = std::fabs(u - w) * n;  // pixels from the diagonal
          a = (1.0 - smooth(4.0, 7.0, off)) * smooth(0.05, 0.15, u) * smooth(0.05, 0.15, 1.0 - u);
          break;
        }
      }
      pixels[static_cast<std::size_t>((py * n + px) * 4 + 3)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
    }
  }
  return pixels;
}

}  // namespace bv::tools
