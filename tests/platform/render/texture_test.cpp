/*
 * Checks how textures are made from raw bytes and from files named in JSON asset descriptions. The
 * file tests write a good PNG, a text file posing as one and a PNG with a false size into a
 * temporary data folder, then load them through the runtime's asset store. They cover two stages:
 * loading reads the size, and the pixels are decoded when first asked for. Refused descriptions
 * must return null with a message that names the reason.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/runtime.h"
#include "platform/render/register_render_types.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace bv::render {
namespace {

namespace fs = std::filesystem;

TEST(TextureTest, FromPixelsChecksTheSize) {
  auto texture = Texture::fromPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_NE(nullptr, texture);
  EXPECT_EQ(2, texture->width);
  // A texel packs its four bytes with the first one highest, so 5, 6, 7, 8 reads as 0x05060708.
  EXPECT_EQ(0x05060708u, texture->texel(1, 0));
  // Column 2 is just outside a texture two pixels wide, and reading there gives 0.
  EXPECT_EQ(0u, texture->texel(2, 0));
  // Four bytes are one pixel, while 2 x 2 needs sixteen.
  EXPECT_EQ(nullptr, Texture::fromPixels(2, 2, {1, 2, 3, 4}));
  // Zero bytes do match 0 x 0, so an empty texture is refused for its size rather than for a
  // mismatch.
  EXPECT_EQ(nullptr, Texture::fromPixels(0, 0, {}));
}

class TextureFileTest : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("bv_texture_test_" + std::to_string(::getpid()));
  Runtime runtime;
  void SetUp() override {
    registerRenderTypes();
    fs::create_directories(root / "ui");
    runtime.assets().setDataRoot(root);
    // Two rows of three RGBA pixels. The values differ from pixel to pixel, so swapped rows,
    // columns or channels would show up in the texel checks.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                    9,   9, 9, 9,   1, 2,   3, 4,   5, 6, 7,   8};
    // The last argument is the length of a row in bytes: 3 pixels of 4 bytes. The writer returns 0
    // on failure, which stops the test here.
    ASSERT_NE(0, stbi_write_png((root / "ui/logo.png").c_str(), 3, 2, 4, pixels, 3 * 4));
    std::ofstream(root / "ui/broken.png") << "not a picture";
    // A real PNG whose header claims 65535 x 65535: refused for its size, not as "unknown".
    std::ifstream in(root / "ui/logo.png", std::ios::binary);
    // The stream buffer iterators copy raw bytes without skipping whitespace, and the extra
    // parentheses keep the line from being read as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG header stores the width at bytes 16 to 19 and the height at 20 to 23, highest byte
    // first, so 00 00 FF FF makes 65535 for each.
    for (int at : {16, 17, 20, 21}) bytes[static_cast<size_t>(at)] = '\0';
    for (int at : {18, 19, 22, 23}) bytes[static_cast<size_t>(at)] = '\xff';
    std::ofstream(root / "ui/huge.png", std::ios::binary) << bytes;
  }
  void TearDown() override { fs::remove_all(root); }
  AssetRef<Texture> load(const std::string& json, std::string& error) {
    // The cast keeps a null result null, so callers can test for failure directly.
    return std::static_pointer_cast<Texture>(
        runtime.assets().fromJson(Json::parse(json), typeOf<Texture>(), "", error));
  }
};

TEST_F(TextureFileTest, ReadsTheSizeAtLoadAndThePixelsOnFirstUse) {
  std::string error;
  auto texture = load(R"({"type": "Texture", "file": "ui/logo.png"})", error);
  ASSERT_NE(nullptr, texture) << error;
  EXPECT_EQ(3, texture->width);
  EXPECT_EQ(2, texture->height);
  // This must come before pixels() is called, since that call is what brings the pixels in.
  EXPECT_FALSE(texture->hasPixels());
  EXPECT_EQ(3u * 2u * 4u, texture->pixels().size());
  EXPECT_EQ(0x00FF00FFu, texture->texel(1, 0));
  // The last pixel of the second row, which shows that rows run from the top down.
  EXPECT_EQ(0x05060708u, texture->texel(2, 1));
}

TEST_F(TextureFileTest, RefusesMissingBrokenAndOutsideFiles) {
  // Each pair is a description and a piece of the message it must produce. Render textures go
  // through the same loader but have their own size limits and refuse a file.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "Texture", "file": "ui/none.png"})", "cannot read image 'ui/none.png'"},
      {R"({"type": "Texture", "file": "ui/broken.png"})", "cannot read image"},
      {R"({"type": "Texture", "file": "ui/huge.png"})",
       "cannot read image 'ui/huge.png': a PNG of 65535x65535 pixels, more than 16384 a side"},
      {R"({"type": "Texture", "file": "../secret.png"})", "inside the data folder"},
      {R"({"type": "Texture", "file": "/etc/passwd"})", "inside the data folder"},
      {R"({"type": "Texture", "width": -1})", "cannot be negative"},
      {R"({"type": "RenderTexture", "width": 0, "height": 64})", "a width and height from 1 to 4096, not 0x64"},
      {R"({"type": "RenderTexture", "width": 64, "height": 5000})", "not 64x5000"},
      {R"({"type": "RenderTexture", "width": 8, "height": 8, "file": "ui/logo.png"})", "takes no file"},
  };
  for (const auto& [json, expected] : cases) {
    std::string error;
    EXPECT_EQ(nullptr, load(json, error)) << json;
    EXPECT_NE(std::string::npos, error.find(expected)) << error;
  }
}

}  // namespace
}  // namespace bv::render
