#include "app/screen_hit_test.h"

#include <cmath>
#include <vector>

#include "app/tap_point.h"
#include "frontend/ui_layout.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace bv::app {

namespace {

// Laid out by a screen-space canvas: a root canvas above it draws in screen pixels.
bool onScreenCanvas(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    if (const auto* canvas = o->getComponent<ui::Canvas>(); canvas && canvas->isRootCanvas()) {
      return canvas->renderMode != ui::RenderMode::WorldSpace;
    }
  }
  return false;
}

bool within(const GameObject* object, const GameObject& root) {
  for (const GameObject* o = object; o; o = o->parentObject()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

std::string whatStopsTap(Runtime& runtime, const GameObject& target, Vector2 point) {
  std::vector<frontend::UiElement> elements;
  frontend::UiLayout layout;
  layout.build(runtime, runtime.service<ui::EventSystem>().screenSize(), {}, elements);
  const GameObject* hit = frontend::hitTest(elements, point);
  if (hit && within(hit, target)) return {};
  const std::string at = " at (" + std::to_string(std::lround(point.x)) + ", " +
                         std::to_string(std::lround(point.y)) + ")";
  // Nothing of the target catches the tap: it is what lies under it that would get it.
  if (!hit || within(&target, *hit)) return target.path() + " is transparent to taps" + at;
  return target.path() + " is covered by " + hit->path() + at;
}

std::string whatStopsTap(Runtime& runtime, const GameObject& target) {
  if (!target.getComponent<ui::RectTransform>() || !onScreenCanvas(target)) return {};
  ScreenPoint point = screenPointOf(runtime, target);
  if (!point.pixels) return target.path() + " is " + point.error;
  return whatStopsTap(runtime, target, *point.pixels);
}

}  // namespace bv::app
