#pragma once
// setHeleTexture: paints the helicopter's material with the livery of the selected vehicle
// (`GameManager::CurrentBike`, from 1) when the scene starts. A number without a livery is
// skipped with a warning.

#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace bv {

class setHeleTexture : public Behaviour {
  BV_COMPONENT(setHeleTexture, Behaviour)
 public:
  AssetRef<render::Material> m;
  std::vector<AssetRef<render::Texture>> t;

  void start() override;

  static void reflect(TypeBuilder<setHeleTexture>& t);
};

}  // namespace bv
