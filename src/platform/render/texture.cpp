/*
 * Loads image files in two stages: afterLoad() reads only the header, to check the size and fill
 * in width and height, and pixels() decodes to RGBA on first use. The data folder is remembered
 * between the two. Textures made by fromPixels() skip both, and texel() reads through pixels(), so
 * it may trigger the decode.
 */
#include "platform/render/texture.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/data_path.h"
#include "platform/core/reflect.h"

// Static linkage keeps this copy of the decoder private to the module.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace bv::render {

namespace {

// Textures larger than this a side are refused before any decoding (a phone's GPU takes
// 4096 to 16384; 16384 x 16384 RGBA is already 1 GiB).
constexpr int kMaxTextureSide = 16384;

// The size a PNG's header claims, when the file is a PNG; the decoder's own reason for a
// refusal names the last format it tried, not the PNG's problem.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngHeaderSize(const std::string& path) {
  unsigned char header[24] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  static const unsigned char kSignature[12] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  if (got != sizeof header || std::memcmp(header, kSignature, sizeof kSignature) != 0 ||
      std::memcmp(header + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  // PNG stores numbers with the high byte first: 0, 0, 1, 0 is 256. Width sits at byte 16 and
  // height at byte 20, right after the IHDR tag.
  auto big = [&](int at) {
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 | std::uint32_t{header[at + 2]} << 8 |
           header[at + 3];
  };
  return std::pair{big(16), big(20)};
}

}  // namespace

void Texture::reflect(TypeBuilder<Texture>& t) {
  t.field("width", &Texture::width).field("height", &Texture::height).field("file", &Texture::file);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height,
                                             std::vector<std::uint8_t> pixels) {
  if (width <= 0 || height <= 0) return nullptr;
  // Four bytes per pixel, so 2 x 2 takes exactly 16. The product is formed in size_t because 32768
  // x 32768 x 4 does not fit an int.
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)
    return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->rgba = std::move(pixels);
  // Marks the decode as done, so pixels() never looks for a file.
  texture->decodeTried_ = true;
  return texture;
}

std::string Texture::afterLoad(const std::filesystem::path& dataRoot) {
  dataRoot_ = dataRoot;
  if (file.empty()) {
    if (width < 0 || height < 0) return "a texture's width and height cannot be negative";
    return {};
  }
  if (!isDataRelative(file)) return "texture file '" + file + "' must stay inside the data folder";
  int w = 0, h = 0, channels = 0;
  std::string full = (dataRoot / file).string();
  const auto claimed = pngHeaderSize(full);
  if (claimed && (claimed->first > kMaxTextureSide || claimed->second > kMaxTextureSide)) {
    return "cannot read image '" + file + "': a PNG of " + std::to_string(claimed->first) + "x" +
           std::to_string(claimed->second) + " pixels, more than " + std::to_string(kMaxTextureSide) +
           " a side";
  }
  if (!stbi_info(full.c_str(), &w, &h, &channels)) {
    return "cannot read image '" + file + "': " + (claimed ? "a damaged PNG" : stbi_failure_reason());
  }
  // The earlier check covers PNG only; this one holds the other formats to the same limit.
  if (w > kMaxTextureSide || h > kMaxTextureSide) {
    return "cannot read image '" + file + "': " + std::to_string(w) + "x" + std::to_string(h) +
           " pixels, more than " + std::to_string(kMaxTextureSide) + " a side";
  }
  width = w;
  height = h;
  return {};
}

const std::vector<std::uint8_t>& Texture::pixels() {
  if (rgba.empty() && !decodeTried_ && isDataRelative(file)) {
    // Set before the attempt, so a file that fails to decode is not read again on every call; the
    // result then stays empty.
    decodeTried_ = true;
    int w = 0, h = 0, channels = 0;
    std::string full = (dataRoot_ / file).string();
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(full.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
    if (data) {
      width = w;
      height = h;
      rgba.assign(data.get(), data.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    }
  }
  return rgba;
}

std::uint32_t Texture::texel(int x, int y) {
  // Comes before the bounds check because a decode may update width and height.
  const auto& p = pixels();
  if (p.empty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Rows are stored one after another: x 1, y 2 at width 4 starts at byte 36. Red ends up in the
  // top byte, so 255, 128, 0, 255 gives 0xFF8000FF.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
  return (std::uint32_t(p[i]) << 24) | (std::uint32_t(p[i + 1]) << 16) |
         (std::uint32_t(p[i + 2]) << 8) | std::uint32_t(p[i + 3]);
}

}  // namespace bv::render
