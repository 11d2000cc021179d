#pragma once
#include <array>

#include "platform/math/quaternion.h"
#include "platform/math/vector4.h"

namespace bv {

// Column-major 4x4 matrix acting on column vectors: p' = M * p.
struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 translate(Vector3 t);
  static Matrix4x4 rotate(Quaternion q);
  static Matrix4x4 scale(Vector3 s);
  static Matrix4x4 trs(Vector3 t, Quaternion r, Vector3 s);
  // Left-handed perspective projection; depth maps to [-1, 1].
  static Matrix4x4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 multiplyPoint(Vector3 p) const;     // with perspective divide
  Vector3 multiplyPoint3x4(Vector3 p) const;  // affine only
  Vector3 multiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
  Vector3 translation() const { return {at(0, 3), at(1, 3), at(2, 3)}; }
};

}  // namespace bv
