/*
 * Taps through the start-up scene and the menus until a level is started, one settled screen at a
 * time. Each step names what is on screen, waits until that name has held for kSettleSeconds, then
 * closes a pop-up or makes the taps for that screen. The screen's name is the link between the
 * parts: screenName produces the strings that act compares, so both must change together. Progress
 * is read afresh from the screen, apart from the item-screen flags and the settle timer. Once
 * problem_ is set, step does nothing more.
 */
#include "app/autopilot/menu_navigator.h"

#include <array>

#include "app/autopilot/screen_reading.h"
#include "app/script_driver.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

namespace {

const std::string kSelection = "Canvas/Selection";
const std::string kVehicleLevels = "Canvas/VehicleLevels";

// Pop-ups that may come up over any menu screen, each with the button that closes it the way
// a person who wants to go on playing would.
struct MenuPopUp {
  // Returned by screenName as the screen's name, so it must differ from the names act handles: a
  // pop-up whose button cannot be pressed yet then matches no branch, and the navigator waits.
  const char* name;
  const char* shownPath;
  const char* closePath;
};
constexpr std::array<MenuPopUp, 7> kMenuPopUps{{
    {"the in-house interstitial", "Canvas/CpInterstitial/Ad", "Canvas/CpInterstitial/Ad/Close"},
    {"the daily reward", "Canvas/DailyReward/Dialog", "Canvas/DailyReward/Dialog/Close"},
    {"the rating prompt", "Canvas/MainMenu/RateUsDilog", "Canvas/MainMenu/RateUsDilog/Later"},
    {"the rating stars", "Canvas/RatePanel/RateUsBox", "Canvas/RatePanel/RateUsBox/Close"},
    {"the rating thanks", "Canvas/RatePanel/ThanksBox", "Canvas/RatePanel/ThanksBox/Close"},
    {"the timed offer", "Canvas/AutoReward", "Canvas/AutoReward/Close"},
    {"the exit question", "Canvas/MainMenu/ExitDialog", "Canvas/MainMenu/ExitDialog/No"},
}};

}  // namespace

// The first match wins, so the order matters: a dialog or pop-up comes before the screens, and a
// "/Loading" child before its own panel. With the last two swapped, a list still loading would be
// reported as ready and tapped.
std::string MenuNavigator::screenName(Runtime& runtime) const {
  if (screen::shown(runtime, "Canvas/ConsentHandler/Dialog")) return "consent";
  for (const MenuPopUp& popUp : kMenuPopUps) {
    if (screen::shown(runtime, popUp.shownPath)) return popUp.name;
  }
  if (screen::shown(runtime, kVehicleLevels + "/Loading")) return "vehicle levels loading";
  if (screen::shown(runtime, kVehicleLevels)) return "vehicle levels";
  if (screen::shown(runtime, "Canvas/GunSelection/Loading")) return "gun screen loading";
  if (screen::shown(runtime, "Canvas/GunSelection")) return "gun screen";
  if (screen::shown(runtime, kSelection + "/PuzzleLevels/Loading")) return "puzzle levels loading";
  if (screen::shown(runtime, kSelection + "/PuzzleLevels")) return "puzzle levels";
  if (screen::shown(runtime, kSelection + "/Levels")) return "level screen";
  if (screen::shown(runtime, kSelection + "/Modes")) return "mode screen";
  if (screen::shown(runtime, "Canvas/VehicleSelection")) return "vehicle screen";
  if (screen::shown(runtime, "Canvas/CharacterSelection")) return "character screen";
  if (screen::shown(runtime, "Canvas/MainMenu")) return "main menu";
  return "loading";
}

void MenuNavigator::step(Runtime& runtime, const ScriptHooks& input) {
  if (!problem_.empty()) return;
  const double now = runtime.time().realSeconds();
  const std::string screen = screenName(runtime);
  // A new navigator has an empty lastScreen_, so its first step only starts the timer.
  if (screen != lastScreen_) {
    lastScreen_ = screen;
    stillSince_ = now;
    return;
  }
  // The tiny addition absorbs rounding in the subtraction: a screen first seen at 12.00 is acted
  // on at 12.25 even if the difference comes out a hair below 0.25.
  if (now - stillSince_ + 1e-9 < kSettleSeconds) return;
  if (closePopUp(runtime, input)) return;
  act(runtime, input, screen);
}

bool MenuNavigator::closePopUp(Runtime& runtime, const ScriptHooks& input) {
  for (const MenuPopUp& popUp : kMenuPopUps) {
    if (screen::shown(runtime, popUp.shownPath) && screen::pressable(runtime, popUp.closePath)) {
      press(runtime, input, popUp.closePath);
      return true;
    }
  }
  return false;
}

