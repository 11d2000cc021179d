/*
 * Runs the menu's mode and level choice, up to the gun screen or the start of a puzzle level. The
 * mode lives in GameManager.currentMode, and LevelStatus has to run again after it changes,
 * because the button list, the stored unlock count and the progress bar depend on it. A level
 * press only records selectedLevel; PlayLevel copies it to GameManager and moves on. The puzzle
 * buttons are known here only after OnPuzzelModeInititilize has collected them.
 */
#include "menus/levels_handler.h"

#include <algorithm>
#include <array>

#include "audio/sound_manager.h"
#include "menus/all_selection_handler.h"
#include "menus/menu_common.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/saturating.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/image.h"
#include "services/ads_utility.h"
#include "services/custom_analytics.h"
#include "services/game_services.h"

namespace bv::menus {

namespace {

constexpr int kMenuScene = 1;
constexpr int kGameplayScene = 2;

void setScale(const Ref<ui::Button>& button, float scale) {
  if (button) button->transform().setLocalScale({scale, scale, scale});
}

void setSprite(const Ref<ui::Button>& button, const AssetRef<ui::Sprite>& sprite) {
  if (!button) return;
  if (auto* image = button->gameObject().getComponent<ui::Image>()) image->sprite = sprite;
}

void setChildActive(const Ref<ui::Button>& button, int index, bool active) {
  if (!button) return;
  if (Transform* child = button->transform().getChild(index)) child->gameObject().setActive(active);
}

// A level button's lock mark, when the scene gives it one ("Lock" child): shown while closed.
void showLockMark(const Ref<ui::Button>& button, bool locked) {
  if (!button) return;
  if (Transform* lock = button->transform().find("Lock")) lock->gameObject().setActive(locked);
}

}  // namespace

int LevelsHandler::mode() const { return gameManagerOf(runtime()).currentMode; }

// Each awake goes back to mode 1, whichever mode was set before.
void LevelsHandler::awake() { gameManagerOf(runtime()).currentMode = 1; }

void LevelsHandler::onEnable() {
  Runtime& rt = runtime();
  if (auto* sound = sound::SoundManager::Instance(rt)) sound->SSBgSound();
  AdsUtility::hideBigBanner(rt);
  // Time scale and audio pause belong to the whole runtime, so a pause made elsewhere would still
  // hold here without these two calls.
  rt.time().setTimeScale(1.0f);
  rt.service<audio::AudioListener>().setPaused(false);
  loading_ = false;
  // The delayed press comes after the rest of this method, so LevelStatus below still works with
  // the mode set before it.
  invoke("PressMode1Btn", 0.1f);
  // Level 1 is chosen only for a moment: LevelStatus then moves the choice to the highest unlocked
  // level.
  OnLevelBtnClicked(1);
  LevelStatus();
}

void LevelsHandler::update() {
  Runtime& rt = runtime();
  // Once per press: a held key would reload the menus every frame.
  if (rt.service<GameServices>().device().platformName() == "Android" &&
      rt.service<input::Input>().getKeyDown(input::Key::Escape)) {
    rt.loadScene(kMenuScene);
  }
}

// Goes through the button itself instead of calling ModeSelection, so that whatever is bound to
// the button runs as it does for a player's tap.
void LevelsHandler::PressMode1Btn() {
  if (mode1Btn) mode1Btn->press();
}

void LevelsHandler::ModeSelection(int mode) {
  // Modes count from 1 and the hover list from 0, so mode 4 asks for entry 3. The saturating step
  // keeps the lowest int from overflowing.
  showOnly(modeHovers, saturatingAdd(mode, -1));
  playClick(runtime());
  gameManagerOf(runtime()).currentMode = mode;
}

void LevelsHandler::ModeSelectionNextBtnClicked() {
  Runtime& rt = runtime();
  GameManager& game = gameManagerOf(rt);
  CustomAnalytics::logDesignEvent(rt, "Mode_" + std::to_string(game.currentMode) + "Selected");
  playClick(rt);
  if (game.currentMode == 1 || game.currentMode == 2) {
    setActive(chapterSelection, false);
    setActive(levelSelection, true);
    // The mode may have changed since the last refresh, so locks, choice and bar are worked out
    // again for the panel now opened.
    LevelStatus();
  } else if (game.currentMode == 4) {
    // Mode 4 skips the level panel: its level is fixed at 1 and the gun screen comes next. Modes
    // other than 1, 2 and 4 stop after the event and the click sound.
    game.CurrentLevel = 1;
    game.SessionStatus = 1;
    if (AllSelectionHandler* screens = AllSelectionHandler::Instance(rt)) {
      screens->HandelSelection(screens->levelsSelection, screens->gunSelection);
    }
  }
}

// Steps of five levels with an open end: level 7 gives 0.33, and level 16 or higher gives 0.99.
float LevelsHandler::levelBarValue(int p) {
  if (p <= 5) return 0.0f;
  if (p <= 10) return 0.33f;
  if (p <= 15) return 0.66f;
  return 0.99f;
}

// The value falls as the level rises: levels up to 18 give 1, level 36 gives 0.814, and a level
// past 197 gives 0.
float LevelsHandler::puzzleBarValue(int p) {
  static constexpr std::array<std::pair<int, float>, 11> kSteps = {{{18, 1.0f}, {35, 0.911f}, {53, 0.814f},
      {71, 0.717f}, {89, 0.621f}, {107, 0.529f}, {125, 0.427f}, {143, 0.334f}, {161, 0.237f},
      {179, 0.145f}, {197, 0.052f}}};
  // The first limit that p does not pass decides, so the table has to stay sorted by level.
  for (const auto& [upTo, value] : kSteps) {
    if (p <= upTo) return value;
  }
  return 0.0f;
}

void LevelsHandler::LevelStatus() {
  const int m = mode();
  const bool puzzle = m == kPuzzleMode;
  const auto& buttons = puzzle ? LevelButtonsPuzzleMode : LevelButtons;
  // The key is numbered by the mode less one. A missing key reads as 1, which leaves the first
  // level open.
  const int stored = settingsOf(runtime()).getInt(keyOf("UnlockLevels", saturatingAdd(m, -1)), 1);
  // A migrated or edited key may hold 0, a negative number or more than the levels.
  const int p = std::clamp(stored, 1, std::max(1, static_cast<int>(buttons.size())));
  // With 20 buttons a stored 35 has become 20 and a stored 0 has become 1; with no buttons the
  // upper limit is still 1, which keeps the clamp's bounds in order. Index i stands for level i +
  // 1, so p = 3 opens indexes 0 to 2.
  for (size_t i = 0; i < buttons.size(); ++i) {
    const bool open = !Locked || static_cast<int>(i) < p;
    if (buttons[i]) buttons[i]->interactable = open;
    // The two marks work in opposite ways: child 0 of a puzzle button shows while the level is
    // open, the Lock child of the others while it is closed.
    if (puzzle) setChildActive(buttons[i], 0, open);
    else showLockMark(buttons[i], !open);
  }
  // Preselects the highest unlocked level. This follows p even when Locked is off and every button
  // is open.
  OnLevelBtnClickedStart(p);
  if (puzzle) {
    if (PuzzleLevelBar) PuzzleLevelBar->setValue(puzzleBarValue(p));
  } else if (levelBar) {
    levelBar->setValue(levelBarValue(p));
  }
}

// Marks levelNo as chosen and records it. The puzzle mode resets all buttons before enlarging the
// new choice, so the previous one shrinks back; the other modes switch a separate mark per level.
// A number outside the list marks nothing but is still recorded. Locks are not checked here: a
// closed level is held back only by its button's interactable flag.
void LevelsHandler::OnLevelBtnClicked(int levelNo) {
  playClick(runtime());
  if (mode() == kPuzzleMode) {
    for (const Ref<ui::Button>& button : LevelButtonsPuzzleMode) {
      setScale(button, 1.0f);
      setSprite(button, lvlNormlSprite);
    }
    if (levelNo >= 1 && levelNo <= static_cast<int>(LevelButtonsPuzzleMode.size())) {
      const Ref<ui::Button>& chosen = LevelButtonsPuzzleMode[static_cast<size_t>(levelNo - 1)];
      setScale(chosen, 1.25f);
      setSprite(chosen, lvlSelectedSprite);
    }
  } else {
    for (size_t i = 0; i < LevelButtonsSelected.size(); ++i) {
      if (!LevelButtonsSelected[i]) continue;
      const bool chosen = static_cast<int>(i) == levelNo - 1;
      if (auto* animator = LevelButtonsSelected[i]->getComponent<animation::Animator>()) {
        animator->setEnabled(chosen);
      }
      // The mark itself is shown only on the chosen level, so the choice is seen without
      // the animation running.
      LevelButtonsSelected[i]->setActive(chosen);
    }
  }
  selectedLevel = levelNo;
}

void LevelsHandler::OnLevelBtnClickedStart(int levelNo) { OnLevelBtnClicked(levelNo); }

// Level and session status are written before the branch, since StartPuzzleLevel reads the level
// from GameManager and not from selectedLevel.
void LevelsHandler::PlayLevel() {
  Runtime& rt = runtime();
  GameManager& game = gameManagerOf(rt);
  game.CurrentLevel = selectedLevel;
  game.SessionStatus = 1;
  playClick(rt);
  if (game.currentMode == kPuzzleMode) {
    // The flag stays set until the next onEnable, so repeated presses during the delay start only
    // one load.
    if (loading_) return;
    loading_ = true;
    setActive(Loading, true);
    startRoutine(StartPuzzleLevel(), "LevelsHandler.StartPuzzleLevel");
  } else if (AllSelectionHandler* screens = AllSelectionHandler::Instance(rt)) {
    screens->HandelSelection(screens->levelsSelection, screens->gunSelection);
  }
}

// Waits in real time, then requests the ad and the banner before loading. Neither request is
// awaited, so the load begins in the same step whether or not an ad appears.
Routine LevelsHandler::StartPuzzleLevel() {
  co_await waitRealtime(kPuzzleLoadDelay);
  Runtime& rt = runtime();
  AdsUtility::showAd(rt, false);
  AdsUtility::showBigBanner(rt, BigBannerPosition::Left, false);
  rt.log().info("Menus: starting mode 8 level " + std::to_string(gameManagerOf(rt).CurrentLevel));
  async = rt.loadSceneAsync(kGameplayScene);
}

void LevelsHandler::BackFromLS() {
  playClick(runtime());
  invoke("PressMode1Btn", 1.0f);
}

void LevelsHandler::BackBtn() {
  playClick(runtime());
  // Without a screen switcher the press only makes the click sound.
  if (AllSelectionHandler* screens = AllSelectionHandler::Instance(runtime())) {
    screens->HandelSelection(screens->levelsSelection, screens->mainMenu);
  }
}

void LevelsHandler::GameQuit() { runtime().quit(); }

// Collects up to kPuzzleLevels children of parent as the puzzle level buttons. It can run again:
// the listeners of the last run are removed by their stored ids first, because one press would
// otherwise choose the level twice.
void LevelsHandler::OnPuzzelModeInititilize() {
  for (auto& [button, id] : puzzleListeners_) {
    if (button) button->onClick.removeListener(id);
  }
  puzzleListeners_.clear();
  LevelButtonsPuzzleMode.clear();
  // Without a parent the list stays empty, and the puzzle mode has no buttons to open or mark.
  if (!parent) return;
  Ref<LevelsHandler> self(this);
  for (int k = 0; k < kPuzzleLevels && k < parent->childCount(); ++k) {
    auto* button = parent->getChild(k)->gameObject().getComponent<ui::Button>();
    if (!button) continue;
    LevelButtonsPuzzleMode.emplace_back(button);
    // The level number comes from the child's position, so child 4 chooses level 5.
    // OnLevelBtnClicked looks the button up by list index, which agrees with that number as long
    // as no earlier child lacks a button.
    const int id = button->onClick.addListener([self, k] {
      // The button may outlive this component, so the press is dropped once self is empty.
      if (self) self->OnLevelBtnClickedStart(k + 1);
    });
    puzzleListeners_.emplace_back(Ref<ui::Button>(button), id);
  }
}

void LevelsHandler::reflect(TypeBuilder<LevelsHandler>& t) {
  // LevelButtonsPuzzleMode is not registered as a field, since it is rebuilt from parent at run
  // time.
  t.field("chapterSelection", &LevelsHandler::chapterSelection)
      .field("levelSelection", &LevelsHandler::levelSelection)
      .field("Locked", &LevelsHandler::Locked)
      .field("LevelButtons", &LevelsHandler::LevelButtons)
      .field("LevelButtonsSelected", &LevelsHandler::LevelButtonsSelected)
      .field("levelBar", &LevelsHandler::levelBar)
      .field("PuzzleLevelBar", &LevelsHandler::PuzzleLevelBar)
      .field("selectedLevel", &LevelsHandler::selectedLevel)
      .field("mode1Btn", &LevelsHandler::mode1Btn)
      .field("modeHovers", &LevelsHandler::modeHovers)
      .field("Loading", &LevelsHandler::Loading)
      .field("lvlNormlSprite", &LevelsHandler::lvlNormlSprite)
      .field("lvlSelectedSprite", &LevelsHandler::lvlSelectedSprite)
      .field("parent", &LevelsHandler::parent)
      .method("ModeSelection", &LevelsHandler::ModeSelection)
      .method("ModeSelectionNextBtnClicked", &LevelsHandler::ModeSelectionNextBtnClicked)
      .method("OnLevelBtnClicked", &LevelsHandler::OnLevelBtnClicked)
      .method("OnLevelBtnClickedStart", &LevelsHandler::OnLevelBtnClickedStart)
      .method("PlayLevel", &LevelsHandler::PlayLevel)
      .method("BackFromLS", &LevelsHandler::BackFromLS)
      .method("BackBtn", &LevelsHandler::BackBtn)
      .method("GameQuit", &LevelsHandler::GameQuit)
      .method("OnPuzzelModeInititilize", &LevelsHandler::OnPuzzelModeInititilize)
      .method("LevelStatus", &LevelsHandler::LevelStatus)
      .method("PressMode1Btn", &LevelsHandler::PressMode1Btn);
}

}  // namespace bv::menus
