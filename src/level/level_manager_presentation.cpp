// What the controller shows and plays without deciding anything: the instructions panel,
// the cut-scene end and skip, voice-overs, kill badges and floating scores.

#include "audio/sound_manager.h"
#include "level/free_mode_call_system.h"
#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "platform/audio/audio_listener.h"
#include "platform/kits/random_source.h"
#include "progress/shared_keys.h"
#include "services/ads_utility.h"

namespace bv {

using level::clickSound;
using level::setActive;

namespace {
// Counted in real time, since hideAfterRealtime does the hiding.
constexpr double kBadgeSeconds = 2.0;
constexpr float kMovingScoreSeconds = 2.0f;

void resumeAudio(Runtime& runtime) { runtime.service<audio::AudioListener>().setPaused(false); }
// The title's parent object is the title bar.
void setTitleBar(const Ref<ui::Text>& title, bool shown) {
  if (!title) return;
  if (Transform* bar = title->transform().parent()) bar->gameObject().setActive(shown);
}
// The Ref is taken by value so the coroutine keeps its own copy through the wait; a reference
// parameter could dangle once the caller has returned. Waiting in real time lets the object
// disappear even while the time scale is 0.
Routine hideAfterRealtime(Ref<GameObject> object, double seconds) {
  co_await waitRealtime(seconds);
  setActive(object, false);
}
}  // namespace

// ---- the instructions panel

void LevelManager::ShowInGameInstruction(const std::vector<Instructions>& pages) {
  Runtime& rt = runtime();
  if (auto* calls = FreeModeCallSystem::Instance(rt)) calls->StopTimer();
  ins = pages;
  currentIns = -1;  // a panel opened over an open one starts at its own first page
  // Must come before ShowNextInstruction: with no pages that call ends in HideInGameInstruction,
  // which passes false here, and a later true would undo it.
  HideOrActiveCanvas(true);
  // A single page has no title bar and no skip button.
  const bool severalPages = ins.size() >= 2;
  setTitleBar(Game_Elements.Instruction_Name_Text, severalPages);
  setActive(Game_Elements.skipBtn, severalPages);
  // In free mode the two continue buttons swap places; ShowInstructionForFreeMode sets them the
  // other way round.
  if (GameManager::Instance(rt).currentMode == GameManager::kFreeMode) {
    setActive(continuebtn2, false);
    setActive(continuebtn1, true);
  }
  // Moves currentIns from -1 to 0 and fills in the first page. With an empty list 0 >= 0 closes
  // the panel and puts currentIns back to -1, which the check below relies on.
  ShowNextInstruction();
  // A mission without pages closes the panel at once instead of showing an empty one.
  if (currentIns >= 0) setActive(Game_Elements.Instruction_Canves, true);
}

// Steps to the next page, or closes the panel after the last one. With three pages the calls show
// indexes 0, 1 and 2; the fourth reaches 3 and closes.
void LevelManager::ShowNextInstruction() {
  currentIns += 1;
  if (currentIns >= static_cast<int>(ins.size())) {
    HideInGameInstruction();
    return;
  }
  const Instructions& page = ins[static_cast<size_t>(currentIns)];
  if (Game_Elements.Instruction_Text) Game_Elements.Instruction_Text->text = page.discription;
  if (Game_Elements.Instruction_Name_Text) Game_Elements.Instruction_Name_Text->text = page.name;
}

// Reached from the last page and also from LevelsScript when its cut-scene time is over, so it may
// run with the panel already closed.
void LevelManager::HideInGameInstruction() {
  Runtime& rt = runtime();
  resumeAudio(rt);
  rt.time().setTimeScale(1.0f);
  setActive(Game_Elements.Instruction_Canves, false);
  HideOrActiveCanvas(false);
  // Closing the panel is what sets a level's bus driving and gives up the cut-scene camera. OnBus
  // does its camera part once, so repeated closes are expected.
  if (LevelsScript* script = LevelsScript::Instance(rt)) script->OnBus();
  currentIns = -1;
  clickSound(rt);
}

// While i is 0 this shows the hint to pick a mission and sets i to 1. Later calls show the
// mission-complete popup instead, with the banner at once and the interstitial a real second
// later.
void LevelManager::ShowInstructionForFreeMode() {
  setTitleBar(Game_Elements.Instruction_Name_Text, false);
  setActive(Game_Elements.skipBtn, false);
  if (i != 0) {
    setActive(Game_Elements.FreeModeMissionCompletePopUp, true);
    startRoutine(ShowAds(0, 1.0f), "ShowAds");
    return;
  }
  if (Game_Elements.Instruction_Text) Game_Elements.Instruction_Text->text = "Find and select your mission";
  i = 1;
  HideOrActiveCanvas(true);
  setActive(continuebtn1, false);
  setActive(continuebtn2, true);
  setActive(Game_Elements.Instruction_Canves, true);
}

// The free-mode way out: it restarts the call timer that ShowInGameInstruction stopped and ends
// the mission, but does not call OnBus. Both panels are hidden because ShowInstructionForFreeMode
// may have opened either one, and the banner goes because the popup brings it up.
void LevelManager::HideInGameInstruction2() {
  Runtime& rt = runtime();
  if (auto* calls = FreeModeCallSystem::Instance(rt)) {
    calls->StartTimer();
    calls->time = 0;
  }
  isInMission = false;
  resumeAudio(rt);
  rt.time().setTimeScale(1.0f);
  setActive(Game_Elements.Instruction_Canves, false);
  setActive(Game_Elements.FreeModeMissionCompletePopUp, false);
  AdsUtility::hideBigBanner(rt);
  HideOrActiveCanvas(false);
  clickSound(rt);
}

// ---- cut-scenes

// Play starts where the level starts it: in mode 2 that is on the jeep (its opening's own
// seat), elsewhere the level's spawn point.
void LevelManager::AfterCutScene() {
  if (GameManager::Instance(runtime()).currentMode == 2) {
    placePlayerOnJeep();
  } else {
    placePlayerAtSpawn();
  }
  // The black screen covers the view for half a second of real time after the player has been
  // moved.
  if (blackScreen) {
    blackScreen->setActive(true);
    startRoutine(hideAfterRealtime(blackScreen, 0.5), "blackScreen");
  }
  HideOrActiveCanvas(false);
  if (GameManager::Instance(runtime()).currentMode == 1) setActive(BgVoiceovers, true);
}

// Freezes game time while the skip is being decided; SkipCancel or the reward sets it going again.
// Routines on waitRealtime keep running meanwhile.
void LevelManager::NewSkip() { runtime().time().setTimeScale(0.0f); }
void LevelManager::SkipCancel() { runtime().time().setTimeScale(1.0f); }

void LevelManager::SkipCutsceneOnVideo() {
  // The rewarded interstitial is tried only when the rewarded video reports false.
  if (!AdsUtility::showRewardedVideo(runtime(), this)) AdsUtility::showRewardedInterstatial(runtime(), this);
}

// The reward for the skip: play resumes, and an opening still playing ends now.
void LevelManager::RewardedVideoComplete() {
  runtime().time().setTimeScale(1.0f);
  // Outside an opening the reward just restores the time scale, so no skip flag is left behind for
  // a later opening.
  if (inOpening_) openingSkipped_ = true;
}
void LevelManager::RewardedInterstatialComplete() { RewardedVideoComplete(); }

// ---- voice-overs and shot sounds

void LevelManager::PlayEnemyKilledVoiceOver() {
  // A kill during a running clip gets no voice-over of its own, so clips neither overlap nor
  // restart.
  if (!enemyKilledVoiceOver || enemyKilledVoiceOver->isPlaying()) return;
  if (enemyKilledVoiceOverClips.empty()) return;
  // Comes after the checks, so the background voice is cut off only when a kill clip is about to
  // replace it.
  setActive(BgVoiceOver, false);
  // The index must stay below the clip count, so range has to exclude its upper bound: three clips
  // give 0, 1 or 2.
  const int pick = runtime().service<kits::RandomSource>().range(
      0, static_cast<int>(enemyKilledVoiceOverClips.size()));
  enemyKilledVoiceOver->setEnabled(true);
  enemyKilledVoiceOver->setClip(enemyKilledVoiceOverClips[static_cast<size_t>(pick)]);
  enemyKilledVoiceOver->play();
}

void LevelManager::EnemyDeathVoiceOver() { level::playSource(_enemyDeathVoiceOver.get()); }
void LevelManager::HeadShot() { level::playSource(headShot.get()); }
void LevelManager::BodyShot() { level::playSource(bodyShot.get()); }

Routine LevelManager::PLayBgVoiceOver() {
  co_await waitRealtime(2.0);
  setActive(BgVoiceOver, true);
}

// ---- kill badges and floating scores

void LevelManager::ShowBadgeOnEnemyKill() {
  // Without sprites there is nothing to pick from, and the modulus-free index below would have no
  // valid value.
  if (badgeSprite.empty()) return;
  // The badges act as a small pool: the first hidden one is used and returns after two seconds.
  // When none is hidden, the kill shows no badge and adds nothing to the saved counts.
  for (const Ref<GameObject>& badge : Badge) {
    if (!badge || badge->activeSelf()) continue;
    const int a = runtime().service<kits::RandomSource>().range(0, static_cast<int>(badgeSprite.size()));
    if (auto* image = level::interfaceOn<ui::Image>(*badge)) image->sprite = badgeSprite[static_cast<size_t>(a)];
    // The sprite's index is part of the saved key: picking sprite 2 adds 1 under kBadge followed
    // by "2".
    level::addToKey(runtime(), std::string(progress::kBadge) + std::to_string(a), 1);
    badge->setActive(true);
    startRoutine(hideAfterRealtime(badge, kBadgeSeconds), "badge");
    return;
  }
}

namespace {
// Works on a copy placed at pos, so several scores can float at once and the label stays as a
// template. The copy is switched on explicitly and destroyed after two seconds.
void floatScore(Runtime& runtime, const Ref<GameObject>& label, Vector3 pos) {
  if (!label) return;
  GameObject& copy = runtime.instantiate(*label, pos, Quaternion::identity());
  copy.setActive(true);
  runtime.destroy(&copy, kMovingScoreSeconds);
}
}  // namespace

// The score value and the robot flag have no effect; the text shown is whatever the label object
// holds.
void LevelManager::OnEnemyDeathHeadShot(bool /*isRobot*/, int /*score*/, Vector3 pos) {
  floatScore(runtime(), MovingScoreHeadShot, pos);
}

void LevelManager::OnEnemyDeathBodyShot(bool /*isRobot*/, int /*score*/, Vector3 pos) {
  floatScore(runtime(), MovingScoreBodyShot, pos);
}

}  // namespace bv
