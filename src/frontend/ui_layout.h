#pragma once
// The CPU half of drawing the UI: every root canvas (by sorting order, then scene order) is
// laid out from its rect transforms in screen pixels with the canvas scaler's factor, and its
// visible widgets become a flat list in drawing order (later on top). The same list answers
// which widget a tap at a screen point lands on, so what is drawn on top is what is tapped.

#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/image.h"

namespace bv {
class GameObject;
class Runtime;
}  // namespace bv

namespace bv::render {
class Texture;
}
namespace bv::ui {
class Selectable;
class Text;
}  // namespace bv::ui

namespace bv::frontend {

enum class UiKind { Quad, Text, Caret };

struct UiElement {
  UiKind kind = UiKind::Quad;
  const GameObject* object = nullptr;
  Rect rect;  // screen pixels, origin bottom left
  Color color;
  render::Texture* texture = nullptr;  // null: plain colour
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};    // texture region, origin bottom left
  // Filled images show part of the box.
  bool filled = false;
  ui::FillMethod fillMethod = ui::FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  const ui::Text* text = nullptr;  // Text and Caret
  float scale = 1.0f;              // canvas scale factor (font sizes are in canvas units)
  bool raycastTarget = false;      // catches taps
};

// What the pointer does to the widgets, for their transition colours.
struct UiPointerState {
  const GameObject* hovered = nullptr;
  const GameObject* pressed = nullptr;
  const GameObject* focused = nullptr;  // input field being typed into
  bool caretOn = false;
};

// Transition tints of a selectable's graphic (multiplied with its colour).
inline constexpr Color kHighlightedTint{0.96f, 0.96f, 0.96f, 1.0f};
inline constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
inline constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

class UiLayout {
 public:
  // Replaces `out` with the UI of the loaded scenes on a screen of `screen` pixels.
  void build(Runtime& runtime, Vector2 screen, const UiPointerState& pointer,
             std::vector<UiElement>& out);

 private:
  struct Context {
    float scale = 1.0f;
    float alpha = 1.0f;
    bool blocks = true;  // canvas groups let taps reach the widgets
    bool interactable = true;
  };
  void layOut(const GameObject& object, Rect parent, Context context,
              const UiPointerState& pointer, std::vector<UiElement>& out);
};

// The object of the top-most element that catches taps at `point`, or null.
const GameObject* hitTest(const std::vector<UiElement>& elements, Vector2 point);
// The screen rect of an object's element in the list (the first one), if it is drawn.
const UiElement* elementOf(const std::vector<UiElement>& elements, const GameObject& object);
// The selectable a tap on `object` operates: on the object or the nearest parent with one.
ui::Selectable* selectableAt(const GameObject* object);

}  // namespace bv::frontend
