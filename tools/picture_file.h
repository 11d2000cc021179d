#pragma once
// What the generators' freshness checks share: whether a committed picture holds exactly the
// pixels a generator paints now (decoded, so another PNG encoder does not make it stale), and
// a whole file read as text. Include after <stb_image.h>; the tool's main file carries its
// implementation.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bv::tools {

inline bool picturePixelsMatch(const std::filesystem::path& file, int width, int height,
                               const std::vector<std::uint8_t>& rgba) {
  int w = 0, h = 0, channels = 0;
  unsigned char* decoded = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!decoded) return false;
  bool same = w == width && h == height && std::equal(rgba.begin(), rgba.end(), decoded);
  stbi_image_free(decoded);
  return same;
}

// The file's bytes; empty when it cannot be read.
inline std::string readTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace bv::tools
