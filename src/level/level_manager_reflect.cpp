// The controller's designer fields, shared references and operations by name.

#include "level/level_manager.h"
#include "platform/core/reflect.h"

namespace bv {

// An entry pairs a text name with a member pointer. The compiler checks the pointer but not the
// text, so renaming a member leaves its name here unchanged; anything that looks up "discription"
// needs exactly this spelling.
void Instructions::reflect(TypeBuilder<Instructions>& t) {
  t.field("name", &Instructions::name).field("discription", &Instructions::discription);
}

// LevelTime here is the level's budget, while the manager's own LevelTime is what counts down.
// GameTimer divides the two: 30 left of a budget of 60 fills half the bar, and a budget of 0
// leaves it full.
void Level_Data::reflect(TypeBuilder<Level_Data>& t) {
  t.field("LevelObject", &Level_Data::LevelObject)
      .field("SpawnPoint", &Level_Data::SpawnPoint)
      .field("CutScene", &Level_Data::CutScene)
      .field("CutSceneTime", &Level_Data::CutSceneTime)
      .field("Objective", &Level_Data::Objective)
      .field("isTimeBased", &Level_Data::isTimeBased)
      .field("LevelTime", &Level_Data::LevelTime)
      .field("Instruction", &Level_Data::Instruction);
}

// Level records are reached in two steps: the manager registers modes, and a mode registers its
// levelData.
void Mode::reflect(TypeBuilder<Mode>& t) { t.field("levelData", &Mode::levelData); }

// Two HUD parts are found through the object hierarchy and not through a field: the time digits
// are a child of Timer named "Seconds", and the title bar is the parent of Instruction_Name_Text.
// Moving or renaming those objects breaks the link without any change here.
void Game_Dialogues::reflect(TypeBuilder<Game_Dialogues>& t) {
  // The timer, its bar and the two instruction texts are tested before use, so a HUD may leave
  // them unset.
  t.field("LevelComplete", &Game_Dialogues::LevelComplete)
      .field("FinalComplete", &Game_Dialogues::FinalComplete)
      .field("LevelFailed", &Game_Dialogues::LevelFailed)
      .field("GameExit", &Game_Dialogues::GameExit)
      .field("FreeModeMissionCompletePopUp", &Game_Dialogues::FreeModeMissionCompletePopUp)
      .field("Instruction_Canves", &Game_Dialogues::Instruction_Canves)
      .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
      .field("Timer", &Game_Dialogues::Timer)
      .field("Timer_Bar", &Game_Dialogues::Timer_Bar)
      .field("Instruction_Text", &Game_Dialogues::Instruction_Text)
      .field("Instruction_Name_Text", &Game_Dialogues::Instruction_Name_Text)
      .field("skipBtn", &Game_Dialogues::skipBtn)
      .field("healthBar", &Game_Dialogues::healthBar);
}

// GameTimer switches CoundDownSFX on while the time left is above 0 and at most 15 seconds. With
// 2-second steps, 16 left is silent and the next tick, at 14, starts it. It goes off when the
// timer is stopped or the level is lost on time.
void SFX_Objects::reflect(TypeBuilder<SFX_Objects>& t) {
  t.field("FXAudioSource", &SFX_Objects::FXAudioSource)
      .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
      .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
      .field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
}

namespace {

// Registers the fields that are set up from outside. Running state such as Objectives, LevelTime,
// currentIns and isNextBtnPressed is registered in none of the three groups, so it cannot be
// reached by name.
void reflectSettings(TypeBuilder<LevelManager>& t) {
  using L = LevelManager;
  // The order of badgeSprite matters beyond the display: ShowBadgeOnEnemyKill saves its counts by
  // sprite index, so reordering the sprites attaches old counts to different pictures. The size of
  // Badge limits how many badges can be visible together. Some names differ only in letter case or
  // a final letter, such as BgVoiceovers and BgVoiceOver, and stand for separate fields.
  t.field("modes", &L::modes)
      .field("Game_Elements", &L::Game_Elements)
      .field("SFX_Elements", &L::SFX_Elements)
      .field("Canvas", &L::Canvas)
      .field("blackScreen", &L::blackScreen)
      .field("Victory", &L::Victory)
      .field("rewardedVideoPanel", &L::rewardedVideoPanel)
      .field("LevelNotext", &L::LevelNotext)
      .field("pauseCoins", &L::pauseCoins)
      .field("failCoins", &L::failCoins)
      .field("winCoins", &L::winCoins)
      .field("lightBtn", &L::lightBtn)
      .field("PlayerMain", &L::PlayerMain)
      .field("mode1Environment", &L::mode1Environment)
      .field("mode2Environment", &L::mode2Environment)
      .field("cubeForPlayerPos", &L::cubeForPlayerPos)
      .field("jeep", &L::jeep)
      .field("jeepRef", &L::jeepRef)
      .field("cutSceneEnv2", &L::cutSceneEnv2)
      .field("cutSceneSkip", &L::cutSceneSkip)
      .field("openingEnded", &L::openingEnded)
      .field("skipDialog", &L::skipDialog)
      .field("skipOffer", &L::skipOffer)
      .field("joyStickUi", &L::joyStickUi)
      .field("runUi", &L::runUi)
      .field("lastBulletEffectPlayer", &L::lastBulletEffectPlayer)
      .field("LastBullet", &L::LastBullet)
      .field("FPS_Camera", &L::FPS_Camera)
      .field("FPS_Weapons", &L::FPS_Weapons)
      .field("FpsZoomCanvas", &L::FpsZoomCanvas)
      .field("FpsCotrols", &L::FpsCotrols)
      .field("CheckPoints", &L::CheckPoints)
      .field("FreeMode", &L::FreeMode)
      .field("continuebtn1", &L::continuebtn1)
      .field("continuebtn2", &L::continuebtn2)
      .field("daySkyBox", &L::daySkyBox)
      .field("nightSkyBox", &L::nightSkyBox)
      .field("dayDirectionalLight", &L::dayDirectionalLight)
      .field("nightDirectionalLight", &L::nightDirectionalLight)
      .field("debugMode", &L::debugMode)
      .field("debugLevel", &L::debugLevel)
      .field("debugVehical", &L::debugVehical)
      .field("debugPlayer", &L::debugPlayer)
      .field("BgVoiceovers", &L::BgVoiceovers)
      .field("BgVoiceOver", &L::BgVoiceOver)
      .field("enemyKilledVoiceOver", &L::enemyKilledVoiceOver)
      .field("enemyKilledVoiceOverClips", &L::enemyKilledVoiceOverClips)
      .field("_enemyDeathVoiceOver", &L::_enemyDeathVoiceOver)
      .field("headShot", &L::headShot)
      .field("bodyShot", &L::bodyShot)
      .field("Badge", &L::Badge)
      .field("badgeSprite", &L::badgeSprite)
      .field("MovingScoreHeadShot", &L::MovingScoreHeadShot)
      .field("MovingScoreBodyShot", &L::MovingScoreBodyShot);
}

// These references are shared with other components. LevelsScript, for example, takes CutSceneCam
// from the manager, hangs it on its own mount for the introduction and detaches it again in OnBus.
void reflectSharedReferences(TypeBuilder<LevelManager>& t) {
  using L = LevelManager;
  // The lastbullet entry is a different field from LastBullet in reflectSettings, so names must be
  // matched with their letter case.
  t.field("IsEqipedMode", &L::IsEqipedMode)
      .field("convertToFPSbtn", &L::convertToFPSbtn)
      .field("convertToVehicalbtn", &L::convertToVehicalbtn)
      .field("carControlls", &L::carControlls)
      .field("currentItsCar", &L::currentItsCar)
      .field("CutSceneCam", &L::CutSceneCam)
      .field("heleCutScene", &L::heleCutScene)
      .field("t1", &L::t1)
      .field("Emoji", &L::Emoji)
      .field("bustured", &L::bustured)
      .field("CarPoints", &L::CarPoints)
      .field("TrigerAudio", &L::TrigerAudio)
      .field("EnemyHealthCanves", &L::EnemyHealthCanves)
      .field("enemyDeathCam", &L::enemyDeathCam)
      .field("bulletCam", &L::bulletCam)
      .field("PlayerDethCamPos", &L::PlayerDethCamPos)
      .field("_scopeProjector", &L::_scopeProjector)
      .field("lastbullet", &L::lastbullet);
}

// Operations that can be called by name. ShowInGameInstruction, ShowAds and the two floating-score
// methods are not in the table and can be reached only from C++ code.
void reflectOperations(TypeBuilder<LevelManager>& t) {
  using L = LevelManager;
  // The signatures differ: AutoFire and HideOrActiveCanvas take a bool, AdWait takes a scene
  // number, and AdWait and PLayBgVoiceOver are routines. NextLevel moves on at once and
  // NextLevelClicked after ten real seconds; if both are triggered, isNextBtnPressed lets the
  // first one through and drops the other. HeadShot and BodyShot are methods, while headShot and
  // bodyShot are the audio fields they play.
  t.method("OnLevelCheck", &L::OnLevelCheck)
      .method("LevelClear", &L::LevelClear)
      .method("HideOrActiveCanvas", &L::HideOrActiveCanvas)
      .method("StopAllSounds", &L::StopAllSounds)
      .method("FreeModeLevelStart", &L::FreeModeLevelStart)
      .method("PauseGame", &L::PauseGame)
      .method("ResumeGame", &L::ResumeGame)
      .method("RetryLevel", &L::RetryLevel)
      .method("NextLevel", &L::NextLevel)
      .method("NextLevelClicked", &L::NextLevelClicked)
      .method("MainMenu", &L::MainMenu)
      .method("AutoFire", &L::AutoFire)
      .method("GameTimer", &L::GameTimer)
      .method("CheckISNIghtModeLevel", &L::CheckISNIghtModeLevel)
      .method("OnLevelStatus", &L::OnLevelStatus)
      .method("UpdateLevel", &L::UpdateLevel)
      .method("waitForVicyoryDailouge", &L::waitForVicyoryDailouge)
      .method("AdWait", &L::AdWait)
      .method("PLayBgVoiceOver", &L::PLayBgVoiceOver)
      .method("ShowNextInstruction", &L::ShowNextInstruction)
      .method("HideInGameInstruction", &L::HideInGameInstruction)
      .method("HideInGameInstruction2", &L::HideInGameInstruction2)
      .method("ShowInstructionForFreeMode", &L::ShowInstructionForFreeMode)
      .method("AfterCutScene", &L::AfterCutScene)
      .method("NewSkip", &L::NewSkip)
      .method("SkipCancel", &L::SkipCancel)
      .method("SkipCutsceneOnVideo", &L::SkipCutsceneOnVideo)
      .method("RewardedVideoComplete", &L::RewardedVideoComplete)
      .method("RewardedInterstatialComplete", &L::RewardedInterstatialComplete)
      .method("RewardedVideoSkip", &L::RewardedVideoSkip)
      .method("RewardedInterstatiaSkip", &L::RewardedInterstatiaSkip)
      .method("PlayEnemyKilledVoiceOver", &L::PlayEnemyKilledVoiceOver)
      .method("EnemyDeathVoiceOver", &L::EnemyDeathVoiceOver)
      .method("HeadShot", &L::HeadShot)
      .method("BodyShot", &L::BodyShot)
      .method("ShowBadgeOnEnemyKill", &L::ShowBadgeOnEnemyKill);
}

}  // namespace

// The three groups write into the same builder, so the split is for reading only. A new member
// goes into one group, under a name that none of them uses yet.
void LevelManager::reflect(TypeBuilder<LevelManager>& t) {
  reflectSettings(t);
  reflectSharedReferences(t);
  reflectOperations(t);
}

}  // namespace bv
