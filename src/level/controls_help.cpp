#include "level/controls_help.h"

#include <string>

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "services/game_services.h"

namespace bv {

namespace {

void showChild(GameObject& object, const char* name, bool shown) {
  if (Transform* child = object.transform().find(name)) child->gameObject().setActive(shown);
}

}  // namespace

void ControlsHelp::onEnable() {
  Runtime& rt = runtime();
  const GameManager& game = GameManager::Instance(rt);
  bool shown = always;
  if (!always && game.CurrentLevel == 1) {
    storage::Settings& settings = level::settings(rt);
    const std::string key = "ControlsShown" + std::to_string(game.currentMode);
    shown = settings.getInt(key, 0) == 0;
    if (shown) settings.setInt(key, 1);
  }
  const bool desktop = rt.service<GameServices>().device().hasDesktopSession();
  showChild(gameObject(), "Desktop", shown && desktop);
  showChild(gameObject(), "Touch", shown && !desktop);
  if (auto* box = getComponent<ui::Image>()) box->setEnabled(shown);
}

void ControlsHelp::reflect(TypeBuilder<ControlsHelp>& t) { t.field("always", &ControlsHelp::always); }

}  // namespace bv
