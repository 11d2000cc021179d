/*
 * Creates rotations from angles, axes and directions, blends them, and breaks them down again.
 * Results that could drift from unit length pass through normalize, which falls back to identity
 * when there is nothing to scale. euler and eulerAngles are a pair and must keep the same axis
 * order. The blends negate one input when needed to follow the shorter arc, and rotateTowards
 * turns an angle limit into a blend factor for slerpUnclamped.
 */
#include "platform/math/quaternion.h"

#include <cmath>

namespace bv {

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
  auto axis = [](float degrees, Vector3 a) {
    // A quaternion stores half the angle because rotating a vector applies it twice, once from
    // each side.
    float half = degrees * mathf::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(half)};
  };
  // eulerAngles takes apart exactly this product, so a change of order here must be made there
  // too.
  return axis(yDegrees, Vector3::up()) * axis(xDegrees, Vector3::right()) *
         axis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  // normalized() gives zero for an axis of length 1e-5 or less, which names no rotation.
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = degrees * mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::normalize(Quaternion q) {
  float m = std::sqrt(dot(q, q));
  if (m < 1e-12f) return identity();
  const float inv = 1.0f / m;  // one division: this runs for every agent several times a frame
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

// Builds the quaternion of an orthonormal basis given as matrix columns.
static Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  // The trace equals 4w² - 1. When it is positive, w is large enough to divide by; otherwise the
  // largest diagonal element picks the component to solve for, which keeps s well away from zero.
  // A half turn about Y has diagonal (-1, 1, -1): trace -1, third branch, s = 4 and y = 1.
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    float inv = 1.0f / s;
    q = {(m21 - m12) * inv, (m02 - m20) * inv, (m10 - m01) * inv, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    float inv = 1.0f / s;
    q = {0.25f * s, (m01 + m10) * inv, (m02 + m20) * inv, (m21 - m12) * inv};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    float inv = 1.0f / s;
    q = {(m01 + m10) * inv, 0.25f * s, (m12 + m21) * inv, (m02 - m20) * inv};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    float inv = 1.0f / s;
    q = {(m02 + m20) * inv, (m12 + m21) * inv, 0.25f * s, (m10 - m01) * inv};
  }
  return Quaternion::normalize(q);
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  // The argument order matters: up (0, 1, 0) crossed with forward (0, 0, 1) gives +X, while the
  // reverse would mirror the basis.
  Vector3 r = Vector3::cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // Forward parallel to up: any right vector perpendicular to forward will do.
    r = Vector3::cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f)
            .normalized();
  }
  // f and r are perpendicular unit vectors, so u already has unit length.
  Vector3 u = Vector3::cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::dot(a, b);
  // For opposite directions the cross product and 1 + d both vanish, leaving no axis. Any
  // perpendicular axis serves for the half turn; the second choice covers a lying along X.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which normalizes to the sine
  // and cosine of the half angle without trigonometry.
  return normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q, which are the same rotation, zero degrees apart.
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  if (d > 1.0f) d = 1.0f;
  // Tiny angles snap to exactly 0, which rotateTowards tests for.
  return d > 0.9999999f ? 0.0f : std::acos(d) * 2.0f * mathf::kRad2Deg;
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
  // The dot product is used as a cosine, so both inputs must already be unit length.
  float cosTheta = dot(a, b);
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Close rotations would divide by a sine near zero; at this distance the straight blend is
  // practically the same.
  if (cosTheta > 0.9995f) return lerpUnclamped(a, b, t);
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb});
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
  return slerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
  return lerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float total = angle(from, to);
  // Prevents a division by zero and lands exactly on the target.
  if (total == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. Only the upper end is bounded, so a
  // negative limit turns away from the target.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  // Expanded form of q * v * inverse(q), cheaper than two quaternion products and valid only for
  // unit quaternions.
  Vector3 t = Vector3::cross(u, v) * 2.0f;
  return v + t * w + Vector3::cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Rotation matrix elements needed for the Z-X-Y decomposition.
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  // -m12 is the sine of the pitch; rounding can push it past 1, where asin gives NaN.
  float sx = mathf::clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.999999f) {
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: roll folds into yaw.
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    ex = sx > 0.0f ? mathf::kPi * 0.5f : -mathf::kPi * 0.5f;
    // Only the combined turn can be recovered here: euler(90, 30, 10) reads back as (90, 20, 0).
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  auto degrees360 = [](float radians) {
    float d = mathf::repeat(radians * mathf::kRad2Deg, 360.0f);
    // repeat can return exactly 360 for a tiny negative angle, which would break the half-open
    // range.
    return d >= 360.0f ? 0.0f : d;
  };
  return {degrees360(ex), degrees360(ey), degrees360(ez)};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = normalized();
  // Choosing the sign with w >= 0 keeps the angle within 180: a 270 degree turn is reported as 90
  // about the opposite axis.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  degrees = 2.0f * std::acos(mathf::clamp(q.w, -1.0f, 1.0f)) * mathf::kRad2Deg;
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  // Without a rotation the axis is undefined, so a unit placeholder avoids dividing by almost
  // zero.
  axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

}  // namespace bv
