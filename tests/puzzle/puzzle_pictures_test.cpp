// The committed puzzle pictures are what the painter paints today: after a change to the
// painting, run `puzzle_pictures data` and commit its output.

#include "puzzle_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/texture.h"

namespace bv::tools {
namespace {

std::filesystem::path dataRoot() {
  const char* source = std::getenv("BV_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "data";
}

TEST(PuzzlePicturesTest, CommittedPicturesAreUpToDate) {
  for (int n = 1; n <= kPuzzlePictureCount; ++n) {
    render::Texture texture;
    texture.file = puzzlePictureFile(n);
    ASSERT_EQ(texture.afterLoad(dataRoot()), "") << texture.file;
    const auto& rgba = texture.pixels();
    ASSERT_EQ(texture.width, kPuzzlePictureSize) << texture.file;
    ASSERT_EQ(texture.height, kPuzzlePictureSize) << texture.file;

    std::vector<std::uint8_t> painted = paintPuzzlePicture(n);
    ASSERT_EQ(rgba.size() / 4, painted.size() / 3);
    size_t differing = 0;
    for (size_t p = 0; p < painted.size() / 3; ++p) {
      for (size_t c = 0; c < 3; ++c) differing += rgba[p * 4 + c] != painted[p * 3 + c] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << texture.file << " is stale: run `puzzle_pictures data` and commit";
  }
}

TEST(PuzzlePicturesTest, PicturesDifferFromEachOther) {
  // Two levels in a row must not show the same picture.
  for (int n = 1; n < kPuzzlePictureCount; ++n) {
    EXPECT_NE(paintPuzzlePicture(n), paintPuzzlePicture(n + 1)) << n;
  }
}

}  // namespace
}  // namespace bv::tools
