/*
 * Carries homogeneous coordinates through matrix products: a Vector3 gains w = 1 as a point or w =
 * 0 as a direction, and xyz() takes it back.
 */
#pragma once
#include <cmath>

#include "platform/math/vector3.h"

namespace bv {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  // Compares the squared distance over all four components together, so w counts as much as the
  // position.
  bool operator==(Vector4 o) const { return dot(*this - o, *this - o) < 1e-10f; }
  // Drops w without dividing; after a projection the caller divides first.
  constexpr Vector3 xyz() const { return {x, y, z}; }
  static constexpr float dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  float magnitude() const { return std::sqrt(dot(*this, *this)); }
};

}  // namespace bv
