#pragma once
// Reading back what was drawn: the framebuffer's pixels as an RGBA picture (rows from the
// top, as a PNG stores them), and writing one to a PNG file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bv::frontend {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top

  // The pixel at (x, y) from the top left, packed 0xRRGGBBAA; 0 outside.
  std::uint32_t at(int x, int y) const;
};

// The bound framebuffer's `width` x `height` pixels. Needs the window's GL context.
Picture readFramebuffer(int width, int height);
// Empty on success, else why the file could not be written.
std::string writePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace bv::frontend
