// puzzle_pictures DATA_DIR: paints the sliding-puzzle pictures and writes them as PNG files
// under DATA_DIR (textures/puzzle/picture_01.png ...). Run it after changing the painting and
// commit what it writes; the puzzle tests fail while the committed files are stale.

#include <cstdio>
#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "puzzle_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: puzzle_pictures DATA_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (int n = 1; n <= bv::tools::kPuzzlePictureCount; ++n) {
    std::filesystem::path file = root / bv::tools::puzzlePictureFile(n);
    std::filesystem::create_directories(file.parent_path());
    auto pixels = bv::tools::paintPuzzlePicture(n);
    const int size = bv::tools::kPuzzlePictureSize;
    if (!stbi_write_png(file.string().c_str(), size, size, 3, pixels.data(), size * 3)) {
      std::fprintf(stderr, "puzzle_pictures: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("puzzle_pictures: wrote %d pictures under %s\n", bv::tools::kPuzzlePictureCount,
              (root / "textures/puzzle").string().c_str());
  return 0;
}
