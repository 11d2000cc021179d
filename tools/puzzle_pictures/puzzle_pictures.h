#pragma once
// The pictures of the sliding-piece puzzle: one per level in a cycle of 20 (level n shows
// picture ((n - 1) mod 20) + 1). Each is painted from its number alone: a two-colour
// gradient, a few bold shapes in contrasting colours and the number itself, large, so that
// every piece of a cut-up picture shows something to place it by.
//
// Painting uses integer arithmetic only, so every build paints the same pixels; the
// `puzzle_pictures` tool writes them as PNG files into the data folder, and a test fails
// when the committed files no longer match what is painted here.

#include <cstdint>
#include <string>
#include <vector>

namespace bv::tools {

constexpr int kPuzzlePictureCount = 20;
constexpr int kPuzzlePictureSize = 128;  // square, in pixels

// Data-relative file of picture `number` (1 to 20): "textures/puzzle/picture_07.png".
std::string puzzlePictureFile(int number);

// Picture `number` (1 to 20) as RGB bytes, rows from the top.
std::vector<std::uint8_t> paintPuzzlePicture(int number);

}  // namespace bv::tools
