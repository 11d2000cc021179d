/*
 * Holds a four-float colour value and the arithmetic for tinting and blending it. The operators
 * treat alpha like the other channels and never clamp, so sums and scaled values can leave [0, 1];
 * lerp limits only its factor.
 */
#pragma once
#include "platform/math/mathf.h"

namespace bv {

// Linear RGBA with components in [0, 1].
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // Alpha is scaled too: white() * 0.5f gives (0.5, 0.5, 0.5, 0.5), half transparent and not
  // merely darker.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool operator==(const Color& o) const {
    // Squared difference below 1e-10, so a channel may be off by just under 1e-5 and still match.
    auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-10f; };
    return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
  }
  static Color lerp(Color from, Color to, float t) {
    t = mathf::clamp01(t);
    return from + (to - from) * t;
  }
};

}  // namespace bv
