/*
 * Runs the sliding puzzle by keeping three records of one board in step: the logical board_, the
 * `pieces` list in cell order, and the local positions of the piece transforms. start() builds
 * them solved, and update() then queues a shuffle, takes taps or reveals the picture, depending on
 * whether the board is solved and a slide has been made. byHome_ keeps its order after building,
 * so a new layout can be worked out from it. Whatever moves a piece must change all three records
 * and emptyLocation together.
 */
#include "puzzle/game_manager_puzzle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/random_source.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "puzzle/sliding_solver.h"

namespace bv::puzzle {

namespace {
// Modulo into 0..n-1 for any sign.
int wrap(int value, int n) { return ((value % n) + n) % n; }
}  // namespace

// Rounds up to whole seconds: a bound of 31 moves needs 31 / 1.5 + 10 = 30.67, so 31 seconds. A
// level budget of 60 would stay 60.
float GameManagerPuzzle::budgetForSize(int boardSize, float levelBudget) {
  const float needed = static_cast<float>(moveBound(boardSize)) / kTapsPerSecond + kLookSeconds;
  return std::max(levelBudget, std::ceil(needed));
}

int GameManagerPuzzle::sizeForLevel(int level) {
  if (level <= 20) return 2;
  if (level <= 40) return 3;
  if (level <= 80) return 4;
  return 5;
}

// Level 20 gives wrap(19, 20) + 1 = 20, level 21 gives 1, and level 0 gives wrap(-1, 20) + 1 = 20.
int GameManagerPuzzle::pictureForLevel(int level) { return wrap(level - 1, kPictureCycle) + 1; }

void GameManagerPuzzle::start() {
  const int level = GameManager::Instance(runtime()).CurrentLevel;
  if (levelNo) levelNo->text = "LEVEL " + std::to_string(level);
  logError(std::to_string(level));
  size = sizeForLevel(level);
  pieces.clear();
  // Must come before the time budget below, because building the board can change `size`.
  CreateGamePieces(kGap);
  showMoves();
  // One level record covers every board: the budget grows with the board (the timer bar and
  // the revive read the record, so it is set there too).
  if (LevelManager* controller = LevelManager::Instance(runtime())) {
    // A record whose time is zero or less is left as it is.
    if (Level_Data* record = controller->currentRecord(); record && record->LevelTime > 0.0f) {
      const float budget = budgetForSize(size, record->LevelTime);
      // Adds only the difference, so time already taken off the controller stays off: with a
      // record of 60, a budget of 90 and 58 on the controller, it becomes 88. The record must be
      // overwritten after this line, or the difference would be 0.
      controller->LevelTime += budget - record->LevelTime;
      record->LevelTime = budget;
      controller->showTimeLeft();
    }
  }
}

// Centre of a cell in the board's local square, with row 0 at the top. For size 2, w is 0.5, so
// cell 0 lies at (-0.5, 0.5) and cell 3 at (0.5, -0.5).
Vector3 GameManagerPuzzle::cellPosition(int cell) const {
  const float w = 1.0f / static_cast<float>(size);
  const auto r = static_cast<float>(cell / size), c = static_cast<float>(cell % size);
  return {2.0f * w * c - 1.0f + w, 1.0f - 2.0f * w * r - w, 0.0f};
}

void GameManagerPuzzle::CreateGamePieces(float gap) {
  // Leaving here keeps `pieces` empty, which makes update() do nothing.
  if (!gameTransform || !piecePrefab) {
    logError("GameManagerPuzzle: no board or piece template to build the puzzle with");
    return;
  }
  board_ = SlidingBoard(size);
  // The board has the last word on its size; the loops and position sums below must use the same
  // one.
  size = board_.size();
  byHome_.clear();

  // The pieces show the level's picture: the material of its solved-picture child.
  AssetRef<render::Material> picture;
  if (finalImage && finalImage->transform().childCount() > 0) {
    // Picture numbers start at 1 and child indices at 0. With 5 children, picture 7 gives wrap(6,
    // 5) = 1, the second child. showSolvedPicture picks the same way, so the pieces and the reveal
    // agree.
    const int index = wrap(pictureForLevel(GameManager::Instance(runtime()).CurrentLevel) - 1,
                           finalImage->transform().childCount());
    const GameObject& child = finalImage->transform().getChild(index)->gameObject();
    if (const auto* renderer = child.getComponent<render::MeshRenderer>()) {
      picture = renderer->sharedMaterial();
    }
  }

  const float w = 1.0f / static_cast<float>(size);
  const float h = gap / 2.0f;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const int home = r * size + c;
      GameObject& piece = runtime().instantiate(piecePrefab->gameObject(), gameTransform.get());
      piece.setActive(true);
      Transform& t = piece.transform();
      // Both lists start out equal because the board is built solved; from the first move on,
      // `pieces` follows the cells while byHome_ stays put.
      pieces.emplace_back(&t);
      byHome_.emplace_back(&t);
      t.setLocalPosition(cellPosition(home));
      const float scale = 2.0f * w - gap;
      t.setLocalScale({scale, scale, scale});
      piece.setName(std::to_string(home));

      auto* renderer = piece.getComponent<render::MeshRenderer>();
      if (home == board_.emptyPiece()) {
        if (renderer) renderer->setEnabled(false);
        continue;
      }
      if (renderer && picture) renderer->setSharedMaterial(picture);
      auto* filter = piece.getComponent<render::MeshFilter>();
      AssetRef<render::Mesh> mesh = filter ? filter->mesh() : nullptr;
      // The four coordinates below fit a quad only; a piece with another mesh keeps its own
      // mapping.
      if (!mesh || mesh->vertexCount() != 4) continue;
      const auto fr = static_cast<float>(r), fc = static_cast<float>(c);
      // Texture v grows upward while rows count downward, hence the 1 - terms. Each edge is drawn
      // in by half the gap: for size 2 and gap 0.01, piece 0 covers u 0.005 to 0.495 and v 0.505
      // to 0.995.
      mesh->uv = {{w * fc + h, 1.0f - w * (fr + 1.0f) + h},
                  {w * (fc + 1.0f) - h, 1.0f - w * (fr + 1.0f) + h},
                  {w * fc + h, 1.0f - w * fr - h},
                  {w * (fc + 1.0f) - h, 1.0f - w * fr - h}};
    }
  }
  emptyLocation = board_.emptyLocation();
}

