/*
 * Plays the sliding puzzle as a player would: load a level, let the shuffle pass, tap cells on the
 * screen, then check board, pieces, sounds and the solved-picture display. The fixture's helpers
 * and its PuzzleDriver share one Runtime, so a scene has to be loaded before puzzle() or a tap is
 * used. Solutions come from solveSlidingBoard and are played tap by tap, with one more frame for
 * the puzzle to notice that it is solved. Two tests stand outside the fixture, one with a bare
 * component and one with the prefab from the data folder.
 */
#include "puzzle/game_manager_puzzle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/sliding_solver.h"

namespace bv::puzzle {
namespace {

class GameManagerPuzzleTest : public ::testing::Test {
 protected:
  GameManagerPuzzleTest() { test::registerPuzzleSceneTypes(); }

  // Sets the level before the scene loads, because the puzzle picks its grid and picture from it
  // when it starts. The single frame builds the pieces but leaves the shuffle pending, so the
  // board is still in solved order on return.
  void load(int level, int pictures = 20) {
    GameManager::Instance(runtime).CurrentLevel = level;
    Json scene{{"objects", test::puzzleObjects(pictures)}};
    ASSERT_TRUE(runtime.loadSceneJson(scene, "gameplay.json", 2)) << runtime.log().captured().back().text;
    runtime.advanceFrames(1);
  }
  // Past the shuffle (a small board can come out of it solved, and is shuffled again).
  void loadShuffled(int level, int pictures = 20) {
    load(level, pictures);
    // Ten steps of 0.2 s at most, so a shuffle that never finishes fails the asserts below instead
    // of hanging the test.
    for (int tries = 0; tries < 10 && (puzzle().shuffling || puzzle().board().solved()); ++tries) {
      runtime.advance(0.2);
    }
    ASSERT_FALSE(puzzle().shuffling);
    ASSERT_FALSE(puzzle().board().solved());
  }
  GameManagerPuzzle& puzzle() { return driver.puzzle(); }
  GameObject* find(const std::string& path) { return runtime.findIncludingInactive(path); }
  // False for a missing object too, and for an active one under an inactive parent.
  bool shown(const std::string& path) { return find(path) && find(path)->activeInHierarchy(); }
  // `pieces` is indexed by cell, so this lists which piece lies in each cell; a piece keeps the
  // name of its home cell.
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const auto& piece : puzzle().pieces) names.push_back(piece->gameObject().name());
    return names;
  }
  // A cell beside / not beside the empty one.
  int neighbourOfEmpty() {
    for (int cell = 0; cell < puzzle().board().cellCount(); ++cell) {
      // tryMove changes the board when it succeeds, so each cell is tried on a fresh copy and the
      // real puzzle stays untouched.
      SlidingBoard copy = puzzle().board();
      if (copy.tryMove(cell)) return cell;
    }
    return -1;
  }
  int farFromEmpty() {
    for (int cell = 0; cell < puzzle().board().cellCount(); ++cell) {
      SlidingBoard copy = puzzle().board();
      // The empty cell refuses to move as well, so it has to be ruled out by its index to leave
      // only real pieces.
      if (cell != copy.emptyLocation() && !copy.tryMove(cell)) return cell;
    }
    return -1;
  }
  void solveByTaps() {
    std::optional<std::vector<int>> taps = solveSlidingBoard(puzzle().board());
    ASSERT_TRUE(taps.has_value());
    // The order matters: each cell is where the piece lies after the taps before it, and tapCell
    // looks its position up at that moment.
    for (int cell : *taps) driver.tapCell(cell);
  }

  Runtime runtime;
  // Declared after `runtime` because it is built from it and keeps a reference.
  test::PuzzleDriver driver{runtime};
};

