/*
 * Finds the pixel at which an object can be touched and sends a touch there. An object laid out
 * under a root screen-space canvas gets its point from the canvas layout, any other from the main
 * camera. tapObject runs its checks before it sends anything, so an object that is missing, off
 * the screen or stopped by checkTap gets no touch at all.
 */
#include "app/tap_point.h"

#include <cmath>

#include "app/screen_hit_test.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"

namespace bv::app {

namespace {

// The object's laid-out box in units of its root screen-space canvas, measured from that
// canvas's bottom-left corner; nullopt when the object is not laid out by such a canvas.
std::optional<Rect> canvasBox(const GameObject& object, const ui::Canvas*& root) {
  // Recurses up to the root canvas, then places each box inside its parent's on the way back. In
  // an 800 by 600 parent at the origin, anchors and pivot of 0.5, an anchored position of (0,
  // -100) and an own rect of (-50, -20, 100, 40) give the box (350, 180, 100, 40). An ancestor
  // without a RectTransform breaks the chain, and the caller falls back to the camera.
  const auto* box = object.getComponent<ui::RectTransform>();
  if (!box) return std::nullopt;
  Rect own = box->rect();
  if (const auto* canvas = object.getComponent<ui::Canvas>(); canvas && canvas->isRootCanvas()) {
    if (canvas->renderMode == ui::RenderMode::WorldSpace) return std::nullopt;
    root = canvas;
    return Rect{0.0f, 0.0f, own.width, own.height};
  }
  const GameObject* parent = object.parentObject();
  std::optional<Rect> outer = parent ? canvasBox(*parent, root) : std::nullopt;
  if (!outer) return std::nullopt;
  Vector2 anchorMin = outer->position() + Vector2::scale(outer->size(), box->anchorMin);
  Vector2 anchorMax = outer->position() + Vector2::scale(outer->size(), box->anchorMax);
  Vector2 pivotAt = anchorMin + Vector2::scale(anchorMax - anchorMin, box->pivot) + box->anchoredPosition;
  return Rect{pivotAt.x + own.x, pivotAt.y + own.y, own.width, own.height};
}

std::string describe(Vector2 p) {
  return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

}  // namespace

ScreenPoint screenPointOf(Runtime& runtime, const GameObject& object) {
  const ui::Canvas* root = nullptr;
  if (std::optional<Rect> box = canvasBox(object, root)) {
    // root is set on every path that returns a box. The scale factor turns canvas units into
    // pixels: a centre of (400, 200) at factor 2 is (800, 400).
    Vector2 pixels = box->center() * root->scaleFactor();
    Vector2 screen = runtime.service<ui::EventSystem>().screenSize();
    if (!Rect{0.0f, 0.0f, screen.x, screen.y}.contains(pixels)) return {std::nullopt, "off the screen at " + describe(pixels)};
    return {pixels, {}};
  }
  render::Camera* camera = render::Camera::main(runtime);
  if (!camera) return {std::nullopt, "no camera to project the object with"};
  Vector3 p = camera->worldToScreenPoint(object.transform().position());
  Vector2 pixels{p.x, p.y};
  // Written as a negation so that a NaN depth is refused too.
  if (!(p.z > 0.0f)) return {std::nullopt, "the object is behind the camera"};
  Rect screen{0.0f, 0.0f, static_cast<float>(camera->screenWidth()), static_cast<float>(camera->screenHeight())};
  if (!screen.contains(pixels)) return {std::nullopt, "off the screen at " + describe(pixels)};
  return {pixels, {}};
}

std::string tapObject(Runtime& runtime, const std::string& path) {
  GameObject* object = runtime.find(path);
  if (!object) {
    return runtime.findIncludingInactive(path) ? "the object is inactive" : "no such object";
  }
  ScreenPoint point = screenPointOf(runtime, *object);
  if (!point.pixels) return point.error;
  if (TapCheck check = checkTap(runtime, *object); check.stopped()) return check.reason;
  runtime.log().info("Script: tap " + path + " at " + describe(*point.pixels));
  runtime.service<input::Input>().scripted().tap(*point.pixels);
  if (object->getComponent<ui::Button>() || object->getComponent<ui::Toggle>()) {
    ui::ClickResult result = runtime.service<ui::EventSystem>().click(path);
    // Done before the result is looked at, so the cached layout is dropped after a refused click
    // as well.
    runtime.service<ScreenLayoutCache>().invalidate();
    if (!result) return result.reason;
  }
  return {};
}

}  // namespace bv::app
