#pragma once
// The one controller of the gameplay scene: starts the level the menus chose, keeps the open
// objectives and the optional timer, decides success or failure, records the outcome, runs the
// level-end, victory and leaving sequences with their ads and analytics, and serves the HUD
// buttons. Other components reach it through `LevelManager::Instance(runtime)` and read its
// scene references; they fail a level by setting `GameManager::GameStatus` to "Loose" and
// calling `OnLevelCheck()`, and win it by bringing `Objectives` to 0 and calling
// `OnLevelCheck()`, or by `LevelClear()`.

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "level/instructions.h"
#include "services/rewarded_video_listenrer.h"

namespace bv {

// One level as the designers set it up.
struct Level_Data {
  BV_RECORD(Level_Data)
  Ref<GameObject> LevelObject;  // the level's content, with its mission script
  Ref<Transform> SpawnPoint;    // where the player starts in mode 1
  Ref<GameObject> CutScene;     // not used by the controller
  float CutSceneTime = 0.0f;    // not used by the controller
  int Objective = 0;            // objectives of the level
  bool isTimeBased = false;     // the level has a time limit
  float LevelTime = 0.0f;       // the time budget of a time-based level
  std::string Instruction;      // not used by the controller
  static void reflect(TypeBuilder<Level_Data>& t);
};

// The levels of one play mode, index = level number - 1.
struct Mode {
  BV_RECORD(Mode)
  std::vector<Level_Data> levelData;
  static void reflect(TypeBuilder<Mode>& t);
};

// The controller's panels and HUD pieces.
struct Game_Dialogues {
  BV_RECORD(Game_Dialogues)
  Ref<GameObject> LevelComplete;
  Ref<GameObject> FinalComplete;  // not used
  Ref<GameObject> LevelFailed;
  Ref<GameObject> GameExit;  // not used
  Ref<GameObject> FreeModeMissionCompletePopUp;
  Ref<GameObject> Instruction_Canves;
  Ref<GameObject> LoadingScreen;
  Ref<GameObject> Timer;
  Ref<ui::Image> Timer_Bar;
  Ref<ui::Text> Instruction_Text;
  Ref<ui::Text> Instruction_Name_Text;
  Ref<GameObject> skipBtn;
  Ref<ui::Image> healthBar;  // the player's health bar
  static void reflect(TypeBuilder<Game_Dialogues>& t);
};

// The controller's level-end sounds.
struct SFX_Objects {
  BV_RECORD(SFX_Objects)
  Ref<audio::AudioSource> FXAudioSource;  // the one source left enabled when all sounds stop
  AssetRef<audio::AudioClip> LevelCompleteSFX;
  AssetRef<audio::AudioClip> LevelFailedSFX;
  Ref<GameObject> CoundDownSFX;  // plays the countdown sound while switched on
  static void reflect(TypeBuilder<SFX_Objects>& t);
};

class LevelManager : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(LevelManager, Behaviour)
 public:
  // The scene's controller, looked up on first use and kept; null when the scene has none.
  static LevelManager* Instance(Runtime& runtime);

  // ---- designer settings
  std::vector<Mode> modes;  // index = play mode - 1
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  std::vector<Ref<ui::CanvasGroup>> Canvas;  // the HUD; element 2 switched on in free mode
  Ref<GameObject> blackScreen;
  Ref<GameObject> Victory;
  Ref<GameObject> rewardedVideoPanel;
  Ref<ui::Text> LevelNotext;
  Ref<ui::Text> pauseCoins;
  Ref<ui::Text> failCoins;
  Ref<ui::Text> winCoins;
  Ref<GameObject> lightBtn;
  Ref<GameObject> PlayerMain;  // the player's root; its first child is the body placed at start
  Ref<GameObject> mode1Environment;
  Ref<GameObject> mode2Environment;
  Ref<Transform> cubeForPlayerPos;
  Ref<GameObject> jeep;
  Ref<GameObject> jeepRef;
  Ref<GameObject> cutSceneEnv2;
  // The opening cut-scene's skip: its button (shown while the opening plays), the dialog the
  // button opens (watch a rewarded video to skip, or cancel), and the timed skip offer shown
  // when the opening has been seen before in this run. A reward ends the opening at once.
  Ref<GameObject> cutSceneSkip;
  Ref<GameObject> skipDialog;
  Ref<GameObject> skipOffer;
  // The scene's calls when the opening cut-scene ends, played out or skipped (the end of the
  // cut-scene, the background voice-over's return).
  Event openingEnded;
  Ref<GameObject> joyStickUi;
  Ref<GameObject> runUi;
  Ref<GameObject> lastBulletEffectPlayer;
  Ref<GameObject> LastBullet;  // the bullet-camera object
  Ref<GameObject> FPS_Camera;
  Ref<GameObject> FPS_Weapons;
  Ref<GameObject> FpsZoomCanvas;
  Ref<GameObject> FpsCotrols;
  std::vector<Ref<GameObject>> CheckPoints;  // checkpoint marker templates
  Ref<GameObject> FreeMode;  // the free-mode mission markers of the city
  Ref<GameObject> continuebtn1;
  Ref<GameObject> continuebtn2;
  AssetRef<render::Material> daySkyBox;
  AssetRef<render::Material> nightSkyBox;
  Ref<GameObject> dayDirectionalLight;
  Ref<GameObject> nightDirectionalLight;
  int debugMode = 1;
  int debugLevel = 1;
  int debugVehical = 1;
  int debugPlayer = 1;

