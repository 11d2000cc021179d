/*
 * Advances the whole run once per frame, with the active scene deciding whether the menus or a
 * level are handled. The menu side keeps one navigator until the gameplay scene appears; the level
 * side then takes the chosen level from it and steps a LevelRun until that has an outcome. After a
 * win with more to play, Next is pressed, and a new scene handle or the menus carry the run on.
 * Once an end is recorded, further steps do nothing.
 */
#include "app/autopilot/autopilot_run.h"

#include <cstdio>
#include <ostream>

#include "app/autopilot/gameplay_panels.h"
#include "app/autopilot/screen_reading.h"
#include "app/script_driver.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

namespace {
constexpr int kGameplaySceneIndex = 2;

std::string autopilotSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}
}  // namespace

AutopilotRun::AutopilotRun(AutopilotRequest request, std::ostream& out) : request_(request), out_(out) {
  // With neither a level nor all given, modes other than 4 keep nextLevel_ at 0 and the menus
  // settle the level.
  if (request_.all) {
    nextLevel_ = 1;
  } else if (request_.level) {
    nextLevel_ = *request_.level;
  } else if (request_.mode == 4) {
    nextLevel_ = 1;  // free mode's one level
  }
}

AutopilotRun::~AutopilotRun() = default;

std::string AutopilotRun::what(int level) const {
  const std::string mode = "mode " + std::to_string(request_.mode);
  // The number is one past the missions won, so levelEnded must print its line before it counts
  // the win.
  if (request_.mode == 4) return mode + " mission " + std::to_string(missionsWon_ + 1);
  return level > 0 ? mode + " level " + std::to_string(level) : mode;
}

void AutopilotRun::finish(int status) {
  finished_ = true;
  status_ = status;
  out_.flush();
}

void AutopilotRun::stopped() {
  if (finished_) return;
  if (levelRun_ && levelRun_->outcome() == LevelOutcome::Playing) {
    out_ << "autopilot: " << what(levelRun_->level()) << " not finished: the run was stopped\n";
  } else {
    out_ << "autopilot: " << what(nextLevel_) << " not played: the run was stopped\n";
  }
  finish(1);
}

void AutopilotRun::step(Runtime& runtime, const ScriptHooks& input) {
  if (finished_) return;
  if (runtime.activeScene().buildIndex == kGameplaySceneIndex) {
    stepLevel(runtime, input);
  } else {
    stepMenus(runtime, input);
  }
}

void AutopilotRun::stepMenus(Runtime& runtime, const ScriptHooks& input) {
  // A level still undecided outside the gameplay scene was left early; a won one may come this
  // way, and its run is dropped below.
  if (levelRun_ && levelRun_->outcome() == LevelOutcome::Playing) {
    out_ << "autopilot: " << what(levelRun_->level()) << " lost in "
         << autopilotSeconds(levelRun_->seconds()) << " s of game time (the game left the level)\n";
    finish(1);
    return;
  }
  levelRun_.reset();
  leaving_ = false;
  if (!navigator_) {
    MenuGoal goal;
    goal.mode = request_.mode;
    if (nextLevel_ > 0 && request_.mode != 4) goal.level = nextLevel_;
    // Vehicles and characters matter to the modes played on foot and on wheels.
    goal.visitItemScreens = !itemScreensVisited_ && request_.mode != 8;
    navigator_.emplace(goal);
    // Set only together with a new navigator, so the limit covers one trip through the menus, not
    // the whole run.
    menusSince_ = runtime.time().realSeconds();
  }
  navigator_->step(runtime, input);
  if (!navigator_->problem().empty()) {
    out_ << "autopilot: " << what(nextLevel_) << " not played: " << navigator_->problem() << "\n";
    finish(1);
  } else if (runtime.time().realSeconds() - menusSince_ > kMenuSecondsLimit) {
    out_ << "autopilot: " << what(nextLevel_) << " not played: the menus did not lead to it in "
         << static_cast<int>(kMenuSecondsLimit) << " s\n";
    finish(1);
  }
}

void AutopilotRun::startLevel(Runtime& runtime, int level) {
  levelRun_ = std::make_unique<LevelRun>(runtime, request_.mode, level);
  levelScene_ = runtime.activeScene().handle;
  leaving_ = false;
  panelSince_ = -1.0;
}

