// The HUD's buttons, leaving the level, the timer and the day or night lighting.

#include "audio/sound_manager.h"
#include "level/game_manager.h"
#include "level/level_helpers.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/level_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"
#include "progress/game_constant.h"
#include "progress/shared_keys.h"
#include "services/ads_utility.h"
#include "services/custom_analytics.h"

namespace bv {

using level::clickSound;
using level::setActive;
using progress::GameConstant;

namespace {
constexpr int kMenuScene = 1;
constexpr int kGameplayScene = 2;
// Taken off per `GameTimer` call, so budgets are in seconds only if the calls come two seconds
// apart.
constexpr float kTimerStep = 2.0f;
constexpr float kCountdownFrom = 15.0f;
constexpr double kInterstitialDelay = 0.1;
constexpr double kLoadDelay = 1.0;
constexpr double kNextLevelClickedDelay = 10.0;

void pauseAudio(Runtime& runtime, bool paused) {
  runtime.service<audio::AudioListener>().setPaused(paused);
}
}  // namespace

Routine LevelManager::ShowAds(int /*sequence*/, float wait) {
  Runtime& rt = runtime();
  AdsUtility::showBigBanner(rt, BigBannerPosition::Right, true);
  // Counted in real time, so the ad still follows when `PauseGame` has set the time scale to 0.
  co_await waitRealtime(wait);
  AdsUtility::showAd(rt, false);
}

namespace {
// The interstitial of a scene change, asked for a moment after the press.
Routine delayedInterstitial(Runtime& runtime) {
  co_await waitRealtime(kInterstitialDelay);
  AdsUtility::showAd(runtime, false);
}
}  // namespace

Routine LevelManager::AdWait(int no) {
  Runtime& rt = runtime();
  // The wait before the load runs in game time; after a pause, with the scale at 0, it would not
  // end without this.
  rt.time().setTimeScale(1.0f);
  AdsUtility::hideBigBanner(rt);
  // Runs beside this routine: the ad is asked for after 0.1 seconds and the scene loads after 1
  // second.
  startRoutine(delayedInterstitial(rt), "delayedInterstitial");
  co_await wait(kLoadDelay);
  rt.loadScene(no);
}

void LevelManager::PauseGame() {
  Runtime& rt = runtime();
  clickSound(rt);
  CustomAnalytics::logDesignEvent(rt, "Game_Paused");
  startRoutine(ShowAds(0, 2.0f), "ShowAds");
  rt.time().setTimeScale(0.0f);
  pauseAudio(rt, true);
  if (pauseCoins) pauseCoins->text = std::to_string(level::settings(rt).getInt(GameConstant::coins, 0));
}

void LevelManager::ResumeGame() {
  Runtime& rt = runtime();
  clickSound(rt);
  AdsUtility::hideBigBanner(rt);
  rt.time().setTimeScale(1.0f);
  pauseAudio(rt, false);
}

void LevelManager::RetryLevel() {
  Runtime& rt = runtime();
  // A pause or a failed level leaves the listener paused, so it is released before the click is
  // played.
  pauseAudio(rt, false);
  clickSound(rt);
  setActive(Game_Elements.LoadingScreen, true);
  startRoutine(AdWait(kGameplayScene), "AdWait");
}

void LevelManager::MainMenu() {
  clickSound(runtime());
  setActive(Game_Elements.LoadingScreen, true);
  startRoutine(AdWait(kMenuScene), "AdWait");
}

void LevelManager::NextLevel() {
  // Keeps a double press, or the delayed call from `NextLevelClicked` after a direct press, from
  // raising `CurrentLevel` twice.
  if (isNextBtnPressed) return;
  isNextBtnPressed = true;
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  pauseAudio(rt, false);
  if (auto* sound = sound::SoundManager::Instance(rt)) sound->PlayNextSound();
  // After levels 10, 15 and 20 the player returns to the menus; the puzzle goes on to its
  // last level and then returns too.
  const bool next = game.currentMode == GameManager::kPuzzleMode
                        ? Current < GameManager::kPuzzleLevels
                        : Current <= 19 && !(Current > 6 && Current % 5 == 0);
  // Multiples of five count only above 6, so level 5 still leads to level 6, while level 10 leads
  // to the menu.
  if (next) {
    setActive(Game_Elements.LoadingScreen, true);
    // Raised in `GameManager` rather than in `Current`, because the next scene's `awake` copies
    // the number from there.
    game.CurrentLevel += 1;
    startRoutine(AdWait(kGameplayScene), "AdWait");
  } else {
    startRoutine(AdWait(kMenuScene), "AdWait");
  }
}

Routine LevelManager::NextLevelClickedAfterDelay() {
  co_await waitRealtime(kNextLevelClickedDelay);
  NextLevel();
}

void LevelManager::NextLevelClicked() { startRoutine(NextLevelClickedAfterDelay(), "NextLevelClicked"); }

void LevelManager::AutoFire(bool fire) {
  // `awake` writes 0 to the same key, so the choice lasts until the gameplay scene is loaded
  // again.
  level::settings(runtime()).setInt(progress::kIsAutoFire, fire ? 1 : 0);
}

// The time left as a number beside the bar ("Seconds" text under the timer, when the HUD has
// one): minutes and seconds, never below 0:00.
void LevelManager::showTimeLeft() {
  if (!Game_Elements.Timer) return;
  Transform* seconds = Game_Elements.Timer->transform().find("Seconds");
  auto* text = seconds ? seconds->gameObject().getComponent<ui::Text>() : nullptr;
  if (!text) return;
  const int left = static_cast<int>(std::ceil(std::max(0.0f, LevelTime)));
  char digits[24];
  std::snprintf(digits, sizeof digits, "%d:%02d", left / 60, left % 60);
  text->text = digits;
}

void LevelManager::GameTimer() {
  GameManager& game = GameManager::Instance(runtime());
  const bool running = !game.isLoose() && Objectives >= 1 && !isComplete && !timerStopped_;
  if (LevelTime >= 0.0f && running) LevelTime -= kTimerStep;
  Level_Data* record = currentRecord();
  const float budget = record ? record->LevelTime : 0.0f;
  // A zero budget has nothing to divide by: the bar stays full.
  if (Game_Elements.Timer_Bar) {
    Game_Elements.Timer_Bar->setFillAmount(budget > 0.0f ? LevelTime / budget : 1.0f);
  }
  showTimeLeft();
  if (timerStopped_) {
    setActive(SFX_Elements.CoundDownSFX, false);
    return;
  }
  if (LevelTime > 0.0f && LevelTime <= kCountdownFrom) {
    setActive(SFX_Elements.CoundDownSFX, true);
    return;
  }
  // Expires at or below 0: a budget that is not a multiple of the step ends below 0.
  if (LevelTime <= 0.0f && running) {
    game.lose(GameManager::kOutOfTime);
    setActive(SFX_Elements.CoundDownSFX, false);
    OnLevelCheck();
  }
}

void LevelManager::CheckISNIghtModeLevel() {
  auto& look = runtime().service<render::RenderSettings>();
  const int level = GameManager::Instance(runtime()).CurrentLevel;
  const bool day = level % 2 != 0 && level != 7;
  look.skybox = day ? daySkyBox : nightSkyBox;
  look.ambientSkyColor = day ? Color{0.82f, 0.82f, 0.82f, 1.0f}
                             : Color{0.6509434f, 0.5843194f, 0.4083749f, 1.0f};
  setActive(nightDirectionalLight, !day);
  setActive(dayDirectionalLight, day);
  // Haze towards the sky's horizon, so the far hills and streets melt into it.
  look.fog = true;
  look.fogMode = render::FogMode::Linear;
  look.fogStartDistance = day ? 80.0f : 40.0f;
  look.fogEndDistance = day ? 700.0f : 420.0f;
  look.fogColor = day ? Color{0.78f, 0.85f, 0.92f, 1.0f} : Color{0.08f, 0.10f, 0.18f, 1.0f};
}

}  // namespace bv
