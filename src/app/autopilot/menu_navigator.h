#pragma once
// The autopilot's way from the start-up scene through the menus to a level, as a person
// taps it: the consent dialog's Yes, the main menu's Play (closing whatever pops up on the
// way: the in-house interstitial, the daily reward, the rating prompt, a timed offer), the
// mode, the level (the highest open one when none is asked for, read from which level
// buttons can be pressed), and the gun. Before the first level of a mode with vehicles it
// visits the vehicle and character screens once and selects the item shown. The vehicle
// modes' levels are chosen on the vehicle-levels list of their own build list instead.
//
// One action per step, and only once the screen has been still for a moment: screens run
// their own delayed steps when they open (the mode screen presses the mode-1 button 0.1 s
// after it is shown), and a person does not tap faster than a screen changes either.

#include <optional>
#include <string>

namespace bv {
class Runtime;
}

namespace bv::app {
struct ScriptHooks;
}

namespace bv::app::autopilot {

struct MenuGoal {
  int mode = 1;
  std::optional<int> level;  // none: the highest open level
  bool visitItemScreens = false;
};

class MenuNavigator {
 public:
  explicit MenuNavigator(MenuGoal goal) : goal_(goal) {}

  // Once per frame, after the frame ran, while the start-up or menu scene is shown.
  void step(Runtime& runtime, const ScriptHooks& input);
  // Why the way to the level is closed ("mode 8 is locked"); empty while it is open.
  const std::string& problem() const { return problem_; }
  // The level pressed on the level list; 0 before.
  int chosenLevel() const { return chosenLevel_; }
  // The item screens were visited (so the next goal need not visit them again).
  bool visitedItemScreens() const { return visitedVehicles_ && visitedCharacters_; }

  // How long a screen must stay unchanged before the next tap, in seconds of frame time.
  static constexpr double kSettleSeconds = 0.25;

 private:
  // What is on the screen now, as a short name ("main menu", "modes", ...).
  std::string screenName(Runtime& runtime) const;
  bool closePopUp(Runtime& runtime, const ScriptHooks& input);
  void act(Runtime& runtime, const ScriptHooks& input, const std::string& screen);
  void chooseMode(Runtime& runtime, const ScriptHooks& input);
  void chooseLevel(Runtime& runtime, const ScriptHooks& input, const std::string& list, int count,
                   const std::string& play);
  void press(Runtime& runtime, const ScriptHooks& input, const std::string& path);

  MenuGoal goal_;
  std::string problem_;
  std::string lastScreen_;
  double stillSince_ = 0.0;
  int chosenLevel_ = 0;
  bool visitedVehicles_ = false;
  bool visitedCharacters_ = false;
};

}  // namespace bv::app::autopilot
