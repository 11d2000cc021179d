#pragma once
// The autopilot's seam between its run of the game (consent, menus, level-end panels, the
// summary) and the pilots that play one level of a mode. A pilot plays as a person would: it
// reads what a player can see (visible objects' positions, the HUD, the nav mesh for path
// finding) and acts only through the virtual input and the event system (`input`); it never
// calls a game component's operation or writes its fields.

#include <memory>
#include <string>

#include "app/script_driver.h"

namespace bv {
class Runtime;
}

namespace bv::app::autopilot {

struct PilotContext {
  Runtime& runtime;          // read only: what the player sees
  const ScriptHooks& input;  // axes, buttons, clicks, taps and ad choices
  int mode = 1;              // play mode, 1 to 8
  int level = 1;             // level being played, from 1
};

class LevelPilot {
 public:
  virtual ~LevelPilot() = default;
  // Once per frame, after the frame ran, while the gameplay scene plays the level and no
  // level-end panel (victory, reward, complete, failed) is up.
  virtual void step(PilotContext& context) = 0;
  // Why the level is going wrong, when the pilot knows ("no path to the finish line");
  // the summary line of a lost level carries it.
  virtual std::string problem() const { return {}; }
  // Free mode has no level-end panels: its pilot says when the mission it took on is done
  // (the mission-complete pop-up showed). The other modes end on their panels.
  virtual bool missionDone() const { return false; }
  // How the level was played, for the summary line: "on foot", "by bike", "by car", ...
  virtual std::string playedHow() const { return "on foot"; }
};

// The pilot for a play mode (1 to 8); null when the mode has none.
std::unique_ptr<LevelPilot> makeLevelPilot(int mode);

}  // namespace bv::app::autopilot
