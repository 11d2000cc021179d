#pragma once
// GameManagerPuzzle: the sliding-piece puzzle of play mode 8. At scene start it cuts the
// level's picture into a square grid of pieces under the board (`gameTransform`), the last
// cell left empty; a moment later it shuffles them by legal moves. Each press of the primary
// pointer is turned into a world point by the main camera and a 2D point query; a piece beside
// the empty cell slides into it (`Slide`), any other piece, the empty cell included, plays
// `wrongClick`. Once the pieces are back in order after at least one slide, the pieces are
// hidden and the whole picture is shown (`finalImage`); the end of its reveal calls
// `OnLevelComplete`, which wins the level through the level controller.
//
// The empty cell keeps its piece, undrawn, so a tap on it is a tap on a piece that cannot
// move. The board takes no taps while the level has failed (time up, before a revive).
// The scene switches the puzzle on as the level content of mode 8 (`ModeLevelContent`), which
// also takes the level's objective and time budget from its record.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "puzzle/sliding_board.h"

namespace bv::puzzle {

class GameManagerPuzzle : public Behaviour {
  BV_COMPONENT(GameManagerPuzzle, Behaviour)
 public:
  static constexpr float kGap = 0.01f;
  static constexpr float kShuffleDelay = 0.1f;
  static constexpr int kPictureCycle = 20;

  // ---- designer settings
  Ref<Transform> gameTransform;  // the board: pieces laid out in its local -1..+1 square
  // One piece: a quad (vertices bottom-left, bottom-right, top-left, top-right) with a
  // material showing the picture, and a 2D collider.
  Ref<Transform> piecePrefab;
  Ref<GameObject> finalImage;  // the solved pictures, one child per level of a cycle of 20
  Ref<audio::AudioSource> myAudio;
  AssetRef<audio::AudioClip> wrongClick;
  AssetRef<audio::AudioClip> Slide;
  Ref<render::TextMesh> levelNo;
  Ref<ui::Text> movesText;  // optional: the HUD's count of the slides made so far

  // ---- run-time state
  int size = 3;
  std::vector<Ref<Transform>> pieces;  // board order: index = row * size + column
  int emptyLocation = 0;
  bool shuffling = false;
  bool isGameStart = false;
  bool isComplete = false;
  int moves = 0;  // slides the player has made

  // Grid size of a level: 2 up to level 20, 3 to 40, 4 to 80, then 5.
  static int sizeForLevel(int level);
  // The picture (1 to 20) of a level; levels below 1 wrap into the cycle too.
  static int pictureForLevel(int level);
  // Taps a person makes on a sliding board, per second, while thinking the moves through; and
  // the seconds spent looking at a new board before the first tap.
  static constexpr float kTapsPerSecond = 1.5f;
  static constexpr float kLookSeconds = 10.0f;
  // The time budget of a board: the most taps it can take (moveBound) at a person's pace, and
  // never less than the level record's budget.
  static float budgetForSize(int boardSize, float levelBudget);

  // The solved picture's end (a scene event): wins the level.
  void OnLevelComplete();
  // Plays a clip once on `myAudio`; the operation "PlaySound" takes a data-relative clip file.
  void PlaySound(const AssetRef<audio::AudioClip>& audio);
  void PlaySoundFile(const std::string& clipFile);
  // Slides the piece at `i` into the empty cell at `i + offset` (refused when `i` modulo size
  // is `colCheck`); true when it moved.
  bool SwapIfValid(int i, int offset, int colCheck);
  // Tries up, down, left and right in that order.
  bool MovePiece(int i);
  void Shuffle();

  // The board as the pieces lie (what a player sees).
  [[nodiscard]] const SlidingBoard& board() const { return board_; }

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<GameManagerPuzzle>& t);

 private:
  void CreateGamePieces(float gap);
  Vector3 cellPosition(int cell) const;
  void layOutFromBoard();
  void takeTap();
  void showSolvedPicture();
  void showMoves();

  SlidingBoard board_;
  std::vector<Ref<Transform>> byHome_;  // the pieces by home index
};

}  // namespace bv::puzzle
