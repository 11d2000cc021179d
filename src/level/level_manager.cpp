/*
 * Runs a gameplay level from scene load to its outcome. awake takes the chosen mode and level from
 * GameManager, copies that mode's records into Levels and begins play; mode 2 first runs its
 * opening as a routine. During play, other components change Objectives or record a loss and then
 * call OnLevelCheck, which, like LevelClear, starts OnLevelStatus. That routine banks the coins
 * and branches: a loss brings up a panel, while a win stores progress through UpdateLevel and goes
 * on to the victory banner. isComplete and levelWon_ keep late events from changing an ending
 * already begun.
 */
#include "level/level_manager.h"

#include "audio/sound_manager.h"
#include "level/free_mode_call_system.h"
#include "level/game_manager.h"
#include "level/game_play_item_unlocked.h"
#include "level/level_events.h"
#include "level/level_helpers.h"
#include "level/links/crosshair.h"
#include "level/links/last_bullet_shot.h"
#include "level/links/on_foot_player.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"
#include "platform/render/mesh_renderer.h"
#include "progress/game_constant.h"
#include "progress/shared_keys.h"
#include "services/ads_utility.h"
#include "services/custom_analytics.h"

namespace bv {

using level::setActive;
using progress::GameConstant;

namespace {
constexpr float kBlackScreenSeconds = 1.2f;
constexpr float kLevelEndDelay = 0.75f;
constexpr float kVictorySeconds = 3.0f;
// A last kill nearer than this wins at once, without the bullet camera.
constexpr float kBulletCameraMinDistance = 8.0f;
constexpr float kJeepCameraHeight = 7.0f;
constexpr float kModeTwoOpeningSeconds = 8.3f;
}  // namespace

LevelManager* LevelManager::Instance(Runtime& runtime) { return runtime.instance<LevelManager>(); }

Level_Data* LevelManager::currentRecord() {
  const int index = GameManager::Instance(runtime()).currentMode == GameManager::kPuzzleMode ? 0 : Current - 1;
  // Level 3 reads element 2; level 0 gives -1 and so null. The result points into Levels and goes
  // stale when that vector is refilled.
  if (index < 0 || index >= static_cast<int>(Levels.size())) return nullptr;
  return &Levels[static_cast<size_t>(index)];
}

Transform* LevelManager::playerBody() const {
  GameObject* root = PlayerMain.get();
  if (!root) return nullptr;
  Transform* body = root->transform().getChild(0);
  // Falls back to the root when it has no child, whereas placePlayerAtSpawn then moves nothing.
  return body ? body : &root->transform();
}

// Needs Levels and Current filled first, since the spawn point comes from the current record.
void LevelManager::placePlayerAtSpawn() {
  Level_Data* record = currentRecord();
  if (!PlayerMain || !record || !record->SpawnPoint) return;
  Transform* body = PlayerMain->transform().getChild(0);
  if (!body) return;
  body->setPositionAndRotation(record->SpawnPoint->position(), record->SpawnPoint->rotation());
}

// Level start: the scene is built, before its first frame.
void LevelManager::awake() {
  log("LeveleManager_Awake_Event_Called");
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  rt.time().setTimeScale(1.0f);
  rt.time().setTargetFrameRate(60);

  game.FreeModeCount = 1;
  level::settings(rt).setInt(progress::kIsAutoFire, 0);
  // A loss left standing here would make the first OnLevelCheck fail the new level.
  game.GameStatus.clear();
  game.lossCause.clear();

  // Status 1 means GameManager already holds a choice of level. Otherwise the debug fields supply
  // mode, level, vehicle and character, and setting the status to 1 makes the next awake keep what
  // GameManager holds.
  if (game.SessionStatus == 1) {
    setActive(lightBtn, false);
  } else {
    game.SessionStatus = 1;
    game.CurrentLevel = debugLevel;
    game.CurrentBike = debugVehical;
    game.CurrentChracter = debugPlayer;
    game.currentMode = debugMode;
  }

  const int mode = game.currentMode;
  if (mode == GameManager::kFreeMode) {
    // The player root cannot become active while its parent is off.
    if (PlayerMain && PlayerMain->transform().parent()) {
      PlayerMain->transform().parent()->gameObject().setActive(true);
    }
    if (Canvas.size() > 2 && Canvas[2]) Canvas[2]->gameObject().setActive(true);
  }

  Levels.clear();
  // Modes count from 1, so mode 3 takes modes[2]. A mode beyond the array leaves Levels empty, and
  // currentRecord then returns null. The records are copied, so run-time changes to Levels do not
  // touch the designers' setup.
  if (mode >= 1 && mode <= static_cast<int>(modes.size())) {
    Levels = modes[static_cast<size_t>(mode - 1)].levelData;
  }
  if (auto* sound = sound::SoundManager::Instance(rt)) sound->GPBgSound();
  // Must be set before the start event and currentRecord below, which both use it.
  Current = game.CurrentLevel;

  if (mode == 1 || mode == 2) {
    CustomAnalytics::logDesignEvent(rt, level::levelEvent(mode, "Level_Started_", Current));
  } else if (mode == GameManager::kFreeMode) {
    CustomAnalytics::logDesignEvent(rt, "Free_Mode_Start");
  }

  Level_Data* record = currentRecord();
  setActive(Game_Elements.Timer, record && record->isTimeBased);
  HideOrActiveCanvas(false);

  if (mode == 1) {
    placePlayerAtSpawn();
    rt.destroy(blackScreen, kBlackScreenSeconds);
    activateLevel();
  } else if (mode == GameManager::kFreeMode) {
    // The player starts in the city, not where the player object was placed in the scene.
    placePlayerAtSpawn();
    rt.destroy(blackScreen, kBlackScreenSeconds);
    if (!Levels.empty()) setActive(Levels[0].LevelObject, true);
    ShowInstructionForFreeMode();
  } else if (mode == 2) {
    // The level's content, objectives and player placement wait until this routine finishes the
    // cut-scene.
    startRoutine(ModeTwoOpening(), "ModeTwoOpening");
  } else if (mode == GameManager::kPuzzleMode) {
    // The board is on screen from the start: the black screen only hides the scene's load.
    rt.destroy(blackScreen, kBlackScreenSeconds);
  }
  if (LevelNotext) LevelNotext->text = "LEVEL # " + std::to_string(game.CurrentLevel);
}

void LevelManager::start() {
  if (GameManager::Instance(runtime()).currentMode != 1) return;
  setActive(mode1Environment, true);
  setActive(mode2Environment, false);
}

void LevelManager::activateLevel() {
  // Everything goes off first, so contents left active in the scene cannot run beside the chosen
  // level.
  for (Level_Data& record : Levels) setActive(record.LevelObject, false);
  Level_Data* record = currentRecord();
  if (!record) {
    // The level would start empty, with no goal to reach: say which record is missing.
    logError("LevelManager: no level record for level " + std::to_string(Current) + " (the scene holds " +
             std::to_string(Levels.size()) + ")");
    return;
  }
  setActive(record->LevelObject, true);
  // OnLevelCheck takes 0 or fewer open objectives as done, so this count must be loaded before
  // anything calls it.
  Objectives = record->Objective;
  LevelTime = record->LevelTime;
}

// Plays the mode 2 cut-scene with the HUD hidden, then builds the level behind it: content first,
// then the player on the jeep, then the HUD and player switched on.
Routine LevelManager::ModeTwoOpening() {
  Runtime& rt = runtime();
  setActive(mode1Environment, false);
  setActive(mode2Environment, true);
  rt.destroy(blackScreen, kBlackScreenSeconds);
  HideOrActiveCanvas(true);
  setActive(cutSceneEnv2, true);
  setActive(BgVoiceOver, false);  // no radio chatter over the cut-scene; the scene brings it back
  // Seen once, the opening can be skipped: the skip button, and the timed offer on a replay.
  GameManager& game = GameManager::Instance(rt);
  inOpening_ = true;
  // Cleared before the skip controls appear, so an earlier reward cannot end this opening.
  openingSkipped_ = false;
  setActive(cutSceneSkip, true);
  if (game.openingsSeen > 0) setActive(skipOffer, true);

  // The loop checks each frame instead of waiting once, so a skip takes effect by the next frame.
  // Begun at 10.0 seconds, an unskipped opening ends at 18.3.
  const double end = rt.time().time() + kModeTwoOpeningSeconds;
  while (!openingSkipped_ && rt.time().time() < end) co_await nextFrame();

  inOpening_ = false;
  // Counts skipped openings too, so the timed offer appears from the second one on.
  game.openingsSeen += 1;
  setActive(cutSceneSkip, false);
  setActive(skipDialog, false);
  setActive(skipOffer, false);
  setActive(cutSceneEnv2, false);
  activateLevel();
  setActive(joyStickUi, false);
  setActive(runUi, false);
  placePlayerOnJeep();
  HideOrActiveCanvas(false);
  setActive(jeepRef, true);
  setActive(lastBulletEffectPlayer, false);
  setActive(PlayerMain, true);
  // Comes last, so the scene's calls find the level active and the player seated.
  openingEnded.invoke({}, &rt.log());
}

void LevelManager::placePlayerOnJeep() {
  if (!PlayerMain) return;
  if (Transform* body = PlayerMain->transform().getChild(0)) {
    if (cubeForPlayerPos) {
      body->setPositionAndRotation(cubeForPlayerPos->position(), cubeForPlayerPos->rotation());
    }
    if (auto* player = level::interfaceOn<OnFootPlayer>(body->gameObject())) {
      player->setCameraHighPosition(kJeepCameraHeight);
    }
  }
  // The root is attached, not the body: the body stays the root's first child, where playerBody
  // looks for it, and rides along with the jeep.
  if (jeep) PlayerMain->transform().setParent(&jeep->transform());
}

// ---- the level check and the level end

void LevelManager::OnLevelCheck() {
  GameManager& game = GameManager::Instance(runtime());
  if (isComplete && levelWon_) {
    // The win has begun: a late failure (killed under the victory banner, a trigger that
    // fires afterwards) does not turn it into a failed level.
    game.GameStatus.clear();
    return;
  }
  // Tested before the loss, but it does not decide the outcome: OnLevelStatus asks isLoose itself,
  // so a standing loss with 0 objectives left still fails the level.
  if (Objectives <= 0) {
    StopAllSounds();
    startRoutine(OnLevelStatus(), "OnLevelStatus");
  } else if (game.isLoose()) {
    runtime().service<audio::AudioListener>().setPaused(true);
    startRoutine(OnLevelStatus(), "OnLevelStatus");
  }
}

void LevelManager::LevelClear() {
  if (isComplete && !levelWon_) return;  // the level already failed
  // Must happen before the routine starts, because it derives levelWon_ from this status.
  GameManager::Instance(runtime()).GameStatus.clear();
  Objectives = 0;
  // Comes before the jingle: stopping the sounds leaves the effects source enabled, so it can
  // still play.
  StopAllSounds();
  if (SFX_Elements.FXAudioSource && SFX_Elements.LevelCompleteSFX) {
    SFX_Elements.FXAudioSource->playOneShot(SFX_Elements.LevelCompleteSFX);
  }
  startRoutine(OnLevelStatus(), "OnLevelStatus");
}

Routine LevelManager::OnLevelStatus() {
  // Tested before any wait, so a second start while an ending is under way pays no coins and logs
  // no event.
  if (isComplete) co_return;
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  isComplete = true;
  levelEnds += 1;
  // The outcome is fixed before the delay; a loss recorded during it no longer counts.
  levelWon_ = !game.isLoose();
  // Coins picked up are banked on a loss as well as a win.
  level::addToKey(rt, GameConstant::coins, coins);
  if (level::isActive(Game_Elements.Instruction_Canves)) HideInGameInstruction();

  co_await wait(kLevelEndDelay);

  cancelInvoke();
  setActive(BgVoiceOver, false);
  setActive(SFX_Elements.CoundDownSFX, false);
  const int mode = game.currentMode;
  if (!levelWon_) {
    // A lost puzzle goes to the reward panel instead of the failure panel and its sound.
    if (mode == GameManager::kPuzzleMode) {
      setActive(rewardedVideoPanel, true);
    } else {
      if (SFX_Elements.FXAudioSource && SFX_Elements.LevelFailedSFX) {
        SFX_Elements.FXAudioSource->playOneShot(SFX_Elements.LevelFailedSFX);
      }
      setActive(Game_Elements.LevelFailed, true);
      if (failCoins) failCoins->text = std::to_string(level::settings(rt).getInt(GameConstant::coins, 0));
    }
    if (mode == GameManager::kFreeMode) {
      CustomAnalytics::logDesignEvent(rt, "Free_Mode_Failed" + std::to_string(game.FreeModeCount));
    } else if (std::string event = level::levelEvent(mode, "Level_Failed_", Current); !event.empty()) {
      CustomAnalytics::logDesignEvent(rt, event);
    }
    co_return;
  }
  game.GameStatus.clear();
  // Progress is stored before the victory banner, so leaving during the banner does not lose it.
  UpdateLevel();
  startRoutine(waitForVicyoryDailouge(), "waitForVicyoryDailouge");
}

// Adds 500 coins for a win, replays included, then opens the next level if this was the furthest
// one. In mode 2 the key number is 1: with 4 stored, winning level 4 stores 5, while winning level
// 3 changes nothing.
void LevelManager::UpdateLevel() {
  Runtime& rt = runtime();
  const int mode = GameManager::Instance(rt).currentMode;
  level::addToKey(rt, GameConstant::coins, 500);
  const int k = mode - 1;
  const std::string key = GameConstant::key(GameConstant::unlockLevels, k);
  if (level::settings(rt).getInt(key, 1) != Current) return;  // a replay opens nothing
  const int last = mode == GameManager::kPuzzleMode ? GameManager::kPuzzleLevels : GameManager::kModeLevels;
  if (Current >= last) return;
  // The last argument matches the default read above: an absent key counts as 1, so winning level
  // 1 stores 2.
  level::addToKey(rt, key, 1, 1);
}

Routine LevelManager::waitForVicyoryDailouge() {
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  HideOrActiveCanvas(true);
  setActive(Victory, true);
  // Waited in real time, so a changed time scale does not stretch or freeze the banner.
  co_await waitRealtime(kVictorySeconds);

  setActive(Victory, false);
  HideOrActiveCanvas(false);
  const int mode = game.currentMode;
  if (mode == GameManager::kPuzzleMode) {
    startRoutine(ShowAds(0, 1.0f), "ShowAds");
    if (SFX_Elements.FXAudioSource && SFX_Elements.LevelCompleteSFX) {
      SFX_Elements.FXAudioSource->playOneShot(SFX_Elements.LevelCompleteSFX);
    }
    setActive(Game_Elements.LevelComplete, true);
  } else if (!unlockPopUpOpen()) {
    // With the unlock pop-up still up, closing it opens the reward panel: its countdown and
    // ad would otherwise run unseen under the pop-up.
    setActive(rewardedVideoPanel, true);
  }
  // Read after UpdateLevel, so the total includes both the picked-up coins and the 500 for
  // winning.
  if (winCoins) winCoins->text = std::to_string(level::settings(rt).getInt(GameConstant::coins, 0));
  if (std::string event = level::levelEvent(mode, "Level_Completed_", Current); !event.empty()) {
    CustomAnalytics::logDesignEvent(rt, event);
  }
}

bool LevelManager::unlockPopUpOpen() {
  const auto* unlock = runtime().findObjectOfType<GamePlayItemUnlocked>();
  return unlock && unlock->NewItemUnlockedObject && unlock->NewItemUnlockedObject->activeInHierarchy();
}

// ---- services to the other components

void LevelManager::StopAllSounds() {
  // Sources are disabled, not just stopped, so each must be enabled again before it can sound, as
  // playSource does.
  for (audio::AudioSource* source : runtime().findObjectsOfType<audio::AudioSource>()) {
    source->setEnabled(false);
  }
  if (SFX_Elements.FXAudioSource) SFX_Elements.FXAudioSource->setEnabled(true);
}

void LevelManager::HideOrActiveCanvas(bool hide) {
  for (const Ref<ui::CanvasGroup>& group : Canvas) {
    if (!group) continue;
    // Transparency alone would leave unseen buttons catching touches, so input is switched
    // together with it.
    group->setAlpha(hide ? 0.0f : 1.0f);
    group->blocksRaycasts = !hide;
    group->interactable = !hide;
  }
}

// Puts the next marker template under Parent and hides Parent's own mesh. The templates are used
// in turn: with 3 of them the order is 0, 1, 2, 0. An unset template creates nothing but still
// uses up its turn.
void LevelManager::setCheckPoint(Transform* Parent) {
  if (CheckPoints.empty() || !Parent) return;
  // The counter is a public field, so a value outside the array restarts at 0 instead of reading
  // past the end.
  if (checkPointNo < 0 || checkPointNo >= static_cast<int>(CheckPoints.size())) checkPointNo = 0;
  if (const Ref<GameObject>& marker = CheckPoints[static_cast<size_t>(checkPointNo)]) {
    runtime().instantiate(*marker, Parent);
  }
  if (auto* renderer = Parent->gameObject().getComponent<render::MeshRenderer>()) {
    renderer->setEnabled(false);
  }
  checkPointNo = (checkPointNo + 1) % static_cast<int>(CheckPoints.size());
}

void LevelManager::SwitchToLastBulletEffect(Vector3 Enemy, animation::Animator* anim) {
  const Transform* body = playerBody();
  // Without a player body the distance is unknown and counts as not close.
  const bool close = body && Vector3::distance(body->position(), Enemy) < kBulletCameraMinDistance;
  LastBulletShot* rig = LastBullet ? level::interfaceOn<LastBulletShot>(*LastBullet) : nullptr;
  if (close || !rig) {
    // Without a bullet-camera rig the last kill still wins the level.
    LevelClear();
    return;
  }
  if (auto* crosshair = level::findInterface<Crosshair>(runtime())) {
    if (ui::Image* image = crosshair->crossHireImage()) image->setEnabled(false);
  }
  // The player's controls, cameras and weapons go off before the bullet camera's object comes on,
  // so the two views do not overlap.
  setActive(FpsCotrols, false);
  setActive(PlayerMain, false);
  setActive(FPS_Camera, false);
  setActive(FPS_Weapons, false);
  setActive(FpsZoomCanvas, false);
  setActive(LastBullet, true);
  // Called after its object is switched on. This path does not call LevelClear itself.
  rig->ShootBullet(PlayerMain.get(), Enemy, anim, false);
}

void LevelManager::FreeModeLevelStart() {
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  isInMission = true;
  if (auto* calls = FreeModeCallSystem::Instance(rt)) setActive(calls->CallUI, false);
  // Logged before the count goes up, so the first mission started in the scene reports 1.
  CustomAnalytics::logDesignEvent(rt, "Free_Mode_MissionStart" + std::to_string(game.FreeModeCount));
  game.FreeModeCount += 1;
  setActive(FreeMode, false);
  // The copy is switched on explicitly, since the template may be kept inactive.
  if (levelForInstantiate) rt.instantiate(*levelForInstantiate).setActive(true);
}

}  // namespace bv
