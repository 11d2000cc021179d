#pragma once
// One level of the autopilot's run in the gameplay scene: it hands each frame of play to the
// mode's level pilot and deals with everything outside play itself, as a person would:
// the instructions panel's continue buttons, the free-mode phone call (answered), the pause
// panel (resumed), the victory banner (waited out), the reward panel (its rewarded ad
// watched, which in the puzzle mode is the revive after a failure), the item-unlock pop-up
// (the item taken by watching its ad, or OK for an announced mode), and the level's end: the
// level-complete panel is a win, the level-failed panel a loss. Free mode has no end panels:
// its pilot says when the mission it took on is done.
//
// A level that neither ends nor gets anywhere is lost when its time is up: kGameSecondsLimit
// of game time, or kFrameSecondsLimit of frame time (a game stopped at time scale 0).

#include <memory>
#include <string>

#include "app/autopilot/level_pilot.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace bv::app::autopilot {

enum class LevelOutcome { Playing, Won, Lost };

class LevelRun {
 public:
  static constexpr double kGameSecondsLimit = 600.0;
  static constexpr double kFrameSecondsLimit = 900.0;
  // Seconds a panel is shown before its button is pressed (a person reads it first).
  static constexpr double kReadSeconds = 0.3;
  // Seconds before a panel still up after its button was pressed is pressed again (the press
  // may be playing out: a rewarded ad runs for a second or more).
  static constexpr double kPressAgainSeconds = 3.0;

  LevelRun(Runtime& runtime, int mode, int level);

  // Once per frame, after the frame ran, while the gameplay scene is loaded.
  void step(Runtime& runtime, const ScriptHooks& input);

  LevelOutcome outcome() const { return outcome_; }
  int mode() const { return mode_; }
  int level() const { return level_; }
  // Game time from the start of the level to its win (the victory banner) or loss.
  double seconds() const { return seconds_; }
  // Why the level was lost: the game's cause first ("killed", "time", "fell") when it gave one.
  const std::string& why() const { return why_; }
  // How the pilot played it: "on foot", "by bike", "by car", ...
  std::string playedHow() const { return pilot_ ? pilot_->playedHow() : "on foot"; }
  // The player's health as the HUD's bar last showed it in play, in percent; -1 in the modes
  // without one (vehicles, the puzzle) or before play.
  int healthLeft() const { return healthLeft_; }
  // Free mode: what the instructions panel of the mission taken on said (empty before).
  const std::string& missionName() const { return missionName_; }

 private:
  // The panel `name` under the gameplay scene's panel canvas ("Reward") is shown.
  bool panelShown(Runtime& runtime, const std::string& name);
  // A panel outside play is up: dealt with here; false when the level is being played.
  bool handlePanels(Runtime& runtime, const ScriptHooks& input);
  // Whether `panel` has been up for kReadSeconds (it starts counting when first asked), and
  // for kPressAgainSeconds more after each press.
  bool readFor(Runtime& runtime, const std::string& panel);
  void pressed(Runtime& runtime);
  // Presses `path` once `panel` has been read.
  void pressAfterReading(Runtime& runtime, const ScriptHooks& input, const std::string& panel,
                         const std::string& path);
  void win(Runtime& runtime);
  void lose(Runtime& runtime, std::string why);
  void readHealth(Runtime& runtime);

  int mode_;
  int level_;
  std::unique_ptr<LevelPilot> pilot_;
  Ref<GameObject> panels_;
  Ref<GameObject> healthBar_;
  double startGame_;
  double startFrame_;
  LevelOutcome outcome_ = LevelOutcome::Playing;
  double seconds_ = 0.0;
  std::string why_;
  bool rewardAdChosen_ = false;  // the viewer's choice for the reward panel's ad is made
  bool wonSeen_ = false;         // the victory banner (or the end panel) showed
  bool pilotStepped_ = false;    // play has begun
  std::string missionName_;
  int healthLeft_ = -1;
  std::string readingPanel_;     // the panel being read, and since when
  double readingSince_ = 0.0;
};

}  // namespace bv::app::autopilot
