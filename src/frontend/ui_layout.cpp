/*
 * Flattens the screen-space canvases into a list of rectangles, texts and carets in drawing order,
 * and answers pointer queries on that list. build() sorts the root canvases and walks each one
 * depth first, so a parent's elements come before its children's. On the way down, every object
 * receives its parent's box and a context with the scale and the combined effect of the canvas
 * groups. hitTest() reads the finished list backwards to find what is on top, and selectableAt()
 * climbs from the object found to the widget that a tap operates.
 */
#include "frontend/ui_layout.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bv::frontend {

namespace {

Color tinted(Color c, Color tint, float alpha) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// The box of a rect transform inside its parent's box, in the parent's units times `scale`.
Rect place(const ui::RectTransform& rt, Rect parent, float scale) {
  // The anchors are fractions of the parent's box and already in pixels, so only sizeDelta and
  // anchoredPosition are scaled. In an 800 x 600 parent at scale 2, anchors and pivot at 0.5, size
  // 100 x 50 and position (10, 0) give a 200 x 100 box at (320, 250). With anchors at 0 and 1, a
  // sizeDelta of -20 gives a width of 800 - 40 = 760.
  Vector2 anchorMin{parent.x + parent.width * rt.anchorMin.x, parent.y + parent.height * rt.anchorMin.y};
  Vector2 anchorMax{parent.x + parent.width * rt.anchorMax.x, parent.y + parent.height * rt.anchorMax.y};
  Vector2 size{anchorMax.x - anchorMin.x + rt.sizeDelta.x * scale,
               anchorMax.y - anchorMin.y + rt.sizeDelta.y * scale};
  Vector2 pivotAt{anchorMin.x + (anchorMax.x - anchorMin.x) * rt.pivot.x + rt.anchoredPosition.x * scale,
                  anchorMin.y + (anchorMax.y - anchorMin.y) * rt.pivot.y + rt.anchoredPosition.y * scale};
  return {pivotAt.x - size.x * rt.pivot.x, pivotAt.y - size.y * rt.pivot.y, size.x, size.y};
}

// Converts the sprite's pixel rect to fractions of its texture: (64, 0, 32, 32) in a 128 x 64
// texture becomes (0.5, 0, 0.25, 0.5). A missing texture or an empty size yields the whole
// texture, which also avoids dividing by zero.
Rect spriteUv(const ui::Sprite& sprite) {
  const render::Texture* t = sprite.texture.get();
  if (!t || t->width <= 0 || t->height <= 0 || sprite.rect.width <= 0.0f || sprite.rect.height <= 0.0f) {
    return {0.0f, 0.0f, 1.0f, 1.0f};
  }
  auto w = static_cast<float>(t->width);
  auto h = static_cast<float>(t->height);
  return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

// Accepts null, so the result of getComponent can be passed straight in.
bool isActive(const Behaviour* b) { return b && b->enabled() && b->gameObject().activeInHierarchy(); }

}  // namespace

void UiLayout::build(Runtime& runtime, Vector2 screen, const UiPointerState& pointer,
                     std::vector<UiElement>& out) {
  out.clear();
  std::vector<ui::Canvas*> roots;
  for (ui::Canvas* canvas : runtime.findObjectsOfType<ui::Canvas>()) {
    // Nested canvases are skipped here because the walk from their root reaches them; listing them
    // too would draw them twice.
    if (canvas->isRootCanvas() && canvas->renderMode != ui::RenderMode::WorldSpace) {
      roots.push_back(canvas);
    }
  }
  // The sort must be stable, so canvases with equal sorting order keep the order in which they
  // were found.
  std::stable_sort(roots.begin(), roots.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (ui::Canvas* canvas : roots) {
    Context context;
    context.scale = canvas->scaleFactor();
    // The root canvas spans the screen; its children are placed in canvas units times scale.
    Rect screenRect{0.0f, 0.0f, screen.x, screen.y};
    layOut(canvas->gameObject(), screenRect, context, pointer, out);
  }
}

// The context is passed by value, so a group's changes reach the object's descendants but not its
// siblings. Returning early leaves out the whole subtree.
void UiLayout::layOut(const GameObject& object, Rect parent, Context context,
                      const UiPointerState& pointer, std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  if (const auto* canvas = object.getComponent<ui::Canvas>(); canvas && !canvas->enabled()) return;
  Rect box = parent;
  const auto* rt = object.getComponent<ui::RectTransform>();
  const auto* rootCanvas = object.getComponent<ui::Canvas>();
  bool isRoot = rootCanvas && rootCanvas->isRootCanvas();
  // An object without a rect transform passes its parent's box on to its children. The root canvas
  // keeps the screen's box whatever its own transform says.
  if (rt && !isRoot) box = place(*rt, parent, context.scale);

  if (const auto* group = object.getComponent<ui::CanvasGroup>(); isActive(group)) {
    // The reset has to come before the group's own values are applied, so that those still count.
    if (group->ignoreParentGroups) {
      context.alpha = 1.0f;
      context.blocks = true;
      context.interactable = true;
    }
    // Alphas multiply down the tree: 0.5 inside 0.5 leaves 0.25. A group at alpha 0 also stops its
    // widgets from catching taps.
    context.alpha *= group->alpha();
    context.blocks = context.blocks && group->blocksRaycasts && group->alpha() > 0.0f;
    context.interactable = context.interactable && group->interactable;
  }

  // The selectable on this object tints its graphic by the pointer's state.
  Color tint = Color::white();
  if (const auto* selectable = object.getComponent<ui::Selectable>(); selectable && selectable->enabled()) {
    // The order of the tests sets the priority: disabled beats pressed, and pressed beats hovered.
    // A group that isn't interactable disables the look of every enabled selectable under it.
    if (!selectable->interactable || !context.interactable) {
      tint = kDisabledTint;
    } else if (pointer.pressed == &object) {
      tint = kPressedTint;
    } else if (pointer.hovered == &object) {
      tint = kHighlightedTint;
    }
  }

  // Completes the fields common to all elements. Calls append in drawing order, so an object's
  // text lies above its own image.
  auto add = [&](UiElement e) {
    e.object = &object;
    e.scale = context.scale;
    out.push_back(e);
  };
  if (const auto* image = object.getComponent<ui::Image>(); isActive(image)) {
    UiElement e;
    e.rect = box;
    e.color = tinted(image->color, tint, context.alpha);
    if (image->sprite) {
      e.texture = image->sprite->texture.get();
      e.uv = spriteUv(*image->sprite);
    }
    e.filled = image->type == ui::ImageType::Filled;
    e.fillMethod = image->fillMethod;
    e.fillOrigin = image->fillOrigin;
    e.fillClockwise = image->fillClockwise;
    e.fillAmount = image->fillAmount();
    // Only the blocking flag matters here: a widget that isn't interactable still catches taps and
    // hides what lies beneath it.
    e.raycastTarget = image->raycastTarget && context.blocks;
    add(e);
  }
  if (const auto* raw = object.getComponent<ui::RawImage>(); isActive(raw)) {
    UiElement e;
    e.rect = box;
    e.color = tinted(raw->color, tint, context.alpha);
    e.texture = raw->texture.get();
    e.uv = raw->uvRect;
    e.raycastTarget = raw->raycastTarget && context.blocks;
    add(e);
  }
  // Sliders and scroll bars without graphics of their own show a track and a handle.
  if (const auto* slider = object.getComponent<ui::Slider>(); isActive(slider) && !object.getComponent<ui::Image>()) {
    UiElement track;
    track.rect = box;
    track.color = tinted(Color{0.3f, 0.3f, 0.3f, 1.0f}, tint, context.alpha);
    track.raycastTarget = context.blocks;
    add(track);
    UiElement fill = track;
    // The fill starts at the left edge: a box 200 wide at a normalized value of 0.25 gets 50
    // pixels. As a copy of the track, it catches taps likewise.
    fill.rect.width = box.width * slider->normalizedValue();
    fill.color = tinted(Color{0.85f, 0.85f, 0.85f, 1.0f}, tint, context.alpha);
    add(fill);
  }
  if (const auto* bar = object.getComponent<ui::Scrollbar>(); isActive(bar) && !object.getComponent<ui::Image>()) {
    UiElement track;
    track.rect = box;
    track.color = tinted(Color{0.3f, 0.3f, 0.3f, 1.0f}, tint, context.alpha);
    track.raycastTarget = context.blocks;
    add(track);
    UiElement handle = track;
    // The lower limit keeps the handle visible when the bar's size is close to 0.
    float size = std::clamp(bar->size(), 0.05f, 1.0f);
    handle.rect.width = box.width * size;
    // The handle travels over the width it leaves free: in a box 200 wide, size 0.25 gives a 50
    // pixel handle, and value 0.5 puts it 75 pixels from the left.
    handle.rect.x = box.x + (box.width - handle.rect.width) * bar->value();
    handle.color = tinted(Color{0.85f, 0.85f, 0.85f, 1.0f}, tint, context.alpha);
    add(handle);
  }
  if (const auto* text = object.getComponent<ui::Text>(); isActive(text)) {
    UiElement e;
    e.kind = UiKind::Text;
    e.rect = box;
    // Text takes the group's alpha but not the selectable's tint, hence the white.
    e.color = tinted(text->color, Color::white(), context.alpha);
    e.text = text;
    e.raycastTarget = text->raycastTarget && context.blocks;
    add(e);
  }
  if (const auto* field = object.getComponent<ui::InputField>();
      isActive(field) && pointer.focused == &object && pointer.caretOn && field->textComponent) {
    const ui::Text* shown = field->textComponent.get();
    // raycastTarget keeps its default of false, so the caret never catches a tap meant for the
    // field.
    UiElement e;
    e.kind = UiKind::Caret;
    e.rect = box;
    e.color = tinted(shown->color, Color::white(), context.alpha);
    e.text = shown;
    // The caret follows the text component's box when it has one.
    if (const GameObject& t = shown->gameObject(); t.getComponent<ui::RectTransform>() && t.parentObject() == &object) {
      e.rect = place(*t.getComponent<ui::RectTransform>(), box, context.scale);
    }
    add(e);
  }

  // Children come last, which places them above this object both for drawing and for taps.
  for (Transform* child : object.transform().children()) {
    layOut(child->gameObject(), box, context, pointer, out);
  }
}

// Searches from the last element, the one drawn on top. The whole rect counts, even for a partly
// filled image.
const GameObject* hitTest(const std::vector<UiElement>& elements, Vector2 point) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->raycastTarget) continue;
    const Rect& r = it->rect;
    // The right and top edges are excluded, so a point on the border between two adjoining boxes
    // belongs to just one, and an empty box is never hit.
    if (point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height) {
      return it->object;
    }
  }
  return nullptr;
}

// The result points into the vector, so it is valid only until the list is rebuilt or changed.
const UiElement* elementOf(const std::vector<UiElement>& elements, const GameObject& object) {
  for (const UiElement& e : elements) {
    if (e.object == &object) return &e;
  }
  return nullptr;
}

// Starts with the object itself, so a tap on a button's label finds the button above it. Whether
// the selectable is enabled or interactable isn't tested here; null gives null.
ui::Selectable* selectableAt(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parentObject()) {
    if (auto* s = o->getComponent<ui::Selectable>()) return s;
  }
  return nullptr;
}

}  // namespace bv::frontend
