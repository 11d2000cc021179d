#include "app/autopilot/level_run.h"

#include "app/autopilot/screen_reading.h"
#include "app/script_driver.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

LevelRun::LevelRun(Runtime& runtime, int mode, int level)
    : mode_(mode),
      level_(level),
      pilot_(makeLevelPilot(mode)),
      startGame_(runtime.time().gameSeconds()),
      startFrame_(runtime.time().realSeconds()) {}

void LevelRun::win(Runtime& runtime) {
  if (!wonSeen_) seconds_ = runtime.time().gameSeconds() - startGame_;
  wonSeen_ = true;
}

void LevelRun::lose(Runtime& runtime, std::string why) {
  outcome_ = LevelOutcome::Lost;
  seconds_ = runtime.time().gameSeconds() - startGame_;
  if (pilot_ && !pilot_->problem().empty()) why += ": " + pilot_->problem();
  why_ = std::move(why);
}

bool LevelRun::readFor(Runtime& runtime, const std::string& panel) {
  const double now = runtime.time().realSeconds();
  if (readingPanel_ != panel) {
    readingPanel_ = panel;
    readingSince_ = now;
  }
  return now - readingSince_ + 1e-9 >= kReadSeconds;
}

void LevelRun::pressAfterReading(Runtime& runtime, const ScriptHooks& input, const std::string& panel,
                                 const std::string& path) {
  if (!readFor(runtime, panel) || !screen::pressable(runtime, path)) return;
  if (input.click) input.click(path);
  readingPanel_.clear();
}

void LevelRun::step(Runtime& runtime, const ScriptHooks& input) {
  if (outcome_ != LevelOutcome::Playing) return;
  // A level that gets nowhere, in play or on a panel that does not go away, is lost.
  const Time& time = runtime.time();
  if (time.gameSeconds() - startGame_ > kGameSecondsLimit) {
    lose(runtime, "not won after " + std::to_string(static_cast<int>(kGameSecondsLimit)) + " s of game time");
    return;
  }
  if (time.realSeconds() - startFrame_ > kFrameSecondsLimit) {
    lose(runtime, "not won after " + std::to_string(static_cast<int>(kFrameSecondsLimit)) +
                      " s of frame time (game time stood still)");
    return;
  }
  if (handlePanels(runtime, input)) return;
  readingPanel_.clear();
  if (!pilot_) {
    lose(runtime, "no pilot for mode " + std::to_string(mode_));
    return;
  }
  PilotContext context{runtime, input, mode_, level_};
  pilot_->step(context);
  pilotStepped_ = true;
  if (mode_ == 4 && pilot_->missionDone()) {
    win(runtime);
    outcome_ = LevelOutcome::Won;
    return;
  }
}

bool LevelRun::handlePanels(Runtime& runtime, const ScriptHooks& input) {
  // A scene change is under way.
  if (screen::shown(runtime, "Panels/Loading")) return true;
  if (screen::shown(runtime, "Panels/LevelFailed")) {
    lose(runtime, "the level failed");
    return true;
  }
  if (screen::shown(runtime, "Panels/LevelComplete")) {
    win(runtime);
    outcome_ = LevelOutcome::Won;
    return true;
  }
  // The unlock pop-up comes up over the victory banner and may stay over the reward panel.
  if (screen::shown(runtime, "Panels/Unlock/PopUp")) {
    win(runtime);
    if (screen::pressable(runtime, "Panels/Unlock/PopUp/Ok")) {
      pressAfterReading(runtime, input, "unlock", "Panels/Unlock/PopUp/Ok");
    } else if (readFor(runtime, "unlock") && screen::pressable(runtime, "Panels/Unlock/PopUp/Select")) {
      // Select offers the item for a rewarded ad, which is watched to its end.
      if (input.ad) input.ad("watch");
      if (input.click) input.click("Panels/Unlock/PopUp/Select");
      readingPanel_.clear();
    }
    return true;
  }
  if (screen::shown(runtime, "Panels/Reward")) {
    // After a win the ad pays 500 coins; after a puzzle failure it revives. Either way: watch.
    if (!rewardAdChosen_ && input.ad) input.ad("watch");
    rewardAdChosen_ = true;
    return true;
  }
  rewardAdChosen_ = false;
  if (screen::shown(runtime, "Panels/Victory")) {
    win(runtime);
    return true;
  }
  if (screen::shown(runtime, "Panels/Pause")) {
    pressAfterReading(runtime, input, "pause", "Panels/Pause/Resume");
    return true;
  }
  if (screen::shown(runtime, "Panels/Instructions")) {
    // Continue1 pages through a mission's instructions; Continue2 closes free mode's own.
    const bool mission = screen::pressable(runtime, "Panels/Instructions/Continue1");
    if (mission && mode_ == 4 && missionName_.empty()) {
      missionName_ = screen::shownText(runtime, "Panels/Instructions/Text").value_or("");
    }
    pressAfterReading(runtime, input, "instructions",
                      mission ? "Panels/Instructions/Continue1" : "Panels/Instructions/Continue2");
    return true;
  }
  if (screen::shown(runtime, "Panels/FreeModePopUp")) {
    // The mission-complete pop-up: the end of this run's mission, or of the one before it.
    if (pilotStepped_) {
      win(runtime);
      outcome_ = LevelOutcome::Won;
    } else {
      pressAfterReading(runtime, input, "mission complete", "Panels/FreeModePopUp/Continue");
    }
    return true;
  }
  if (screen::shown(runtime, "Panels/CallUI")) {
    pressAfterReading(runtime, input, "call", "Panels/CallUI/Accept");
    return true;
  }
  return false;
}

}  // namespace bv::app::autopilot
