#pragma once
// RenderSettings: the scene-wide look: skybox, ambient light and fog. One per runtime
// (runtime.service<render::RenderSettings>()); it keeps its values across scene loads, so
// a scene that wants its own look sets it when it starts. Main thread only.

#include <array>

#include "platform/core/asset.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace bv::render {

enum class AmbientMode { Skybox, Trilight, Flat };
inline std::array<const char*, 3> bvEnumNames(AmbientMode) {
  return {"Skybox", "Trilight", "Flat"};
}

enum class FogMode { Linear, Exponential, ExponentialSquared };
inline std::array<const char*, 3> bvEnumNames(FogMode) {
  return {"Linear", "Exponential", "ExponentialSquared"};
}

class RenderSettings {
 public:
  AssetRef<Material> skybox;
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
  Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
  Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
  float ambientIntensity = 1.0f;
  Ref<Light> sun;  // the directional light a procedural sky follows

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
};

}  // namespace bv::render
