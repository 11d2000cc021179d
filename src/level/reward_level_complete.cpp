/*
 * Runs the offer made at a level end. Enabling the panel starts the countdown, the countdown asks
 * for an ad, and the ad's callbacks take over from there. The complete callbacks only set
 * isShownCompletely; the skip callbacks start RewardStep, which reads and clears the flag and then
 * revives, pays or just closes. Except after a revive, the flow ends in levelComplete, which swaps
 * this panel for the end panel.
 */
#include "level/reward_level_complete.h"

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/links/player_hit_points.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/reflect.h"
#include "progress/game_constant.h"
#include "services/ads_utility.h"
#include "services/game_services.h"

namespace bv {

namespace {
constexpr double kRewardStepDelay = 0.5;
}  // namespace

void RewardLevelComplete::onEnable() {
  LevelManager* level = LevelManager::Instance(runtime());
  // Zero means no level end is known, and the test below never treats it as already served, so the
  // offer is then made afresh.
  const int levelEnd = level ? level->levelEnds : 0;
  if (levelEnd != 0 && levelEnd == servedLevelEnd_) {
    // Shown again for the same level end (after the unlock pop-up): the offer was made once,
    // so the end panel follows at once and nothing is paid twice.
    levelComplete(false);
    return;
  }
  servedLevelEnd_ = levelEnd;
  isShownCompletely = false;  // a new offer: an earlier, abandoned ad counts for nothing
  startRoutine(Countdown(), "Countdown");
}

Routine RewardLevelComplete::Countdown() {
  timeremaining = kCountdownSeconds;
  // The text first changes after one second, to 4, and then runs 3, 2, 1, 0; the ad is requested
  // as soon as 0 has been written.
  for (int step = 0; step < 5; ++step) {
    co_await wait(1.0);
    if (timeremaining > 0.0f) {
      timeremaining -= 1.0f;
      if (timerText) timerText->text = std::to_string(static_cast<int>(timeremaining));
    }
  }
  // A true result leaves the rest to the ad callbacks; on false no callback is awaited, so the end
  // panel must be opened here.
  if (!WatchRewardedVideo()) levelComplete(false);
}

bool RewardLevelComplete::WatchRewardedVideo() {
  Runtime& rt = runtime();
  if (!rt.service<GameServices>().device().isReachable()) return false;
  // The second ad kind is tried only when the first could not be shown, so at most one is started
  // per call.
  if (AdsUtility::showRewardedVideo(rt, this)) return true;
  return AdsUtility::showRewardedInterstatial(rt, this);
}

void RewardLevelComplete::RewardedVideoComplete() { isShownCompletely = true; }
void RewardLevelComplete::RewardedInterstatialComplete() { isShownCompletely = true; }
void RewardLevelComplete::RewardedVideoSkip() { startRoutine(RewardStep(), "RewardStep"); }
void RewardLevelComplete::RewardedInterstatiaSkip() { startRoutine(RewardStep(), "RewardStep"); }

Routine RewardLevelComplete::RewardStep() {
  // The flag is read after this wait, so a completion callback that arrives up to half a second
  // after the skip callback still counts.
  co_await waitRealtime(kRewardStepDelay);
  Runtime& rt = runtime();
  const bool watched = isShownCompletely;
  // Cleared as soon as it is read, so that a second RewardStep does not pay for the same ad again.
  isShownCompletely = false;
  if (watched) {
    rt.service<audio::AudioListener>().setPaused(false);
    // A revive returns before levelComplete, because the level goes on and no end panel may
    // appear.
    if (GameManager::Instance(rt).isLoose()) {
      revive();
      gameObject().setActive(false);
      co_return;
    }
    level::addToKey(rt, progress::GameConstant::coins, kRewardCoins);
  }
  levelComplete(false);
}

// The puzzle's revive: the level's time budget and the player's hit points come back and
// the level plays on.
void RewardLevelComplete::revive() {
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  if (LevelManager* level = LevelManager::Instance(rt)) {
    if (Level_Data* record = level->currentRecord()) level->LevelTime = record->LevelTime;
    if (level->PlayerMain) {
      if (auto* player = level::interfaceOn<PlayerHitPoints>(*level->PlayerMain)) {
        player->setHitPoints(kReviveHitPoints);
      }
    }
    level->isComplete = false;
  }
  game.GameStatus.clear();
}

void RewardLevelComplete::levelComplete(bool isSkip) {
  Runtime& rt = runtime();
  gameObject().setActive(false);
  LevelManager* level = LevelManager::Instance(rt);
  // Sounds are stopped before the result clip starts further down; the other way round could cut
  // the clip off.
  if (level) level->StopAllSounds();
  rt.service<audio::AudioListener>().setPaused(false);
  // The calls within this class pass false; true is for callers from outside, who reach the method
  // directly or by its reflected name.
  if (isSkip) AdsUtility::showAd(rt, false);
  if (level) {
    const SFX_Objects& sfx = level->SFX_Elements;
    const bool failed = GameManager::Instance(rt).isLoose();
    const AssetRef<audio::AudioClip>& clip = failed ? sfx.LevelFailedSFX : sfx.LevelCompleteSFX;
    if (sfx.FXAudioSource && clip) sfx.FXAudioSource->playOneShot(clip);
    level::setActive(failed ? level->Game_Elements.LevelFailed : level->Game_Elements.LevelComplete, true);
  }
  AdsUtility::showBigBanner(rt, BigBannerPosition::Right, true);
}

void RewardLevelComplete::reflect(TypeBuilder<RewardLevelComplete>& t) {
  t.field("timeremaining", &RewardLevelComplete::timeremaining)
      .field("timerText", &RewardLevelComplete::timerText)
      .field("isShownCompletely", &RewardLevelComplete::isShownCompletely)
      .method("levelComplete", &RewardLevelComplete::levelComplete)
      .method("WatchRewardedVideo", &RewardLevelComplete::WatchRewardedVideo)
      .method("RewardedVideoComplete", &RewardLevelComplete::RewardedVideoComplete)
      .method("RewardedInterstatialComplete", &RewardLevelComplete::RewardedInterstatialComplete)
      .method("RewardedVideoSkip", &RewardLevelComplete::RewardedVideoSkip)
      .method("RewardedInterstatiaSkip", &RewardLevelComplete::RewardedInterstatiaSkip);
}

}  // namespace bv
