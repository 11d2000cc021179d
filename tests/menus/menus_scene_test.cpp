// The menu scene as shipped (data/scenes/menus.json): it loads, every button does something
// that exists, and every panel that can be shown has a way back.
#include <set>
#include <string>
#include <vector>

#include "menus/levels_handler.h"
#include "menus_fixture.h"
#include "platform/core/type_info.h"

namespace bv::test {
namespace {

std::vector<GameObject*> subtree(GameObject& root) {
  std::vector<GameObject*> out{&root};
  for (size_t i = 0; i < out.size(); ++i) {
    Transform& t = out[i]->transform();
    for (int c = 0; c < t.childCount(); ++c) out.push_back(&t.getChild(c)->gameObject());
  }
  return out;
}

bool isAncestorOrSelf(const GameObject& maybeAncestor, const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    if (o == &maybeAncestor) return true;
  }
  return false;
}

// Operations that take their own screen away (through the screen switcher, by hiding their
// dialog, or by closing the panel they belong to).
const std::set<std::string> kLeavingOperations = {
    "GunSelectionHandler.BackButton", "LevelsHandler.BackBtn",      "LevelsHandler.PlayLevel",
    "GunSelectionHandler.SelectVehicle", "MainMenuHandler.PlayBtn", "CustmizationScript.SelectBynClicked",
    "ProfileScript.SetName",          "RateUsHandler.eventHandler", "ZelmixInterstatialAd.CloseAd",
    "DailyReward.GetReward",          "MainMenuHandler.Exit",
};

class MenusSceneTest : public MenusTest {
 protected:
  std::vector<ui::Button*> allButtons() {
    std::vector<ui::Button*> buttons;
    for (GameObject* root : rt().rootObjects(rt().activeScene())) {
      for (GameObject* o : subtree(*root)) {
        if (auto* b = o->getComponent<ui::Button>()) buttons.push_back(b);
      }
    }
    return buttons;
  }

  // Whether a button in the panel's subtree hides the panel (or an ancestor), or leaves it by
  // one of the leaving operations.
  bool hasWayBack(GameObject& panel) {
    for (GameObject* o : subtree(panel)) {
      auto* button = o->getComponent<ui::Button>();
      if (!button) continue;
      for (const EventBinding& b : button->onClick.bindings) {
        if (!b.target) continue;
        if (b.component == "GameObject" && b.method == "SetActive" && b.argument == Value(false) &&
            isAncestorOrSelf(*b.target, panel)) {
          return true;
        }
        if (kLeavingOperations.count(b.component + "." + b.method) != 0) return true;
      }
    }
    return false;
  }
};

TEST_F(MenusSceneTest, LoadsWithoutErrorsAndOpensOnTheMainMenu) {
  loadMenus();
  EXPECT_EQ(rt().log().errorCount(), 0u) << errors();
  EXPECT_TRUE(shown("Canvas/MainMenu/Play"));
  EXPECT_FALSE(shown("Canvas/Selection"));
  EXPECT_EQ(rt().findIncludingInactive("Canvas/Selection/Levels/List")->transform().childCount(), 20);
  EXPECT_EQ(rt().findIncludingInactive("Canvas/Selection/PuzzleLevels/List")->transform().childCount(), 200);
}

TEST_F(MenusSceneTest, EveryButtonIsBoundToAnOperationThatExists) {
  loadMenus();
  // The puzzle-level buttons get their handler when the puzzle mode opens.
  component<menus::LevelsHandler>("Canvas/Selection").OnPuzzelModeInititilize();
  for (ui::Button* button : allButtons()) {
    const std::string path = button->gameObject().path();
    ASSERT_TRUE(!button->onClick.bindings.empty() || button->onClick.listenerCount() > 0)
        << path << " does nothing";
    for (const EventBinding& b : button->onClick.bindings) {
      ASSERT_TRUE(b.target) << path << ": binding to a missing object";
      if (b.component == "GameObject") {
        EXPECT_EQ(b.method, "SetActive") << path;
        continue;
      }
      Component* target = b.target->getComponent(b.component);
      ASSERT_NE(target, nullptr) << path << ": no " << b.component << " on " << b.target->path();
      const MethodInfo* method = target->typeInfo().findMethod(b.method);
      ASSERT_NE(method, nullptr) << path << ": " << b.component << " has no operation " << b.method;
      EXPECT_EQ(method->arity, b.argument.kind() == Value::Kind::None && !b.dynamic ? 0 : 1)
          << path << ": " << b.component << "." << b.method << " argument";
    }
  }
}

TEST_F(MenusSceneTest, EveryPanelThatCanBeShownHasAWayBack) {
  loadMenus();
  std::set<GameObject*> panels;
  for (ui::Button* button : allButtons()) {
    for (const EventBinding& b : button->onClick.bindings) {
      if (b.target && b.component == "GameObject" && b.argument == Value(true) && b.target->transform().parent()) {
        panels.insert(b.target.get());
      }
    }
  }
  // Shown by code: the screen switcher, the daily reward, the rating prompt, the paint panel,
  // the name entry, the in-house interstitial.
  for (const char* path : {"Canvas/Selection", "Canvas/GunSelection", "Canvas/DailyReward/Dialog",
                           "Canvas/MainMenu/RateUsDilog", "Canvas/VehicleSelection/Paint",
                           "Canvas/Profile/NamePanel", "Canvas/CpInterstitial/Ad", "Canvas/Selection/Levels"}) {
    panels.insert(rt().findIncludingInactive(path));
  }
  EXPECT_GE(panels.size(), 15u);
  for (GameObject* panel : panels) {
    ASSERT_NE(panel, nullptr);
    if (panel->name() == "CpInterstitial" || panel->name() == "MainMenu") continue;  // a holder; the menu itself
    EXPECT_TRUE(hasWayBack(*panel)) << panel->path() << " can be shown but not left";
  }
}

}  // namespace
}  // namespace bv::test
