/*
 * Makes the UI types known to reflection, with one registerType call for each. The shared bases
 * Graphic and Selectable have no call of their own here; a new widget needs its own line.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace bv::ui {

void registerUiTypes() {
  registerType<RectTransform>();
  registerType<Canvas>();
  registerType<CanvasScaler>();
  registerType<CanvasGroup>();
  registerType<Image>();
  registerType<RawImage>();
  registerType<Text>();
  registerType<Button>();
  registerType<Toggle>();
  registerType<Slider>();
  registerType<Scrollbar>();
  registerType<InputField>();
  // These two are assets, not components: Image refers to Sprite, and Sprite and RawImage refer to
  // Texture.
  registerType<Sprite>();
  registerType<render::Texture>();
}

}  // namespace bv::ui
