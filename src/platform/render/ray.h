#pragma once
#include "platform/math/vector3.h"

namespace bv::render {

// A half-line from `origin` along `direction` (unit length when made by a camera).
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace bv::render