void MenuNavigator::act(Runtime& runtime, const ScriptHooks& input, const std::string& screen) {
  if (screen == "consent") {
    press(runtime, input, "Canvas/ConsentHandler/Dialog/Yes");
  } else if (screen == "gun screen") {
    press(runtime, input, "Canvas/GunSelection/Select");
  } else if (screen == "puzzle levels") {
    chooseLevel(runtime, input, kSelection + "/PuzzleLevels/List/Level", 200, kSelection + "/PuzzleLevels/Play");
  } else if (screen == "vehicle levels") {
    // The vehicle modes' own list: the mode's button, then the level's and Play.
    press(runtime, input, kVehicleLevels + "/Modes/Mode" + std::to_string(goal_.mode));
    // The 20 here, like the 200 for the puzzle list, is the highest button number searched for an
    // open level.
    chooseLevel(runtime, input, kVehicleLevels + "/Levels/List/Level", 20, kVehicleLevels + "/Levels/Play");
  } else if (screen == "level screen") {
    chooseLevel(runtime, input, kSelection + "/Levels/List/Level", 20, kSelection + "/Levels/Play");
  } else if (screen == "mode screen") {
    chooseMode(runtime, input);
  } else if (screen == "vehicle screen" || screen == "character screen") {
    // The item shown is the one last selected, so it is owned; select it.
    const std::string panel = screen == "vehicle screen" ? "Canvas/VehicleSelection" : "Canvas/CharacterSelection";
    // Back leaves the screen when Select cannot be pressed.
    press(runtime, input, panel + (screen::pressable(runtime, panel + "/Select") ? "/Select" : "/Back"));
  } else if (screen == "main menu") {
    // Each flag is set before its press, so each item screen is tried once, even if the press is
    // refused. Successive visits to the main menu thus press Vehicles, Characters, then Play.
    if (goal_.visitItemScreens && !visitedVehicles_) {
      visitedVehicles_ = true;
      press(runtime, input, "Canvas/MainMenu/Vehicles");
    } else if (goal_.visitItemScreens && !visitedCharacters_) {
      visitedCharacters_ = true;
      press(runtime, input, "Canvas/MainMenu/Characters");
    } else {
      press(runtime, input, "Canvas/MainMenu/Play");
    }
  }
  // Loading screens and scene changes: wait.
}

void MenuNavigator::chooseMode(Runtime& runtime, const ScriptHooks& input) {
  const std::string button = kSelection + "/Modes/Mode" + std::to_string(goal_.mode);
  if (!screen::shown(runtime, button)) {
    problem_ = "the mode screen has no mode " + std::to_string(goal_.mode);
    return;
  }
  if (!screen::pressable(runtime, button)) {
    problem_ = "mode " + std::to_string(goal_.mode) + " is locked";
    return;
  }
  press(runtime, input, button);
  // The puzzle mode's button opens its level list by itself; the others go on with Next.
  if (goal_.mode != 8) press(runtime, input, kSelection + "/Modes/Next");
}

void MenuNavigator::chooseLevel(Runtime& runtime, const ScriptHooks& input, const std::string& list,
                                int count, const std::string& play) {
  // Searches downward and stops at the first pressable button: with 1 to 7 open out of 20, it
  // tries 20 down to 7 and keeps 7.
  int highestOpen = 0;
  for (int level = count; level >= 1 && highestOpen == 0; --level) {
    if (screen::pressable(runtime, list + std::to_string(level))) highestOpen = level;
  }
  const int level = goal_.level.value_or(highestOpen);
  // With no level asked for and none open, level is 0 and is turned down here. A requested level
  // is checked by its own button, not against count.
  if (level < 1 || !screen::pressable(runtime, list + std::to_string(level))) {
    problem_ = "level " + std::to_string(level) + " of mode " + std::to_string(goal_.mode) +
               " is not open (the level list opens " +
               (highestOpen > 0 ? "levels 1 to " + std::to_string(highestOpen) : std::string("none")) + ")";
    return;
  }
  chosenLevel_ = level;
  press(runtime, input, list + std::to_string(level));
  press(runtime, input, play);
}

void MenuNavigator::press(Runtime& runtime, const ScriptHooks& input, const std::string& path) {
  // A refused press is traced by the event system; the screen is looked at again next time.
  if (input.click) input.click(path);
  // Restarts the wait even when the screen's name stays the same, so a tap without effect is
  // repeated after kSettleSeconds, not on the next frame.
  stillSince_ = runtime.time().realSeconds();
}

}  // namespace bv::app::autopilot
