/*
 * Decides, each time its object is switched on, whether the controls help appears and which of the
 * two lists, keys or touch, fits the player's input.
 */
#include "level/controls_help.h"

#include <string>

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "services/game_services.h"

namespace bv {

namespace {

void showChild(GameObject& object, const char* name, bool shown) {
  if (Transform* child = object.transform().find(name)) child->gameObject().setActive(shown);
}

}  // namespace

bool playsByTouch(Runtime& runtime) {
  switch (runtime.service<input::Input>().inputKind()) {
    case input::InputKind::Touch: return true;
    case input::InputKind::KeysAndMouse: return false;
    case input::InputKind::None: break;
  }
  // Reached only before any input has been seen.
  return !runtime.service<GameServices>().device().hasDesktopSession();
}

void ControlsHelp::onEnable() {
  Runtime& rt = runtime();
  const GameManager& game = GameManager::Instance(rt);
  bool shown = always;
  if (!always && game.CurrentLevel == 1) {
    storage::Settings& settings = level::settings(rt);
    const std::string key = "ControlsShown" + std::to_string(game.currentMode);
    // A missing key reads as 0, so the first briefing in mode 3 shows the help and stores 1 under
    // "ControlsShown3"; the next one finds 1 and hides it.
    shown = settings.getInt(key, 0) == 0;
    if (shown) settings.setInt(key, 1);
  }
  const bool touch = playsByTouch(rt);
  // Both children are set every time, so one left on from an earlier showing is switched off.
  showChild(gameObject(), "Desktop", shown && !touch);
  showChild(gameObject(), "Touch", shown && touch);
  if (auto* box = getComponent<ui::Image>()) box->setEnabled(shown);
}

void ControlsHelp::reflect(TypeBuilder<ControlsHelp>& t) { t.field("always", &ControlsHelp::always); }

}  // namespace bv