  // ---- presentation: voice-overs, badges, floating scores
  Ref<GameObject> BgVoiceovers;
  Ref<GameObject> BgVoiceOver;
  Ref<audio::AudioSource> enemyKilledVoiceOver;
  std::vector<AssetRef<audio::AudioClip>> enemyKilledVoiceOverClips;
  Ref<audio::AudioSource> _enemyDeathVoiceOver;
  Ref<audio::AudioSource> headShot;
  Ref<audio::AudioSource> bodyShot;
  std::vector<Ref<GameObject>> Badge;  // badge objects, each with an image
  std::vector<AssetRef<ui::Sprite>> badgeSprite;
  Ref<GameObject> MovingScoreHeadShot;
  Ref<GameObject> MovingScoreBodyShot;

  // ---- shared references other components read or set (no behaviour of their own here)
  bool IsEqipedMode = true;  // the player is on foot
  Ref<GameObject> convertToFPSbtn;
  Ref<GameObject> convertToVehicalbtn;
  Ref<GameObject> carControlls;
  Ref<GameObject> currentItsCar;
  Ref<GameObject> CutSceneCam;
  Ref<GameObject> heleCutScene;
  Ref<GameObject> t1;
  Ref<GameObject> Emoji;
  Ref<GameObject> bustured;  // banner shown when a chase is won
  std::vector<Ref<Transform>> CarPoints;
  Ref<audio::AudioSource> TrigerAudio;  // sound of pick-ups and checkpoints
  Ref<GameObject> EnemyHealthCanves;    // template of the floating enemy health bar
  Ref<GameObject> enemyDeathCam;        // the creature death camera
  Ref<GameObject> bulletCam;
  Ref<Transform> PlayerDethCamPos;
  Ref<GameObject> _scopeProjector;
  bool lastbullet = false;  // set when the last enemy is hit

  // ---- run-time state
  std::vector<Level_Data> Levels;  // the current mode's levelData
  int Current = 1;
  int Objectives = 0;
  float LevelTime = 0.0f;
  int coins = 0;  // coins picked up during this level
  bool isComplete = false;
  bool isNextBtnPressed = false;
  int checkPointNo = 0;
  Ref<GameObject> levelForInstantiate;  // free-mode mission content to create next
  bool isInMission = false;
  int i = 0;  // 1 once the free-mode introduction was shown
  std::vector<Instructions> ins;  // the instruction pages being shown
  int currentIns = -1;            // index of the page shown; -1 when none
  int levelEnds = 0;              // level-end sequences begun in this scene (a revive allows another)

  // ---- operations other components call
  void OnLevelCheck();
  void LevelClear();
  void SwitchToLastBulletEffect(Vector3 Enemy, animation::Animator* anim);
  void HideOrActiveCanvas(bool hide);
  void StopAllSounds();
  void setCheckPoint(Transform* Parent);
  void FreeModeLevelStart();

  // ---- buttons and scene-invoked operations
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void NextLevelClicked();
  void MainMenu();
  void AutoFire(bool fire);
  void GameTimer();
  void showTimeLeft();
  void CheckISNIghtModeLevel();

  // ---- the level's sequences (timed; started by the controller or by name from the scene)
  Routine OnLevelStatus();
  void UpdateLevel();
  Routine waitForVicyoryDailouge();
  Routine ShowAds(int sequence, float wait);
  Routine AdWait(int no);
  Routine ModeTwoOpening();
  Routine PLayBgVoiceOver();

  // ---- presentation
  void ShowInGameInstruction(const std::vector<Instructions>& pages);
  void ShowNextInstruction();
  void HideInGameInstruction();
  void HideInGameInstruction2();
  void ShowInstructionForFreeMode();
  void AfterCutScene();
  void NewSkip();
  void SkipCancel();
  void SkipCutsceneOnVideo();
  void PlayEnemyKilledVoiceOver();
  void EnemyDeathVoiceOver();
  void HeadShot();
  void BodyShot();
  void ShowBadgeOnEnemyKill();
  void OnEnemyDeathHeadShot(bool isRobot, int score, Vector3 pos);
  void OnEnemyDeathBodyShot(bool isRobot, int score, Vector3 pos);

  // The reward protocol of the cut-scene skip: a reward resumes the game.
  void RewardedVideoComplete() override;
  void RewardedInterstatialComplete() override;
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  // The level record in play: element Current - 1, or element 0 in mode 8 (one record for
  // all puzzle levels); null when the designers' array has no such record.
  [[nodiscard]] Level_Data* currentRecord();
  // Seats the player's body at the level's spawn point (mode 1 start).
  void placePlayerAtSpawn();
  // Seats the player on the jeep, as mode 2 starts play after its opening.
  void placePlayerOnJeep();
  // Stops the level's clock for good (a puzzle solved: its reveal cannot run out of time).
  void stopLevelTimer() { timerStopped_ = true; }
  // The walking body: the first child of `PlayerMain` (the root stays where the level put
  // it). Enemies aim at it and measure to it; null without a player.
  [[nodiscard]] Transform* playerBody() const;

  void awake() override;
  void start() override;

  static void reflect(TypeBuilder<LevelManager>& t);

 private:
  // Switches on the level's content and takes its objectives and time budget.
  void activateLevel();
  // The item-unlock pop-up of a won level is up (its buttons open the reward panel).
  bool unlockPopUpOpen();
  Routine NextLevelClickedAfterDelay();

  bool timerStopped_ = false;
  bool inOpening_ = false;       // the mode-2 opening cut-scene is playing
  bool openingSkipped_ = false;  // a reward for skipping it came
  bool levelWon_ = false;  // the level-end sequence under way is a win
};

}  // namespace bv
