#pragma once
// Light: a light source's state for the front end. Directional lights shine along the
// transform's +Z; point and spot lights reach `range` world units; spot lights open to
// `spotAngle` degrees. Switching the component off switches the light off.

#include <array>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace bv::render {

enum class LightType { Spot, Directional, Point };
inline std::array<const char*, 3> bvEnumNames(LightType) {
  return {"Spot", "Directional", "Point"};
}

enum class LightShadows { None, Hard, Soft };
inline std::array<const char*, 3> bvEnumNames(LightShadows) {
  return {"None", "Hard", "Soft"};
}

class Light : public Behaviour {
  BV_COMPONENT(Light, Behaviour)
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;

  static void reflect(TypeBuilder<Light>& t);
};

}  // namespace bv::render
