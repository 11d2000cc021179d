#pragma once
// PuzzleBoardFraming: sits on the puzzle's orthographic camera and keeps the board whole and
// centred in the part of the screen that play leaves free: below the HUD's top rows, clear of
// a big banner at either side, inside a margin. It moves the camera (not the board), so a tap
// still becomes a world point through the same camera. Recomputed every frame, as the banner
// comes and goes and the window changes shape.

#include <optional>

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace bv::puzzle {

// What the camera has to show: the board's box in the camera's parent space (the board, its
// frame and the level caption above it).
struct BoardBox {
  float xMin = -1.1f, xMax = 1.1f, yMin = -1.1f, yMax = 1.32f;
};

// Where the camera goes: its x and y in its parent's space and its orthographic half height.
struct BoardView {
  Vector2 position;
  float orthographicSize = 1.0f;
};

// The free part of a `screen` of pixels (origin bottom left). `hudScale` is the HUD canvas's
// pixels per reference unit; `banner` the big banner's box in pixels, when it shows.
Rect freeBoardArea(Vector2 screen, float hudScale, std::optional<Rect> banner);
// The camera that shows `box` as large as fits in `free`, centred there.
BoardView frameBoard(Vector2 screen, Rect free, BoardBox box = {});

class PuzzleBoardFraming : public Behaviour {
  BV_COMPONENT(PuzzleBoardFraming, Behaviour)
 public:
  // HUD reference units kept above the board (the banner strip and the level, time and moves
  // rows) and around it.
  static constexpr float kTopReserve = 330.0f;
  static constexpr float kMargin = 36.0f;

  void lateUpdate() override;

  static void reflect(TypeBuilder<PuzzleBoardFraming>& t);

 private:
  std::optional<Rect> bigBannerPixels(Vector2 screen);
};

}  // namespace bv::puzzle
