/*
 * Builds a texture from decoded pixels and fits the box to the part of the texture that uvRect
 * selects.
 */
#include "platform/ui/raw_image.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"

namespace bv::ui {

void RawImage::reflect(TypeBuilder<RawImage>& t) {
  t.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

bool RawImage::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  auto made = render::Texture::fromPixels(width, height, std::move(rgba));
  if (!made) return false;
  texture = std::move(made);
  return true;
}

void RawImage::setNativeSize() {
  RectTransform* box = getComponent<RectTransform>();
  if (!texture || !box) return;
  box->anchorMax = box->anchorMin;
  // uvRect is in fractions of the texture: 256 pixels with a uvRect.width of 0.5 make a box 128
  // wide.
  box->sizeDelta = {static_cast<float>(texture->width) * uvRect.width,
                    static_cast<float>(texture->height) * uvRect.height};
}

}  // namespace bv::ui
