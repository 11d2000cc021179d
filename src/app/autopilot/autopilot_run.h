#pragma once
// The autopilot's run of the game (`brumvale --autopilot MODE[:LEVEL|:all]`): from the
// start-up scene through the menus (MenuNavigator) to each level asked for, the level played
// by the mode's pilot with everything outside play handled by LevelRun, then on to the next
// level: Next on the level-complete panel, or through the menus again where Next leads back
// to them (after levels 10, 15 and 20 of modes 1 and 2). In free mode (4) the missions follow
// one another in the same scene: after each one the mission-complete pop-up is closed and
// the next call answered; `4:all` ends when a call offers a mission already completed (every
// call mission was done once).
//
// It writes one summary line per level on its output stream:
//   autopilot: mode M level L won in S s of game time
//   autopilot: mode M level L lost in S s of game time (why)
// (free mode: "mode 4 mission N"), and a line saying why when the menus do not lead to the
// level ("mode 8 is locked"). The exit status is 0 when every level asked for was won.

#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/autopilot/autopilot_request.h"
#include "app/autopilot/level_run.h"
#include "app/autopilot/menu_navigator.h"

namespace bv::app::autopilot {

class AutopilotRun {
 public:
  // Longest way through the menus to one level, in seconds of frame time.
  static constexpr double kMenuSecondsLimit = 120.0;
  // Longest wait for Next on the level-complete panel to lead on, in seconds of frame time.
  static constexpr double kLeaveSecondsLimit = 30.0;
  // Most free-mode missions `4:all` takes on before it gives up finding a repeated one.
  static constexpr int kMaxFreeModeMissions = 30;

  AutopilotRun(AutopilotRequest request, std::ostream& out);
  ~AutopilotRun();

  // Once per frame, after the frame ran.
  void step(Runtime& runtime, const ScriptHooks& input);
  bool finished() const { return finished_; }
  // 0 when every level asked for was won, 1 otherwise.
  int exitStatus() const { return status_; }
  // The run stopped before the autopilot was done (the window closed, a signal).
  void stopped();

 private:
  void stepMenus(Runtime& runtime, const ScriptHooks& input);
  void stepLevel(Runtime& runtime, const ScriptHooks& input);
  void startLevel(Runtime& runtime, int level);
  void levelEnded();
  void finish(int status);
  std::string what(int level) const;  // "mode 1 level 3", "mode 4 mission 2"

  AutopilotRequest request_;
  std::ostream& out_;
  std::optional<MenuNavigator> navigator_;
  double menusSince_ = 0.0;
  std::unique_ptr<LevelRun> levelRun_;
  int levelScene_ = 0;      // handle of the gameplay scene the level plays in
  int nextLevel_ = 0;       // the level to play next; 0: the highest open one
  bool itemScreensVisited_ = false;
  bool leaving_ = false;    // Next was pressed: waiting for the scene to change
  double panelSince_ = -1.0;  // when the won level's end panel was first seen
  std::set<std::string> missionsDone_;  // free mode: the missions completed, by their instructions
  int missionsWon_ = 0;
  bool finished_ = false;
  int status_ = 1;
};

}  // namespace bv::app::autopilot
