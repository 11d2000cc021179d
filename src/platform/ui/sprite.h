#pragma once
// Sprite: a picture for UI images, a region of a texture. In data:
//   {"type": "Sprite", "texture": "textures/lock.json", "rect": [0, 0, 64, 64]}
// or with the texture inline. A zero-sized rect means the whole texture. A sprite with no
// texture may still give its size ("width", "height"): headless scenes need only that.

#include <memory>

#include "platform/core/asset.h"
#include "platform/math/rect.h"
#include "platform/math/vector4.h"
#include "platform/render/texture.h"

namespace bv::ui {

class Sprite : public Asset {
  BV_ASSET(Sprite, Asset)
 public:
  AssetRef<render::Texture> texture;
  Rect rect;                     // pixels of the texture, from its bottom left
  float width = 0.0f;            // used only when there is no rect and no texture
  float height = 0.0f;
  float pixelsPerUnit = 100.0f;
  Vector4 border;                // left, bottom, right, top, for sliced images

  // The picture's size in pixels: the rect's, else the texture's, else width x height.
  Vector2 size() const;

  static std::shared_ptr<Sprite> create(AssetRef<render::Texture> texture, Rect rect = {});
  std::string afterLoad(const std::filesystem::path& dataRoot) override;
  static void reflect(TypeBuilder<Sprite>& t);
};

}  // namespace bv::ui
