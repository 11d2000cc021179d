/*
 * Sends clicks, slider values and typed text to UI objects by path and checks what reaches their
 * handlers. An attempt gives a result that tests as false and carries a reason when it is refused.
 * Handlers are bound by component and method name to a probe that records its calls, so the tests
 * can compare the reason, the log and the order of calls. One small scene serves both as the
 * fixture's base and as a throwaway object for each refusal case.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_probe.h"

namespace bv::ui::test {
namespace {

// Canvas (Canvas, CanvasGroup) / Menu (CanvasGroup, MenuProbe) / Play (Button bound to
// MenuProbe.Play).
struct MenuScene {
  // The default member initialisers have already run, so the runtime exists and the null pointers
  // are filled in here. Types are registered before the first component is added.
  MenuScene() {
    registerTestTypes();
    canvas = &runtime.createObject("Canvas");
    canvas->addComponent<Canvas>();
    rootGroup = canvas->addComponent<CanvasGroup>();
    menu = &runtime.createObject("Menu", &canvas->transform());
    menuGroup = menu->addComponent<CanvasGroup>();
    probe = menu->addComponent<MenuProbe>();
    play = &runtime.createObject("Play", &menu->transform());
    button = play->addComponent<Button>();
    // The last two fields are a fixed argument and a flag. With false the handler gets the fixed
    // argument, or none if it is empty; with true it gets the event's own value.
    button->onClick.bindings.push_back({Ref<GameObject>(menu), "MenuProbe", "Play", {}, false});
  }

  Runtime runtime;
  // Declared after runtime because its initialiser asks the runtime for the service.
  EventSystem& events = runtime.service<EventSystem>();
  GameObject* canvas = nullptr;
  GameObject* menu = nullptr;
  GameObject* play = nullptr;
  CanvasGroup* rootGroup = nullptr;
  CanvasGroup* menuGroup = nullptr;
  MenuProbe* probe = nullptr;
  Button* button = nullptr;
};

class EventSystemTest : public ::testing::Test, public MenuScene {};

TEST_F(EventSystemTest, ClickTracesThenRunsBindingsThenListeners) {
  // Joins the Play binding that the scene already made, so two bindings run in order before the
  // listener.
  button->onClick.bindings.push_back({Ref<GameObject>(menu), "MenuProbe", "SetLevel", 3, false});
  button->onClick.addListener([this] { probe->calls.push_back("listener"); });

  ClickResult result = events.click("Canvas/Menu/Play");
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Play", "SetLevel 3", "listener"}));
  // The click is traced before its handlers run. SetLevel does not log, which leaves just these
  // two lines.
  EXPECT_EQ(logLines(runtime), (std::vector<std::string>{"UI: click Canvas/Menu/Play", "MenuProbe.Play"}));
}

TEST_F(EventSystemTest, RefusesWhatAPersonCouldNotTap) {
  // Each row makes one change to a working scene and gives the exact reason expected. A group with
  // blocksRaycasts off takes no taps for the objects under it, hence the blocked refusal. The last
  // row adds a second object named Play at the root, so the bare name no longer identifies one
  // object.
  struct Case {
    const char* what;
    std::function<void(MenuScene&)> arrange;
    const char* path;
    const char* reason;
  } cases[] = {
      {"blocking group on the parent", [](MenuScene& m) { m.menuGroup->blocksRaycasts = false; },
       "Canvas/Menu/Play", "Canvas/Menu/Play is blocked by canvas group on Canvas/Menu"},
      {"non-interactable group above", [](MenuScene& m) { m.rootGroup->interactable = false; },
       "Canvas/Menu/Play", "Canvas/Menu/Play is not interactable: canvas group on Canvas"},
      {"faded-out group", [](MenuScene& m) { m.rootGroup->setAlpha(0.0f); }, "Canvas/Menu/Play",
       "Canvas/Menu/Play is not visible: canvas group on Canvas has alpha 0"},
      {"panel switched off", [](MenuScene& m) { m.menu->setActive(false); }, "Canvas/Menu/Play",
       "Canvas/Menu/Play is inactive (Canvas/Menu is switched off)"},
      {"button switched off", [](MenuScene& m) { m.play->setActive(false); }, "Canvas/Menu/Play",
       "Canvas/Menu/Play is inactive"},
      {"button not interactable", [](MenuScene& m) { m.button->interactable = false; },
       "Canvas/Menu/Play", "Canvas/Menu/Play is not interactable"},
      {"button component disabled", [](MenuScene& m) { m.button->setEnabled(false); },
       "Canvas/Menu/Play", "the Button on Canvas/Menu/Play is disabled"},
      {"canvas disabled", [](MenuScene& m) { m.canvas->getComponent<Canvas>()->setEnabled(false); },
       "Canvas/Menu/Play", "Canvas/Menu/Play is not visible: canvas on Canvas is disabled"},
      {"object without a button", [](MenuScene&) {}, "Canvas/Menu", "no Button on Canvas/Menu"},
      {"unknown path", [](MenuScene&) {}, "Canvas/Menu/Ply", "Canvas/Menu/Ply: no such object"},
      {"ambiguous bare name", [](MenuScene& m) { m.runtime.createObject("Play"); }, "Play",
       "'Play' names 2 active objects; give its path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each row keeps one row's change from refusing the next. It is separate from
    // the scene the fixture inherits.
    MenuScene m;
    c.arrange(m);
    ClickResult result = m.events.click(c.path);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, c.reason);
    // A refused click must not reach the binding, even though the button still has it.
    EXPECT_TRUE(m.probe->calls.empty());
    EXPECT_TRUE(m.runtime.log().contains(std::string("UI: click ") + c.path + " refused: " + c.reason));
  }
}

TEST_F(EventSystemTest, GroupsThatDoNotApplyLetTheTapThrough) {
  // On its own this would refuse the click, since the root group also covers Play.
  rootGroup->blocksRaycasts = false;
  menuGroup->ignoreParentGroups = true;  // the walk up stops at Menu
  EXPECT_TRUE(events.click("Canvas/Menu/Play"));

  // The walk now reaches the root group again, so only disabling that group lets the next click
  // through.
  menuGroup->ignoreParentGroups = false;
  rootGroup->setEnabled(false);  // a disabled group has no effect
  EXPECT_TRUE(events.click("Play"));  // a unique bare name is enough
  // One call for each of the two clicks, which shows that both reached the binding and were not
  // merely accepted.
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(EventSystemTest, ClickableButtonsListsOnlyUsableOnes) {
  GameObject& other = runtime.createObject("Quit", &menu->transform());
  Button* quit = other.addComponent<Button>();
  EXPECT_EQ(events.clickableButtons(), (std::vector<Button*>{button, quit}));
  quit->interactable = false;
  EXPECT_EQ(events.clickableButtons(), (std::vector<Button*>{button}));
  // The group sits above both buttons, so even the one that is still interactable drops out.
  menuGroup->blocksRaycasts = false;
  EXPECT_TRUE(events.clickableButtons().empty());
}

TEST_F(EventSystemTest, ToggleSliderAndInputFieldThroughTheSameChecks) {
  auto* toggle = runtime.createObject("Sound", &menu->transform()).addComponent<Toggle>();
  std::vector<bool> toggled;
  toggle->onValueChanged.addListener([&](const Value& v) { toggled.push_back(v.asBool()); });
  ASSERT_TRUE(events.click("Canvas/Menu/Sound"));
  // A new toggle starts switched on, so its first click reports false.
  EXPECT_EQ(toggled, std::vector<bool>{false});

  auto* slider = runtime.createObject("Zoom", &menu->transform()).addComponent<Slider>();
  // The maximum is set to 50 so that the request for 60 below has to be clamped. The request still
  // succeeds.
  slider->setMaxValue(50.0f);
  slider->onValueChanged.bindings.push_back({Ref<GameObject>(menu), "MenuProbe", "OnZoom", {}, true});
  ASSERT_TRUE(events.setSliderValue("Canvas/Menu/Zoom", 60.0f));
  EXPECT_FLOAT_EQ(slider->value(), 50.0f);
  // The log keeps the requested 60, not the clamped 50 that the slider holds.
  EXPECT_TRUE(runtime.log().contains("UI: set slider Canvas/Menu/Zoom to 60"));
  // NaN cannot be clamped into a range, so it is refused; the last check below confirms that the
  // slider still holds 50.
  EXPECT_FALSE(events.setSliderValue("Canvas/Menu/Zoom", std::nanf("")));
  EXPECT_FALSE(events.setSliderValue("Canvas/Menu/Play", 1.0f).reason.empty());  // no Slider

  auto* field = runtime.createObject("Name", &menu->transform()).addComponent<InputField>();
  field->characterLimit = 4;
  field->onValueChanged.bindings.push_back({Ref<GameObject>(menu), "MenuProbe", "OnName", {}, true});
  field->onEndEdit.addListener([&](const Value& v) { probe->calls.push_back("end " + v.asString()); });
  // With a limit of 4, Kasimir is cut to Kasi and the input still succeeds. Typing raises one
  // change event for the whole text, then the end of editing.
  ASSERT_TRUE(events.typeText("Canvas/Menu/Name", "Kasimir"));
  EXPECT_EQ(field->text(), "Kasi");

  // One group above all three controls is enough to refuse text, slider and toggle input alike.
  menuGroup->interactable = false;
  EXPECT_FALSE(events.typeText("Canvas/Menu/Name", "Other"));
  EXPECT_FALSE(events.setSliderValue("Canvas/Menu/Zoom", 20.0f));
  EXPECT_FALSE(events.click("Canvas/Menu/Sound"));
  // Holds only the accepted slider and text inputs, so the refused ones raised no events on the
  // probe. The six decimals come from std::to_string on a float.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnZoom 50.000000", "OnName Kasi", "end Kasi"}));
  EXPECT_FLOAT_EQ(slider->value(), 50.0f);
}

}  // namespace
}  // namespace bv::ui::test