void AutopilotRun::stepLevel(Runtime& runtime, const ScriptHooks& input) {
  const int scene = runtime.activeScene().handle;
  // The next level has the same build index as this one, so a changed handle is what tells a fresh
  // scene from the one already being played.
  if (!levelRun_ || scene != levelScene_) {
    if (levelRun_ && levelRun_->outcome() == LevelOutcome::Playing) {
      out_ << "autopilot: " << what(levelRun_->level()) << " lost in "
           << autopilotSeconds(levelRun_->seconds()) << " s of game time (the level started again)\n";
      finish(1);
      return;
    }
    // After Next there is no navigator, and nextLevel_ already holds the value levelEnded set.
    if (navigator_) {
      itemScreensVisited_ = itemScreensVisited_ || navigator_->visitedItemScreens();
      if (navigator_->chosenLevel() > 0) nextLevel_ = navigator_->chosenLevel();
      navigator_.reset();
    }
    startLevel(runtime, nextLevel_ > 0 ? nextLevel_ : 1);
  }
  if (leaving_) {
    // panelSince_ is still the time the end panel was first seen, so the limit includes the
    // reading time before the click.
    if (runtime.time().realSeconds() - panelSince_ > kLeaveSecondsLimit) {
      out_ << "autopilot: " << what(nextLevel_) << " not played: Next on the level-complete panel did not lead on\n";
      finish(1);
    }
    return;
  }
  if (levelRun_->outcome() == LevelOutcome::Playing) {
    levelRun_->step(runtime, input);
    // Every call mission was done once: the call came round to one already completed.
    const std::string& mission = levelRun_->missionName();
    // The mission's name is known once its instructions show, so a repeat ends the run here before
    // it is played or counted.
    if (request_.mode == 4 && request_.all && !mission.empty() && missionsDone_.count(mission) > 0) {
      out_ << "autopilot: mode 4: every call mission was completed once (" << missionsWon_
           << " missions)\n";
      finish(0);
      return;
    }
    if (levelRun_->outcome() != LevelOutcome::Playing) levelEnded();
    return;
  }
  // Won, with more to play: on to the next level or mission once the end panel was read.
  if (panelSince_ < 0.0) panelSince_ = runtime.time().realSeconds();
  if (runtime.time().realSeconds() - panelSince_ + 1e-9 < LevelRun::kReadSeconds) return;
  // The scene stays the same, so no handle change will start the next run. The new LevelRun has
  // not stepped its pilot yet, so it closes the pop-up instead of taking it for another win.
  if (request_.mode == 4) {
    startLevel(runtime, 1);  // the next mission, in the same scene
    return;
  }
  if (input.click) input.click(panels::kLevelCompleteNext);
  leaving_ = true;
}

void AutopilotRun::levelEnded() {
  const LevelRun& run = *levelRun_;
  const bool won = run.outcome() == LevelOutcome::Won;
  out_ << "autopilot: " << what(run.level()) << (won ? " won" : " lost") << " in "
       << autopilotSeconds(run.seconds()) << " s of game time, " << run.playedHow();
  if (!won) out_ << " (" << run.why() << ")";
  if (run.healthLeft() >= 0) out_ << ", health left " << run.healthLeft() << "%";
  out_ << "\n";
  out_.flush();
  if (!won) {
    finish(1);
    return;
  }
  if (request_.mode == 4) {
    missionsDone_.insert(run.missionName());
    ++missionsWon_;
    if (!request_.all) {
      finish(0);
    } else if (missionsWon_ >= kMaxFreeModeMissions) {
      out_ << "autopilot: mode 4: " << kMaxFreeModeMissions << " missions done and no call repeated one\n";
      finish(0);
    }
    return;
  }
  // With all in mode 1, winning level 19 sets nextLevel_ to 20, and winning level 20 ends the run
  // with status 0.
  if (!request_.all || run.level() >= levelCountOfMode(request_.mode)) {
    finish(0);
    return;
  }
  nextLevel_ = run.level() + 1;
}

}  // namespace bv::app::autopilot
