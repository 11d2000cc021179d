/*
 * Describes a picture cut from a texture and works out its size. afterLoad() checks loaded data
 * and returns a message for the first rule broken, or an empty string; create() does not call it.
 */
#include "platform/ui/sprite.h"

#include "platform/core/reflect.h"

namespace bv::ui {

void Sprite::reflect(TypeBuilder<Sprite>& t) {
  t.field("texture", &Sprite::texture)
      .field("rect", &Sprite::rect)
      .field("width", &Sprite::width)
      .field("height", &Sprite::height)
      .field("pixelsPerUnit", &Sprite::pixelsPerUnit)
      .field("border", &Sprite::border);
}

Vector2 Sprite::size() const {
  // Both sides must be positive; a rect with only one falls through to the texture's size.
  if (rect.width > 0 && rect.height > 0) return rect.size();
  if (texture && texture->width > 0 && texture->height > 0) {
    return {static_cast<float>(texture->width), static_cast<float>(texture->height)};
  }
  return {width, height};
}

std::shared_ptr<Sprite> Sprite::create(AssetRef<render::Texture> texture, Rect rect) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  if (sprite->texture) sprite->name = sprite->texture->name;
  return sprite;
}

std::string Sprite::afterLoad(const std::filesystem::path&) {
  if (rect.width < 0 || rect.height < 0 || width < 0 || height < 0) {
    return "a sprite's size cannot be negative";
  }
  // Written as a negation so that NaN is refused too.
  if (!(pixelsPerUnit > 0)) return "a sprite's pixelsPerUnit must be positive";
  // Bounds can be checked only when the texture's size is known. In a texture 64 wide, x = 32 with
  // width 32 fits, but width 33 does not.
  if (texture && texture->width > 0 && texture->height > 0 && rect.width > 0 &&
      (rect.x < 0 || rect.y < 0 || rect.xMax() > static_cast<float>(texture->width) ||
       rect.yMax() > static_cast<float>(texture->height))) {
    return "the sprite's rect lies outside its texture";
  }
  return {};
}

}  // namespace bv::ui