TEST_F(GameManagerPuzzleTest, LevelsChooseGridSizeAndPicture) {
  struct Case {
    int level, size, picture;
  };
  // The levels sit on both sides of each size change, such as 20 and 21. Pictures repeat every 20
  // levels, also below 1: level 0 gives 20, and -5 gives 15, just as level 15 does.
  for (Case c : {Case{1, 2, 1}, Case{20, 2, 20}, Case{21, 3, 1}, Case{40, 3, 20}, Case{41, 4, 1},
                 Case{80, 4, 20}, Case{81, 5, 1}, Case{200, 5, 20}, Case{0, 2, 20}, Case{-5, 2, 15}}) {
    EXPECT_EQ(GameManagerPuzzle::sizeForLevel(c.level), c.size) << "level " << c.level;
    EXPECT_EQ(GameManagerPuzzle::pictureForLevel(c.level), c.picture) << "level " << c.level;
  }
}

TEST_F(GameManagerPuzzleTest, BuildsTheLevelsGridFromItsPicture) {
  load(21);
  GameManagerPuzzle& p = puzzle();
  EXPECT_EQ(find("Puzzle/LevelNo")->getComponent<render::TextMesh>()->text, "LEVEL 21");
  EXPECT_EQ(runtime.log().count("21"), 1u);
  ASSERT_EQ(p.size, 3);
  ASSERT_EQ(p.pieces.size(), 9u);
  EXPECT_EQ(order(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(p.emptyLocation, 8);

  // Cell 5 (row 1, column 2): centred in its third of the -1..1 board, a gap smaller.
  Transform& piece = *p.pieces[5];
  EXPECT_EQ(piece.parent(), p.gameTransform.get());
  // Three columns share a width of 2, so column 2 is centred at -1 + 2.5 * 2/3 = 2/3; row 1 is the
  // middle one, at 0.
  EXPECT_NEAR(piece.localPosition().x, 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(piece.localPosition().y, 0.0f, 1e-5f);
  EXPECT_NEAR(piece.localScale().x, 2.0f / 3.0f - 0.01f, 1e-5f);
  // The picture is cut like the board: column 2 covers u from 2/3 to 1 and row 1 covers v from 1/3
  // to 2/3, each edge drawn in by 0.005, half the gap.
  const auto& uv = piece.gameObject().getComponent<render::MeshFilter>()->drawnMesh()->uv;
  ASSERT_EQ(uv.size(), 4u);
  EXPECT_NEAR(uv[0].x, 2.0f / 3.0f + 0.005f, 1e-5f);  // bottom left
  EXPECT_NEAR(uv[0].y, 1.0f / 3.0f + 0.005f, 1e-5f);
  EXPECT_NEAR(uv[3].x, 1.0f - 0.005f, 1e-5f);  // top right
  EXPECT_NEAR(uv[3].y, 2.0f / 3.0f - 0.005f, 1e-5f);

  // Every piece shows level 21's picture (picture 1); the empty one is not drawn but is there.
  auto* renderer = piece.gameObject().getComponent<render::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial()->name, "picture1");
  auto* empty = p.pieces[8]->gameObject().getComponent<render::MeshRenderer>();
  // Only the renderer is off. The object stays active, and a tap on the empty cell is still
  // expected to play the wrong-click sound.
  EXPECT_FALSE(empty->enabled());
  EXPECT_TRUE(p.pieces[8]->gameObject().activeInHierarchy());
  EXPECT_FALSE(shown("Puzzle/PieceTemplate"));
}

TEST_F(GameManagerPuzzleTest, ShufflesByLegalMovesATenthOfASecondAfterTheStart) {
  // Plain load, not loadShuffled, to catch the puzzle while it still waits. Level 50 has a 4 x 4
  // board, hence the 16 cells and the empty piece "15" below.
  load(50);
  EXPECT_TRUE(puzzle().shuffling);
  EXPECT_TRUE(puzzle().board().solved());
  runtime.advance(0.12);
  GameManagerPuzzle& p = puzzle();
  EXPECT_FALSE(p.shuffling);
  EXPECT_FALSE(p.board().solved());
  EXPECT_TRUE(p.board().solvable());
  EXPECT_FALSE(p.isGameStart);
  // The pieces lie where the board says: the piece named k sits in the cell holding k.
  for (int cell = 0; cell < 16; ++cell) {
    EXPECT_EQ(p.pieces[static_cast<size_t>(cell)]->gameObject().name(),
              std::to_string(p.board().pieceAt(cell)));
  }
  EXPECT_EQ(p.emptyLocation, p.board().emptyLocation());
  EXPECT_EQ(p.pieces[static_cast<size_t>(p.emptyLocation)]->gameObject().name(), "15");
}

TEST_F(GameManagerPuzzleTest, APieceBesideTheEmptyCellSlidesIntoIt) {
  loadShuffled(30);
  const int cell = neighbourOfEmpty();
  const int empty = puzzle().emptyLocation;
  // Piece and target position are taken before the tap, since the tap swaps the two entries of
  // `pieces`.
  Transform* piece = puzzle().pieces[static_cast<size_t>(cell)].get();
  const Vector3 emptyAt = puzzle().pieces[static_cast<size_t>(empty)]->localPosition();

  driver.tapCell(cell);
  EXPECT_EQ(puzzle().pieces[static_cast<size_t>(empty)].get(), piece);
  EXPECT_EQ(puzzle().emptyLocation, cell);
  EXPECT_EQ(piece->localPosition(), emptyAt);
  EXPECT_TRUE(puzzle().isGameStart);
  EXPECT_EQ(puzzle().moves, 1);
  // The 0.2 s slide sound is still playing here, as a tap takes only two frames.
  EXPECT_EQ(driver.player().oneShotCount(), 1u);  // Slide
}

TEST_F(GameManagerPuzzleTest, TapsThatMoveNothingChangeNothing) {
  loadShuffled(30);
  const auto before = order();
  auto& p = puzzle();
  struct Case {
    const char* what;
    Vector3 world;
    size_t sounds;  // wrong-click plays only for a piece that cannot move
  };
  const Vector3 board = p.gameTransform->position();
  for (Case c : {Case{"a piece away from the empty cell", p.pieces[static_cast<size_t>(farFromEmpty())]->position(), 1},
                 Case{"the empty cell", p.pieces[static_cast<size_t>(p.emptyLocation)]->position(), 1},
                 Case{"beside the board", board + Vector3{1.1f, 1.1f, 0.0f}, 0},
                 Case{"a collider that is not a piece", find("Sign")->transform().position(), 0}}) {
    driver.tapWorld(c.world);
    EXPECT_EQ(order(), before) << c.what;
    EXPECT_FALSE(p.isGameStart) << c.what;
    EXPECT_EQ(p.moves, 0) << c.what;
    EXPECT_EQ(driver.player().oneShotCount(), c.sounds) << c.what;
    // Waits 0.3 s, longer than the 0.2 s clips, so one case's sound is not counted in the next.
    driver.settle();
  }
}

TEST_F(GameManagerPuzzleTest, SolvedBoardShowsThePictureAndTakesNoMoreTaps) {
  loadShuffled(41);
  solveByTaps();
  // Solving is seen on the frame after the last slide.
  runtime.advanceFrames(1);
  GameManagerPuzzle& p = puzzle();
  EXPECT_TRUE(p.isComplete);
  EXPECT_TRUE(shown("Puzzle/FinalImage"));
  EXPECT_TRUE(shown("Puzzle/FinalImage/Picture1"));
  EXPECT_FALSE(find("Puzzle/FinalImage/Picture2")->activeSelf());
  for (const auto& piece : p.pieces) {
    EXPECT_FALSE(piece->gameObject().getComponent<render::MeshRenderer>()->enabled());
  }

  // The last slide's sound must end first, or the count of 0 below could not show that the taps
  // were ignored. The reveal plays on another source and is not counted.
  driver.settle();
  for (int cell = 0; cell < 16; ++cell) driver.tapCell(cell);
  EXPECT_TRUE(p.board().solved());
  EXPECT_EQ(driver.player().oneShotCount(), 0u);
}

// Shuffle bound to a button on a puzzle whose pieces were never built: nothing to move, and
// nothing breaks.
TEST(GameManagerPuzzleAlone, ShuffleWithoutPiecesDoesNothing) {
  Runtime runtime;
  GameObject& object = runtime.createObject("Puzzle");
  auto& puzzle = *object.addComponent<GameManagerPuzzle>();
  // Set by hand so that the check below shows Shuffle clearing it even with no pieces to move.
  puzzle.shuffling = true;
  puzzle.Shuffle();
  EXPECT_TRUE(puzzle.pieces.empty());
  EXPECT_FALSE(puzzle.shuffling);
}

TEST_F(GameManagerPuzzleTest, DebugLevelAndShortPictureListStayInRange) {
  // Level 0 (a scene opened with a debug level) shows picture 20; a display holding only 3
  // pictures shows picture 20 mod 3 = its second.
  loadShuffled(0, 3);
  solveByTaps();
  runtime.advanceFrames(1);
  EXPECT_TRUE(puzzle().isComplete);
  EXPECT_TRUE(shown("Puzzle/FinalImage/Picture2"));
  EXPECT_FALSE(shown("Puzzle/FinalImage/Picture1"));
  EXPECT_FALSE(shown("Puzzle/FinalImage/Picture3"));
}

TEST_F(GameManagerPuzzleTest, RevealEndsInTheLevelCompleteEvent) {
  loadShuffled(1);
  solveByTaps();
  runtime.advanceFrames(1);
  audio::AudioSource& reveal = *find("Puzzle/FinalImage")->getComponent<audio::AudioSource>();
  EXPECT_TRUE(reveal.isPlaying());
  // The reveal animation fires its event at 1.5 s, which reaches OnLevelComplete through
  // PuzzleRevealEnd. The sound lasts 3 s, so at 1.6 s it has been paused, not played out.
  runtime.advance(1.6);
  // Without a level controller the event only silences the reveal.
  EXPECT_TRUE(reveal.isPaused());
}

}  // namespace
}  // namespace bv::puzzle

