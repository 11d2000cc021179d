/*
 * Binds an image's fields to their scene-file names, with fillAmount going through its setter so
 * that loaded values are clamped as well, and fits the box to the sprite.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"

namespace bv::ui {

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("imageType", &Image::type)  // "type" names the component in scene files
      .field("fillMethod", &Image::fillMethod)
      .property<float>("fillAmount", &Image::fillAmount, &Image::setFillAmount)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect);
}

void Image::setFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = mathf::clamp01(amount);
}

void Image::setNativeSize() {
  RectTransform* box = getComponent<RectTransform>();
  if (!sprite || !box) return;
  // sizeDelta is added to the anchors' span, so it equals the whole size only once the anchors
  // coincide.
  box->anchorMax = box->anchorMin;
  box->sizeDelta = sprite->size();
}

}  // namespace bv::ui
