/*
 * Checks where widgets land on the screen, which one a tap reaches and what colour it is shown in.
 * The fixture sets up a scaled canvas, tests hang boxes under it, and build() turns the object
 * tree into a flat list of elements. Lookups and hit tests work on that list and not on the tree,
 * so a change to a widget shows only after another build.
 */
#include "frontend/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv::frontend {
namespace {

void expectRect(Rect expected, Rect actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3f);
  EXPECT_NEAR(expected.y, actual.y, 1e-3f);
  EXPECT_NEAR(expected.width, actual.width, 1e-3f);
  EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

class UiLayoutTest : public ::testing::Test {
 protected:
  Runtime runtime;
  UiLayout layout;
  std::vector<UiElement> out;
  GameObject* canvas = nullptr;

  void SetUp() override {
    canvas = &runtime.createObject("Canvas");
    canvas->addComponent<ui::RectTransform>();
    canvas->addComponent<ui::Canvas>();
    auto* scaler = canvas->addComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    // A match of 1 takes the scale from the height alone: a screen 1200 high over a reference of
    // 600 gives 2.
    scaler->matchWidthOrHeight = 1.0f;  // by height
  }
  GameObject& image(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 size, Vector2 position) {
    GameObject& o = runtime.createObject(name, &parent.transform());
    auto* rt = o.addComponent<ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    // sizeDelta is added to the span between the anchors. With equal anchors it is the size
    // itself; with stretched ones, -20 means 20 units narrower than the parent.
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    o.addComponent<ui::Image>();
    return o;
  }
  void build(Vector2 screen) {
    // The event system and the layout have to agree on the screen size, so both get it here.
    runtime.service<ui::EventSystem>().setScreenSize(screen);
    layout.build(runtime, screen, {}, out);
  }
};

TEST_F(UiLayoutTest, AnchorsPivotsAndTheScalerPlaceBoxesInScreenPixels) {
  // Centred box, a bar stretched along the bottom, a corner box anchored top right.
  GameObject& centre = image("Centre", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 50});
  GameObject& bar = image("Bar", *canvas, {0, 0}, {1, 0}, {0.5f, 0}, {-20, 40}, {0, 10});
  GameObject& corner = image("Corner", *canvas, {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10});
  GameObject& child = image("Child", centre, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  build({1600, 1200});  // scale 2
  // In canvas units the centre is (400, 300) + (0, 50). Less half the size that gives the corner
  // (300, 300), and everything doubles at scale 2.
  expectRect({600, 600, 400, 200}, elementOf(out, centre)->rect);
  // 800 - 20 = 780 units wide and centred, so it starts at 10; doubled, that is 20 and 1560.
  expectRect({20, 20, 1560, 80}, elementOf(out, bar)->rect);
  // The pivot is the box's own top right corner, at (790, 590); less 50 each way gives (740, 540),
  // then doubled.
  expectRect({1480, 1080, 100, 100}, elementOf(out, corner)->rect);
  expectRect(elementOf(out, centre)->rect, elementOf(out, child)->rect);

  build({800, 600});  // a resize lays it out again, scale 1
  expectRect({300, 300, 200, 100}, elementOf(out, centre)->rect);
}

TEST_F(UiLayoutTest, TheTopMostTargetCatchesTheTapAndGroupsCanLetItThrough) {
  GameObject& back = image("Back", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
  GameObject& button = image("Button", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
  button.addComponent<ui::Button>();
  GameObject& label = runtime.createObject("Text", &button.transform());
  auto* lrt = label.addComponent<ui::RectTransform>();
  lrt->anchorMin = {0, 0};
  lrt->anchorMax = {1, 1};
  lrt->sizeDelta = {0, 0};
  label.addComponent<ui::Text>()->text = "Go";
  build({800, 600});
  EXPECT_EQ(hitTest(out, {400, 300}), &label);  // the label is on top
  // The label has no button of its own, so the search goes up to its parent.
  EXPECT_EQ(selectableAt(hitTest(out, {400, 300})), button.getComponent<ui::Button>());
  // Back covers x 200 to 600 and y 100 to 500. The button covers just 350 to 450 by 275 to 325, so
  // this point misses it, and (10, 10) misses both.
  EXPECT_EQ(hitTest(out, {250, 150}), &back);
  EXPECT_EQ(hitTest(out, {10, 10}), nullptr);

  auto* group = button.addComponent<ui::CanvasGroup>();
  group->blocksRaycasts = false;
  build({800, 600});
  // The group on the button also lets taps through its label, so the next target below is hit.
  EXPECT_EQ(hitTest(out, {400, 300}), &back);

  group->blocksRaycasts = true;
  group->setAlpha(0.5f);
  build({800, 600});
  EXPECT_NEAR(elementOf(out, button)->color.a, 0.5f, 1e-6f);
  button.setActive(false);
  build({800, 600});
  EXPECT_EQ(elementOf(out, button), nullptr);
  // The label itself is still active, but it disappears along with its inactive parent.
  EXPECT_EQ(elementOf(out, label), nullptr);
}

TEST_F(UiLayoutTest, AButtonsGraphicShowsTheTransitionOfThePointer) {
  GameObject& button = image("Button", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
  auto* b = button.addComponent<ui::Button>();
  UiPointerState pointer;
  pointer.pressed = &button;
  layout.build(runtime, {800, 600}, pointer, out);
  EXPECT_NEAR(elementOf(out, button)->color.r, kPressedTint.r, 1e-6f);
  b->interactable = false;
  layout.build(runtime, {800, 600}, pointer, out);
  // The pointer still reports the button as pressed; being disabled takes priority over that.
  EXPECT_NEAR(elementOf(out, button)->color.a, kDisabledTint.a, 1e-6f);
}

}  // namespace
}  // namespace bv::frontend
