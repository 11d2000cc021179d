/*
 * Registers the material's fields for reflection and makes independent copies for single
 * renderers.
 */
#include "platform/render/material.h"

#include "platform/core/reflect.h"

namespace bv::render {

void Material::reflect(TypeBuilder<Material>& t) {
  t.field("shader", &Material::shader)
      .field("color", &Material::color)
      .field("mainTexture", &Material::mainTexture)
      .field("mainTextureOffset", &Material::mainTextureOffset)
      .field("mainTextureScale", &Material::mainTextureScale);
}

std::shared_ptr<Material> Material::instance() const {
  // Starts from a default material and copies field by field, so a new field must be added here as
  // well as in reflect().
  auto copy = std::make_shared<Material>();
  copy->name = name + " (Instance)";
  copy->shader = shader;
  copy->color = color;
  copy->mainTexture = mainTexture;
  copy->mainTextureOffset = mainTextureOffset;
  copy->mainTextureScale = mainTextureScale;
  return copy;
}

}  // namespace bv::render
