#include "app/autopilot/level_run.h"

#include "app/autopilot/gameplay_panels.h"
#include "app/autopilot/screen_reading.h"
#include "app/script_driver.h"
#include "level/game_manager.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"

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
  if (const std::string& cause = GameManager::Instance(runtime).lossCause; !cause.empty()) {
    why = cause + ": " + why;
  }
  if (pilot_ && !pilot_->problem().empty()) why += ": " + pilot_->problem();
  why_ = std::move(why);
}

// The panels' canvas is looked up once per level: a look-up by path walks every object of the
// scene, and the run asks after a dozen panels each frame.
bool LevelRun::panelShown(Runtime& runtime, const std::string& name) {
  if (!panels_) panels_ = runtime.findIncludingInactive("Panels");
  const Transform* panel = panels_ ? panels_->transform().find(name) : nullptr;
  return panel && panel->gameObject().activeInHierarchy();
}

bool LevelRun::readFor(Runtime& runtime, const std::string& panel) {
  const double now = runtime.time().realSeconds();
  if (readingPanel_ != panel) {
    readingPanel_ = panel;
    readingSince_ = now;
  }
  return now - readingSince_ + 1e-9 >= kReadSeconds;
}

void LevelRun::pressed(Runtime& runtime) { readingSince_ = runtime.time().realSeconds() + kPressAgainSeconds; }

void LevelRun::pressAfterReading(Runtime& runtime, const ScriptHooks& input, const std::string& panel,
                                 const std::string& path) {
  if (!readFor(runtime, panel) || !screen::pressable(runtime, path)) return;
  if (input.click) input.click(path);
  pressed(runtime);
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
  readHealth(runtime);
  if (mode_ == 4 && pilot_->missionDone()) {
    win(runtime);
    outcome_ = LevelOutcome::Won;
    return;
  }
}

// The on-foot HUD's health bar, as shown: its fill is the health left.
void LevelRun::readHealth(Runtime& runtime) {
  if (mode_ != 1 && mode_ != 2 && mode_ != 4) return;
  if (!healthBar_) healthBar_ = runtime.findIncludingInactive(panels::kHealthBar);
  const ui::Image* bar = healthBar_ ? healthBar_->getComponent<ui::Image>() : nullptr;
  if (!bar || !healthBar_->activeInHierarchy()) return;
  healthLeft_ = static_cast<int>(bar->fillAmount() * 100.0f + 0.5f);
}

bool LevelRun::handlePanels(Runtime& runtime, const ScriptHooks& input) {
  // A scene change is under way.
  if (panelShown(runtime, "Loading")) return true;
  if (panelShown(runtime, "LevelFailed")) {
    // The killing blow empties the bar after the last frame of play read it.
    if (GameManager::Instance(runtime).lossCause == GameManager::kKilled) healthLeft_ = 0;
    lose(runtime, "the level failed");
    return true;
  }
  if (panelShown(runtime, "LevelComplete")) {
    win(runtime);
    outcome_ = LevelOutcome::Won;
    return true;
  }
  // The unlock pop-up comes up over the victory banner and may stay over the reward panel.
  if (panelShown(runtime, "Unlock/PopUp")) {
    win(runtime);
    if (screen::pressable(runtime, panels::kUnlockOk)) {
      pressAfterReading(runtime, input, "unlock", panels::kUnlockOk);
    } else if (readFor(runtime, "unlock") && screen::pressable(runtime, panels::kUnlockSelect)) {
      // Select offers the item for a rewarded ad, which is watched to its end.
      if (input.ad) input.ad("watch");
      if (input.click) input.click(panels::kUnlockSelect);
      pressed(runtime);
    }
    return true;
  }
  if (panelShown(runtime, "Reward")) {
    // After a win the ad pays 500 coins; after a puzzle failure it revives. Either way: watch.
    if (!rewardAdChosen_ && input.ad) input.ad("watch");
    rewardAdChosen_ = true;
    return true;
  }
  rewardAdChosen_ = false;
  if (panelShown(runtime, "Victory")) {
    win(runtime);
    return true;
  }
  if (panelShown(runtime, "Pause")) {
    pressAfterReading(runtime, input, "pause", panels::kPauseResume);
    return true;
  }
  if (panelShown(runtime, "Instructions")) {
    // Continue1 pages through a mission's instructions; Continue2 closes free mode's own.
    // Each page is read anew.
    const bool mission = screen::pressable(runtime, panels::kMissionContinue);
    const std::string page = screen::shownText(runtime, panels::kInstructionsText).value_or("");
    if (mission && mode_ == 4 && missionName_.empty()) missionName_ = page;
    pressAfterReading(runtime, input, "instructions: " + page,
                      mission ? panels::kMissionContinue : panels::kFreeModeContinue);
    return true;
  }
  if (panelShown(runtime, "FreeModePopUp")) {
    // The mission-complete pop-up: the end of this run's mission, or of the one before it.
    if (pilotStepped_) {
      win(runtime);
      outcome_ = LevelOutcome::Won;
    } else {
      pressAfterReading(runtime, input, "mission complete", panels::kMissionCompleteContinue);
    }
    return true;
  }
  if (panelShown(runtime, "CallUI")) {
    pressAfterReading(runtime, input, "call", panels::kAcceptCall);
    return true;
  }
  return false;
}

}  // namespace bv::app::autopilot
