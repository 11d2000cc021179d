#include "platform/kits/fps_touch_controls_by_input.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"

namespace bv::kits {

void TouchControlsByInput::update() {
  auto* group = getComponent<ui::CanvasGroup>();
  if (!group) return;
  // Shown until keys or the mouse are pressed (a touch shows them again).
  const bool shown = runtime().service<input::Input>().inputKind() != input::InputKind::KeysAndMouse;
  group->setAlpha(shown ? 1.0f : 0.0f);
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

void TouchControlsByInput::reflect(TypeBuilder<TouchControlsByInput>&) {}

}  // namespace bv::kits
