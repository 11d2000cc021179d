#include "puzzle/puzzle_board_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace bv::puzzle {
namespace {

// Where the board's box lands on the screen, in pixels, through the framed camera.
Rect projected(Vector2 screen, const BoardView& view, const BoardBox& box) {
  const float k = screen.y * 0.5f / view.orthographicSize;
  const float x0 = screen.x * 0.5f + (box.xMin - view.position.x) * k;
  const float y0 = screen.y * 0.5f + (box.yMin - view.position.y) * k;
  return Rect{x0, y0, (box.xMax - box.xMin) * k, (box.yMax - box.yMin) * k};
}

TEST(PuzzleBoardFramingTest, BoardFitsTheFreeAreaOfEveryShapeBesideTheBanner) {
  struct Case {
    const char* what;
    Vector2 screen;
    std::optional<Rect> banner;
  };
  // The big banner as the menus place it (left, a 3.5th of the width) and as the level end
  // places it (right), on the four phone shapes.
  const auto left = [](float w, float h) { return Rect{w / 100 - 5, h * 0.3f, w / 3.5f + 10, h / 2.4f + 10}; };
  const auto right = [](float w, float h) { return Rect{w - w / 30 - w / 3.5f - 5, h * 0.3f, w / 3.5f + 10, h / 2.4f}; };
  for (const Case& c : {Case{"16:9, no banner", {1280, 720}, std::nullopt},
                        Case{"16:9, left", {1280, 720}, left(1280, 720)},
                        Case{"19.5:9, left", {1560, 720}, left(1560, 720)},
                        Case{"20:9, right", {1600, 720}, right(1600, 720)},
                        Case{"4:3, left", {960, 720}, left(960, 720)},
                        Case{"4:3, right", {960, 720}, right(960, 720)}}) {
    const float hudScale = std::min(c.screen.x / 1920.0f, c.screen.y / 1080.0f);
    const Rect free = freeBoardArea(c.screen, hudScale, c.banner);
    const BoardBox box;
    const Rect board = projected(c.screen, frameBoard(c.screen, free, box), box);
    constexpr float kSlack = 0.5f;  // a pixel's rounding
    EXPECT_GE(board.xMin(), free.xMin() - kSlack) << c.what;
    EXPECT_LE(board.xMax(), free.xMax() + kSlack) << c.what;
    EXPECT_GE(board.yMin(), free.yMin() - kSlack) << c.what;
    EXPECT_LE(board.yMax(), free.yMax() + kSlack) << c.what;
    // Below the HUD's top rows, clear of the banner, centred and as large as the area allows.
    EXPECT_LE(board.yMax(), c.screen.y - PuzzleBoardFraming::kTopReserve * hudScale + kSlack) << c.what;
    if (c.banner) {
      EXPECT_TRUE(board.xMin() >= c.banner->xMax() || board.xMax() <= c.banner->xMin()) << c.what;
    }
    EXPECT_NEAR(board.x + board.width / 2, free.x + free.width / 2, 1.0f) << c.what;
    EXPECT_TRUE(std::abs(board.width - free.width) < 1.0f || std::abs(board.height - free.height) < 1.0f)
        << c.what;
    EXPECT_GT(board.height, c.screen.y * 0.5f) << c.what << ": the board stays large enough to tap";
  }
}

}  // namespace
}  // namespace bv::puzzle