void GameManagerPuzzle::update() {
  if (isComplete || pieces.empty()) return;
  // A solved board means "not shuffled yet" before the first slide and "won" after it. If a
  // shuffle happens to end solved before any slide, the next update queues another.
  if (!shuffling && board_.solved()) {
    if (isGameStart) {
      showSolvedPicture();
    } else {
      // Set before the delayed call so that the frames in between do not queue more shuffles.
      shuffling = true;
      invoke("Shuffle", kShuffleDelay);
    }
    return;
  }
  takeTap();
}

void GameManagerPuzzle::takeTap() {
  Runtime& rt = runtime();
  auto& input = rt.service<input::Input>();
  if (!input.getMouseButtonDown(0)) return;
  if (GameManager::Instance(rt).isLoose()) return;  // time is up: the revive offer is showing
  render::Camera* camera = render::Camera::main(rt);
  if (!camera || !gameTransform) return;

  // The point on the board's plane under the pointer.
  const Transform& eye = camera->transform();
  // Distance from the camera to the board along the view direction, not in a straight line;
  // screenToWorldPoint takes it as the depth of the point.
  const float depth = Vector3::dot(gameTransform->position() - eye.position(), eye.forward());
  const Vector2 screen = input.mousePosition();
  const Vector3 world = camera->screenToWorldPoint({screen.x, screen.y, depth});
  RaycastHit2D hit = rt.service<Physics>().overlapPoint2D({world.x, world.y});
  if (!hit) return;

  // `pieces` is in cell order, so the position found here is the cell number that MovePiece
  // expects.
  int index = -1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].get() == hit.transform()) index = static_cast<int>(i);
  }
  if (index < 0) return;  // a collider that is not one of the pieces

  if (MovePiece(index)) {
    isGameStart = true;
    ++moves;
    showMoves();
    PlaySound(Slide);
  } else {
    PlaySound(wrongClick);
  }
}

void GameManagerPuzzle::showMoves() {
  if (movesText) movesText->text = std::to_string(moves);
}

bool GameManagerPuzzle::SwapIfValid(int i, int offset, int colCheck) {
  // Read before the board swaps. Afterwards the empty cell would be `i` itself, and the piece
  // would trade places with itself.
  const int empty = board_.emptyLocation();
  if (!board_.swapIfValid(i, offset, colCheck)) return false;
  Ref<Transform>& moved = pieces[static_cast<size_t>(i)];
  Ref<Transform>& hole = pieces[static_cast<size_t>(empty)];
  const Vector3 movedAt = moved->localPosition();
  moved->setLocalPosition(hole->localPosition());
  hole->setLocalPosition(movedAt);
  // Exchanges the list entries too, so that an index still names a cell. With size 3, sliding
  // piece 5 into empty cell 8 swaps entries 5 and 8 and leaves emptyLocation at 5.
  std::swap(moved, hole);
  emptyLocation = board_.emptyLocation();
  return true;
}

