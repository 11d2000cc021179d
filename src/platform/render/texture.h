#pragma once
// A picture: its size and, when known, its 8-bit RGBA pixels (rows from the top,
// width * height * 4 bytes). Loaded from data as `{"type": "Texture", "file": "ui/logo.png"}`
// (the file is decoded on first pixels() call; only its header is read at load) or as
// dimensions only (`"width": 256, "height": 128`), or made at run time from pixels (downloaded
// images). Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"

namespace bv::render {

class Texture : public Asset {
  BV_ASSET(Texture, Asset)
 public:
  int width = 0;
  int height = 0;
  std::string file;  // data-root relative image file; empty for dimension-only or run-time
  std::vector<std::uint8_t> rgba;  // empty until decoded, or for dimension-only textures

  // A run-time texture owning a copy of `pixels`; null when the size does not match
  // width * height * 4 or a dimension is not positive.
  static std::shared_ptr<Texture> fromPixels(int width, int height,
                                             std::vector<std::uint8_t> pixels);

  bool hasPixels() const { return !rgba.empty(); }
  // Pixels, decoding `file` on first use; empty when there is no file or it fails to decode.
  const std::vector<std::uint8_t>& pixels();
  // One texel packed as 0xRRGGBBAA (row 0 at the top); 0 outside the picture or without pixels.
  std::uint32_t texel(int x, int y);

  std::string afterLoad(const std::filesystem::path& dataRoot) override;
  static void reflect(TypeBuilder<Texture>& t);

 private:
  std::filesystem::path dataRoot_;
  bool decodeTried_ = false;
};

}  // namespace bv::render
