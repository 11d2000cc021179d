/*
 * Builds, combines, applies and inverts 4x4 transforms. translate, rotate and scale start from the
 * identity that a default Matrix4x4 holds and overwrite just the cells they need, while
 * perspective clears it first. Points and directions share the Vector4 product and differ in the w
 * they enter with. Results are new values and operands stay untouched, so a product may be
 * assigned back to one of its operands.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace bv {

Matrix4x4 Matrix4x4::translate(Vector3 t) {
  Matrix4x4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

namespace {
// Rotations arrive unit almost always (transforms keep theirs so): normalising those again
// changes nothing but the cost.
Quaternion unitRotation(Quaternion q) {
  const float norm = Quaternion::dot(q, q);
  // norm is the squared length, so this tolerance allows a length error of about 1e-6.
  return std::fabs(norm - 1.0f) <= 2e-6f ? q : q.normalized();
}
}  // namespace

Matrix4x4 Matrix4x4::rotate(Quaternion q) {
  // The formulas below hold for unit length only; any other length would mix scaling into the
  // rotation. Example: 90 degrees about Y has yy = wy = 0.5, which gives at(0, 2) = 1 and at(2, 2)
  // = 0, so +Z turns to +X.
  q = unitRotation(q);
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.at(0, 0) = 1 - 2 * (yy + zz);
  r.at(0, 1) = 2 * (xy - wz);
  r.at(0, 2) = 2 * (xz + wy);
  r.at(1, 0) = 2 * (xy + wz);
  r.at(1, 1) = 1 - 2 * (xx + zz);
  r.at(1, 2) = 2 * (yz - wx);
  r.at(2, 0) = 2 * (xz - wy);
  r.at(2, 1) = 2 * (yz + wx);
  r.at(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

// A zero component makes the matrix singular, and inverse() then returns the zero matrix.
Matrix4x4 Matrix4x4::scale(Vector3 s) {
  Matrix4x4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

// translate(t) * rotate(q) * scale(s), composed directly: the rotation's columns scaled,
// the translation in the last column.
Matrix4x4 Matrix4x4::trs(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = rotate(q);
  const float scales[3] = {s.x, s.y, s.z};
  for (int column = 0; column < 3; ++column) {
    // Scaling columns, not rows, applies the scale along the object's own axes before the
    // rotation.
    for (int row = 0; row < 3; ++row) r.at(row, column) *= scales[column];
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  Matrix4x4 r;
  float f = 1.0f / std::tan(fovYDegrees * mathf::kDeg2Rad * 0.5f);
  // The identity's 1 at (3, 3) has to go, or w would become z + 1 instead of z.
  r.m.fill(0.0f);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With zNear 1 and zFar 3 the two depth cells are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
  // gives 3 / 3 = 1.
  r.at(2, 2) = (zFar + zNear) / (zFar - zNear);
  r.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r.at(3, 2) = 1.0f;
  return r;
}

// The right operand acts first: (a * b) * v equals a * (b * v).
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
      r.at(row, column) = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  // After a perspective matrix w is the view depth, so a point in the camera's plane has w = 0 and
  // comes back undivided.
  return r.w != 0.0f ? r.xyz() / r.w : r.xyz();
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
  return (*this * Vector4(p, 1.0f)).xyz();
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
  // With w = 0 the translation column drops out; rotation and scale still apply.
  return (*this * Vector4(v, 0.0f)).xyz();
}

// General inverse by cofactors; a singular matrix gives the zero matrix.
Matrix4x4 Matrix4x4::inverse() const {
  // Flat indices are column-major: a[4] is row 0, column 1. inv collects the adjugate, not yet
  // divided by the determinant.
  const auto& a = m;
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
           a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
           a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
           a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
           a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
            a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
           a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
           a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
            a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
            a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
           a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
           a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
            a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
            a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // First row of the adjugate times the first column of the matrix, reusing cofactors already
  // computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // The limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and counts as singular,
  // while 1e-5 gives 1e-15 and is inverted.
  if (std::fabs(det) < 1e-20f) {
    r.m.fill(0.0f);
    return r;
  }
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace bv
