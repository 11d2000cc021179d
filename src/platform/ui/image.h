#pragma once
// Image: a sprite drawn in the object's box, tinted by colour; Filled images show the part
// fillAmount (kept in [0, 1]) of it, which health bars, timers and loading bars use.

#include <array>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace bv::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
inline std::array<const char*, 4> bvEnumNames(ImageType) {
  return {"Simple", "Sliced", "Tiled", "Filled"};
}
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
inline std::array<const char*, 5> bvEnumNames(FillMethod) {
  return {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
}

class Image : public Graphic {
  BV_COMPONENT(Image, Graphic)
 public:
  AssetRef<Sprite> sprite;
  ImageType type = ImageType::Simple;  // "imageType" in scene files
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to [0, 1]; NaN is ignored

  // Sizes the box to the sprite's pixels: anchors collapse to anchorMin and sizeDelta
  // becomes the sprite's size. Nothing without a sprite or a RectTransform.
  void setNativeSize();

  static void reflect(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace bv::ui
