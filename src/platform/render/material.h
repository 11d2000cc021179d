#pragma once
// Material: how a renderer's surface looks (shader name, colour, main texture and its
// placement). An asset shared by every renderer that names it; changing a shared material
// changes all of them. Renderer::material() gives a renderer its own copy instead.
// Main thread only.

#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/texture.h"

namespace bv::render {

class Material : public Asset {
  BV_ASSET(Material, Asset)
 public:
  std::string shader = "Standard";
  Color color = Color::white();
  AssetRef<Texture> mainTexture;
  Vector2 mainTextureOffset{0.0f, 0.0f};
  Vector2 mainTextureScale{1.0f, 1.0f};

  // A copy named "<name> (Instance)" that shares the textures but nothing else.
  std::shared_ptr<Material> instance() const;

  static void reflect(TypeBuilder<Material>& t);
};

}  // namespace bv::render