// The column check stops a sideways slide from wrapping into another row: with size 3, cell 3 may
// not go left to cell 2, since 3 % 3 is 0. Vertical tries pass `size`, which no column equals. The
// chain ends at the first success, so one tap moves at most one piece.
bool GameManagerPuzzle::MovePiece(int i) {
  return SwapIfValid(i, -size, size) || SwapIfValid(i, size, size) || SwapIfValid(i, -1, 0) ||
         SwapIfValid(i, 1, size - 1);
}

void GameManagerPuzzle::Shuffle() {
  // A board without its pieces (never built, or its template missing) has nothing to shuffle.
  const auto cells = static_cast<size_t>(board_.cellCount());
  if (byHome_.size() != cells || pieces.size() < cells) {
    shuffling = false;
    return;
  }
  // Only the logical board changes here; the transforms and `pieces` follow in layOutFromBoard.
  board_.shuffle(runtime().service<kits::RandomSource>());
  layOutFromBoard();
  shuffling = false;
}

// Every piece to the cell the board gives it: the same as making the board's moves one by one.
void GameManagerPuzzle::layOutFromBoard() {
  for (int cell = 0; cell < board_.cellCount(); ++cell) {
    // Looked up through byHome_ because `pieces` is being overwritten in this loop and holds a mix
    // of old and new entries.
    Ref<Transform> piece = byHome_[static_cast<size_t>(board_.pieceAt(cell))];
    piece->setLocalPosition(cellPosition(cell));
    pieces[static_cast<size_t>(cell)] = piece;
  }
  emptyLocation = board_.emptyLocation();
}

// Pieces are hidden the way the empty cell is: no longer drawn (taps on them are ignored now).
void GameManagerPuzzle::showSolvedPicture() {
  for (const Ref<Transform>& piece : pieces) {
    if (auto* renderer = piece ? piece->gameObject().getComponent<render::MeshRenderer>() : nullptr) {
      renderer->setEnabled(false);
    }
  }
  if (finalImage) {
    Transform& pictures = finalImage->transform();
    const int count = pictures.childCount();
    // A display with fewer pictures than the cycle repeats the ones it has.
    if (count > 0) {
      const int index = wrap(pictureForLevel(GameManager::Instance(runtime()).CurrentLevel) - 1, count);
      // The picture is switched on before its parent, so it is already chosen when finalImage
      // appears.
      pictures.getChild(index)->gameObject().setActive(true);
    }
    finalImage->setActive(true);
  }
  // Ends update() for good, so the reveal starts once and later taps are not read.
  isComplete = true;
  // The board is solved: the reveal that follows cannot run out of time.
  if (LevelManager* level = LevelManager::Instance(runtime())) level->stopLevelTimer();
}

// The sound is looked for on finalImage first, then among its children. Without a level manager
// nothing is won.
void GameManagerPuzzle::OnLevelComplete() {
  if (finalImage) {
    auto* sound = finalImage->getComponent<audio::AudioSource>();
    if (!sound) sound = finalImage->getComponentInChildren<audio::AudioSource>();
    if (sound) sound->pause();
  }
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    level->Objectives = 0;
    level->OnLevelCheck();
  }
}

void GameManagerPuzzle::PlaySound(const AssetRef<audio::AudioClip>& audio) {
  if (myAudio && audio) myAudio->playOneShot(audio);
}

// A clip that cannot be loaded gives a warning and no sound; play goes on.
void GameManagerPuzzle::PlaySoundFile(const std::string& clipFile) {
  std::string error;
  auto clip = runtime().assets().load<audio::AudioClip>(clipFile, error);
  if (!clip) {
    logWarning("GameManagerPuzzle: no sound '" + clipFile + "': " + error);
    return;
  }
  PlaySound(clip);
}

// The operation name "PlaySound" is bound to PlaySoundFile, not to the method of that name.
// "Shuffle" is also the name update() passes to invoke, so the two must be renamed together.
void GameManagerPuzzle::reflect(TypeBuilder<GameManagerPuzzle>& t) {
  t.field("gameTransform", &GameManagerPuzzle::gameTransform)
      .field("piecePrefab", &GameManagerPuzzle::piecePrefab)
      .field("finalImage", &GameManagerPuzzle::finalImage)
      .field("myAudio", &GameManagerPuzzle::myAudio)
      .field("wrongClick", &GameManagerPuzzle::wrongClick)
      .field("Slide", &GameManagerPuzzle::Slide)
      .field("levelNo", &GameManagerPuzzle::levelNo)
      .field("movesText", &GameManagerPuzzle::movesText)
      .method("OnLevelComplete", &GameManagerPuzzle::OnLevelComplete)
      .method("PlaySound", &GameManagerPuzzle::PlaySoundFile)
      .method("Shuffle", &GameManagerPuzzle::Shuffle);
}

}  // namespace bv::puzzle
