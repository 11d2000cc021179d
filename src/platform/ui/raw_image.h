#pragma once
// RawImage: a whole texture drawn in the object's box (downloaded promotion pictures).
// The texture comes from data or is made at run time from decoded pixels.

#include <cstdint>
#include <vector>

#include "platform/math/rect.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace bv::ui {

class RawImage : public Graphic {
  BV_COMPONENT(RawImage, Graphic)
 public:
  AssetRef<render::Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  // 8-bit RGBA rows from the top, width * height * 4 bytes. Returns false and keeps the
  // current texture when the size does not match.
  bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Sizes the box to the texture's pixels, like Image::setNativeSize.
  void setNativeSize();

  static void reflect(TypeBuilder<RawImage>& t);
};

}  // namespace bv::ui
