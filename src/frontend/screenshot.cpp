/*
 * Copies the bound framebuffer into an opaque picture with its top row first, reads single pixels
 * out of it and saves it as a PNG file.
 */
#include "frontend/screenshot.h"

#include <epoxy/gl.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace bv::frontend {

std::uint32_t Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // The index is widened to size_t before multiplying, so a large picture can't overflow int.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

Picture readFramebuffer(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  // The copy below steps by exactly width * 4 bytes, so GL must not pad rows; an alignment of 8
  // would turn a 12-byte row into 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  picture.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first: with height 3, row 0 of the picture takes source row 2.
    std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  // The window's alpha means nothing on screen: the picture is opaque.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

std::string writePng(const Picture& picture, const std::filesystem::path& file) {
  if (picture.width <= 0 || picture.height <= 0) return "there is no frame to write";
  if (!stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                      picture.width * 4)) {
    return "cannot write " + file.string();
  }
  return {};
}

}  // namespace bv::frontend
