#pragma once
// The effects' sprite sheet: one RGBA picture of kEffectSheetColumns x kEffectSheetRows
// cells, each a white sprite whose alpha is its shape (the particle's colour tints it).
// Painted from fixed formulas, so the picture is the same on every run.

#include <cstdint>
#include <vector>

namespace bv::tools {

inline constexpr int kEffectCellSize = 64;
inline constexpr int kEffectSheetColumns = 4;
inline constexpr int kEffectSheetRows = 2;
inline constexpr const char* kEffectSheetFile = "textures/effects/sheet.png";

// The cells, row by row from the top left.
enum class EffectSprite {
  Glow,    // soft round light
  Smoke,   // a lumpy puff
  Flash,   // a muzzle flash star
  Spark,   // a streak, long along the cell's height
  Ring,    // a thin shock ring
  Splat,   // a droplet / blood splash
  Twinkle, // a four-pointed sparkle
  Hole,    // a scorched bullet mark, dark in the middle
};

// Rows from the top, kEffectSheetColumns * kEffectCellSize pixels wide, 4 bytes a pixel.
std::vector<std::uint8_t> paintEffectSheet();

// The HUD's feedback pictures, kHudPictureSize square, white with the shape in alpha.
inline constexpr int kHudPictureSize = 64;
enum class HudPicture {
  EdgeLeft, EdgeRight, EdgeTop, EdgeBottom,  // strong at that edge, fading inwards
  Vignette,                                  // clear in the middle, strong at the rim
  TickRising, TickFalling,                   // a hit-marker tick from bottom left to top right, or top left to bottom right
};
std::vector<std::uint8_t> paintHudPicture(HudPicture picture);
inline constexpr int kEffectSheetWidth = kEffectSheetColumns * kEffectCellSize;
inline constexpr int kEffectSheetHeight = kEffectSheetRows * kEffectCellSize;

}  // namespace bv::tools
