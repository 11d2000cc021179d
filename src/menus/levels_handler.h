#pragma once
// LevelsHandler: the mode screen and the level screen. It records the chosen mode and level
// in GameManager, opens the levels the progress keys allow ("UnlockLevels" + mode - 1),
// and hands over to the gun screen or, in the puzzle mode, straight to the gameplay scene
// (1.5 s of real time, an interstitial, a background load). Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/sprite.h"

namespace bv::menus {

class LevelsHandler : public Behaviour {
  BV_COMPONENT(LevelsHandler, Behaviour)
 public:
  static constexpr int kPuzzleMode = 8;
  static constexpr int kPuzzleLevels = 200;
  static constexpr float kPuzzleLoadDelay = 1.5f;

  // ---- settings
  Ref<GameObject> chapterSelection;  // the mode screen
  Ref<GameObject> levelSelection;    // the level screen
  bool Locked = true;
  std::vector<Ref<ui::Button>> LevelButtons;  // modes 1 to 7, level n at n - 1
  std::vector<Ref<GameObject>> LevelButtonsSelected;  // the animator runs on the selected one
  Ref<ui::Scrollbar> levelBar;
  Ref<ui::Scrollbar> PuzzleLevelBar;
  int selectedLevel = 1;
  Ref<ui::Button> mode1Btn;
  std::vector<Ref<GameObject>> modeHovers;  // one highlight per mode, mode - 1
  Ref<GameObject> Loading;
  AssetRef<ui::Sprite> lvlNormlSprite;
  AssetRef<ui::Sprite> lvlSelectedSprite;
  Ref<Transform> parent;  // holds the puzzle-level buttons

  // ---- run-time state
  std::vector<Ref<ui::Button>> LevelButtonsPuzzleMode;
  std::shared_ptr<AsyncOperation> async;

  void awake() override;
  void onEnable() override;
  void update() override;

  void ModeSelection(int mode);
  void ModeSelectionNextBtnClicked();
  void OnLevelBtnClicked(int levelNo);
  void OnLevelBtnClickedStart(int levelNo);
  void PlayLevel();
  void BackFromLS();
  void BackBtn();
  void GameQuit();
  void OnPuzzelModeInititilize();
  void LevelStatus();
  void PressMode1Btn();

  // The scroll positions that bring level p into view.
  [[nodiscard]] static float levelBarValue(int p);
  [[nodiscard]] static float puzzleBarValue(int p);

  static void reflect(TypeBuilder<LevelsHandler>& t);

 private:
  int mode() const;
  Routine StartPuzzleLevel();
  std::vector<std::pair<Ref<ui::Button>, int>> puzzleListeners_;
  bool loading_ = false;
};

}  // namespace bv::menus
