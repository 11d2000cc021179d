/*
 * Loads UI scenes from JSON text and checks what the components make of them. One test follows a
 * menu from parsing, through simulated clicks and slider moves, to the calls its bindings make on
 * a probe component, and then copies the slider. The other expects a scene with a wrong method
 * name to be refused. Both register the component types before loading, because a scene names its
 * components by type string.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_probe.h"

namespace bv::ui::test {
namespace {

// The slider lists its value of 30 ahead of its limits of 10 and 50, so a loader that clamped each
// field as it came could lose the 30. The fill amount of 1.5 is out of range on purpose and must
// arrive as 1.
const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "layer": 5, "components": [
     {"type": "RectTransform"},
     {"type": "Canvas", "sortingOrder": 2},
     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
      "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
   "children": [
     {"name": "Menu", "components": [
        {"type": "CanvasGroup", "alpha": 0.5},
        {"type": "MenuProbe"}],
      "children": [
        {"name": "Play", "components": [
           {"type": "RectTransform", "sizeDelta": [240, 80], "anchoredPosition": [0, -40]},
           {"type": "Image", "color": "#ff8000", "fillAmount": 1.5, "imageType": "Filled",
            "sprite": {"type": "Sprite", "width": 64, "height": 32}},
           {"type": "Button", "onClick": [
              {"target": "Canvas/Menu", "component": "MenuProbe", "method": "SetLevel", "argument": 2},
              {"target": "Canvas/Menu", "component": "MenuProbe", "method": "Play"}]}]},
        {"name": "Zoom", "components": [
           {"type": "Slider", "value": 30, "wholeNumbers": true, "minValue": 10, "maxValue": 50,
            "onValueChanged": [{"target": "Canvas/Menu", "component": "MenuProbe",
                                "method": "OnZoom", "dynamic": true}]}]},
        {"name": "Timer", "components": [
           {"type": "Text", "text": "<color=red> 00:\n14:59</color>", "fontSize": 32,
            "alignment": "MiddleCenter"}]}]}]}]})";

TEST(UiScene, CanvasFromSceneDataIsClickable) {
  registerTestTypes();
  Runtime runtime;
  // The last log line is printed on failure; the empty check is there because back() on an empty
  // list is undefined.
  ASSERT_TRUE(runtime.loadSceneJson(Json::parse(kMenuScene), "menu.json"))
      << (runtime.log().captured().empty() ? "" : runtime.log().captured().back().text);

  GameObject* play = runtime.find("Canvas/Menu/Play");
  ASSERT_NE(play, nullptr);
  auto* image = play->getComponent<Image>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  EXPECT_EQ(image->type, ImageType::Filled);
  // Hex 80 is 128, so green is 128/255 and not exactly 0.5.
  EXPECT_EQ(image->color, Color(1.0f, 128 / 255.0f, 0.0f));
  // Replaces the 240 by 80 size given in the scene with the sprite's own 64 by 32.
  image->setNativeSize();
  EXPECT_EQ(play->getComponent<RectTransform>()->sizeDelta, Vector2(64, 32));

  auto* slider = runtime.find("Canvas/Menu/Zoom")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 30.0f);
  EXPECT_FLOAT_EQ(slider->minValue(), 10.0f);
  auto* text = runtime.find("Canvas/Menu/Timer")->getComponent<Text>();
  EXPECT_EQ(text->text, "<color=red> 00:\n14:59</color>");
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  auto* scaler = runtime.find("Canvas")->getComponent<CanvasScaler>();
  runtime.service<EventSystem>().setScreenSize({2560, 1440});
  // 2560/1280 and 1440/720 are both 2, so the factor is 2 whatever the match weight.
  EXPECT_FLOAT_EQ(scaler->computedScaleFactor(), 2.0f);

  auto* probe = runtime.find("Canvas/Menu")->getComponent<MenuProbe>();
  EventSystem& events = runtime.service<EventSystem>();
  ASSERT_TRUE(events.click("Canvas/Menu/Play"));
  ASSERT_TRUE(events.setSliderValue("Canvas/Menu/Zoom", 41.6f));
  // The button's bindings run in the order listed, the first with its fixed argument 2. The
  // slider's binding is dynamic and passes the live value instead: 41.6, rounded to 42 by
  // wholeNumbers.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"SetLevel 2", "Play", "OnZoom 42.000000"}));

  // A copy keeps the designer values; its binding points at the original menu (outside
  // the copied hierarchy).
  Slider& copy = runtime.instantiate(*slider);
  EXPECT_FLOAT_EQ(copy.value(), 42.0f);
  EXPECT_TRUE(copy.wholeNumbers());
  // at() throws if the copy lost its binding, so the test fails instead of reading past the end.
  EXPECT_EQ(copy.onValueChanged.bindings.at(0).target.get(), runtime.find("Canvas/Menu"));
}

TEST(UiScene, BadBindingsAreLoadErrorsNamingTheField) {
  registerTestTypes();
  Runtime runtime;
  // No object here carries a MenuProbe, yet the expected message is about the method, so the name
  // is checked against the type and not against a component found on the target.
  Json scene = Json::parse(R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Play", "components": [{"type": "Button", "onClick": [
         {"target": "Canvas", "component": "MenuProbe", "method": "Ply"}]}]}]}]})");
  EXPECT_FALSE(runtime.loadSceneJson(scene, "bad.json"));
  EXPECT_TRUE(runtime.log().contains("bad.json: Canvas/Play: Button.onClick[0]: MenuProbe has no operation 'Ply'"))
      << runtime.log().captured().back().text;
}

}  // namespace
}  // namespace bv::ui::test
