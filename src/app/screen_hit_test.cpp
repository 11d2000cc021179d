/*
 * Judges whether a tap at a point would land on a target object, by hit testing the frame's
 * laid-out UI and comparing the hit with the target through their parent chains. The target-only
 * check first finds the screen point, then hands over to the check that takes one.
 */
#include "app/screen_hit_test.h"

#include <cmath>

#include "app/tap_point.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace bv::app {

namespace {

// Laid out by a screen-space canvas: a root canvas above it draws in screen pixels.
bool onScreenCanvas(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    // A nested canvas does not decide; the walk goes on up to the root canvas.
    if (const auto* canvas = o->getComponent<ui::Canvas>(); canvas && canvas->isRootCanvas()) {
      return canvas->renderMode != ui::RenderMode::WorldSpace;
    }
  }
  return false;
}

// An object counts as within itself; null is within nothing.
bool within(const GameObject* object, const GameObject& root) {
  for (const GameObject* o = object; o; o = o->parentObject()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

const std::vector<frontend::UiElement>& ScreenLayoutCache::elements(Runtime& runtime) {
  // Invalidating sets the stored frame to -1, so the next call lays out again within the same
  // frame. A rebuild overwrites the vector that earlier callers hold by reference.
  if (frame_ != runtime.time().frameCount()) {
    layout_.build(runtime, runtime.service<ui::EventSystem>().screenSize(), {}, elements_);
    frame_ = runtime.time().frameCount();
  }
  return elements_;
}

TapCheck checkTap(Runtime& runtime, const GameObject& target, Vector2 point) {
  const GameObject* hit = frontend::hitTest(runtime.service<ScreenLayoutCache>().elements(runtime), point);
  if (hit && within(hit, target)) return {TapOutcome::Reaches, {}};
  const std::string at = " at (" + std::to_string(std::lround(point.x)) + ", " +
                         std::to_string(std::lround(point.y)) + ")";
  // Nothing of the target catches the tap: what lies under it would get it.
  if (!hit || within(&target, *hit)) {
    return {TapOutcome::Transparent, target.path() + " is transparent to taps" + at};
  }
  return {TapOutcome::Covered, target.path() + " is covered by " + hit->path() + at};
}

TapCheck checkTap(Runtime& runtime, const GameObject& target) {
  // The default outcome is NotJudged, which does not count as stopped.
  if (!target.getComponent<ui::RectTransform>() || !onScreenCanvas(target)) return {};
  ScreenPoint point = screenPointOf(runtime, target);
  if (!point.pixels) return {TapOutcome::OffScreen, target.path() + " is " + point.error};
  return checkTap(runtime, target, *point.pixels);
}

}  // namespace bv::app
