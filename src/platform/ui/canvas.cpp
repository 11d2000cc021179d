/*
 * Works out whether a canvas is nested and how large it is in its own units, using the
 * CanvasScaler on the same object and the EventSystem's screen size.
 */
#include "platform/ui/canvas.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"

namespace bv::ui {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode).field("sortingOrder", &Canvas::sortingOrder);
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent so that this canvas does not find itself.
  const GameObject* parent = gameObject().parentObject();
  return !parent || !parent->getComponentInParent<Canvas>(true);
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = getComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->computedScaleFactor() : 1.0f;
}

Vector2 Canvas::canvasSize() const {
  Vector2 screen = runtime().service<EventSystem>().screenSize();
  const CanvasScaler* scaler = getComponent<CanvasScaler>();
  if (scaler) screen = scaler->screenSize();
  // A 1920 x 1080 screen at factor 2 gives 960 x 540 units.
  return screen / scaleFactor();
}

}  // namespace bv::ui