namespace bv::puzzle {
namespace {

// The prefab the gameplay scene places: it loads from the data folder, its pieces show the
// level's picture file, and it plays through to its reveal.
TEST(PuzzlePrefabTest, ThePuzzlePrefabPlaysThroughToItsReveal) {
  test::registerPuzzleSceneTypes();
  const char* source = std::getenv("BV_SOURCE_DIR");
  RuntimeOptions options;
  // Without BV_SOURCE_DIR the data folder is looked for under the current directory.
  options.dataRoot = std::filesystem::path(source ? source : ".") / "data";
  Runtime runtime(options);
  // Level 27 means a 3 x 3 board and picture 27 - 20 = 7, which the texture file and the Picture7
  // object below must match. It is set before the prefab is instantiated, as the puzzle reads it
  // on starting.
  GameManager::Instance(runtime).CurrentLevel = 27;
  GameObject* prefab = runtime.prefab("prefabs/puzzle.json");
  ASSERT_NE(prefab, nullptr) << runtime.log().captured().back().text;
  runtime.instantiate(*prefab);
  // Long enough for the shuffle, which comes a tenth of a second after the start.
  runtime.advance(0.3);

  test::PuzzleDriver driver(runtime);
  GameManagerPuzzle& puzzle = driver.puzzle();
  ASSERT_EQ(puzzle.size, 3);
  auto* renderer = puzzle.pieces[0]->gameObject().getComponent<render::MeshRenderer>();
  ASSERT_TRUE(renderer->sharedMaterial() && renderer->sharedMaterial()->mainTexture);
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture->file, "textures/puzzle/picture_07.png");
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture->width, 128);

  std::optional<std::vector<int>> taps = solveSlidingBoard(puzzle.board());
  ASSERT_TRUE(taps.has_value());
  for (int cell : *taps) driver.tapCell(cell);
  runtime.advanceFrames(1);
  EXPECT_TRUE(puzzle.isComplete);
  GameObject* picture = runtime.find("Puzzle/FinalImage/Picture7");
  ASSERT_NE(picture, nullptr);
  runtime.advance(2.1);
  EXPECT_TRUE(runtime.find("Puzzle/FinalImage")->getComponent<audio::AudioSource>()->isPaused());
  // Checked last so that it covers the whole run, from loading the prefab to the end of the
  // reveal.
  EXPECT_EQ(runtime.log().count("error"), 0u);
}

}  // namespace
}  // namespace bv::puzzle
