// bv_material_gen DATA: writes the surface textures (textures/materials/<name>.png) and their
// materials (materials/city_<name>.json: white, the texture tiled at its size in metres).
// bv_material_gen --check DATA: exit status 1 when one is missing or differs (pictures are
// compared by their pixels, so another PNG encoder does not make them stale).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "material_textures.h"
#include "picture_file.h"

namespace fs = std::filesystem;
using bv::materials::kTextureSize;

namespace {

std::string pictureFile(const bv::materials::MaterialTexture& m) { return "textures/materials/" + m.name + ".png"; }
std::string materialFile(const bv::materials::MaterialTexture& m) { return "materials/city_" + m.name + ".json"; }

// Default stream formatting keeps six significant digits and drops trailing zeros, so 1.0 gives
// "1" and 1.0 / 3 gives "0.333333".
std::string number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Both modes build the text here, one to write it and the other to compare it, so changing even a
// space makes the existing material files stale until they are regenerated. The name goes in
// unescaped and must hold no quotes or backslashes.
std::string materialJson(const bv::materials::MaterialTexture& m) {
  // With UVs in metres the scale is repeats per metre: asphalt's 4 m tile gives 0.25, so 8 m of
  // road shows two repeats.
  std::string scale = number(1.0 / m.metresPerTile);
  return "{\n \"type\": \"Material\",\n \"name\": \"city_" + m.name + "\",\n \"color\": [" + number(m.color[0]) + ", " + number(m.color[1]) + ", " +
         number(m.color[2]) + ", " + number(m.color[3]) + "],\n \"mainTexture\": {\"type\": \"Texture\", \"file\": \"" + pictureFile(m) + "\"},\n" +
         " \"mainTextureScale\": [" + scale + ", " + scale + "]\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!(argc == 2 || check)) {
    std::fprintf(stderr, "usage: bv_material_gen [--check] DATA\n");
    return 2;
  }
  const fs::path root = argv[argc - 1];
  int stale = 0;
  if (!check) fs::create_directories(root / "textures/materials");
  for (const auto& m : bv::materials::materialTextures()) {
    // Each name in the table needs its own branch in paint(), which otherwise throws
    // std::invalid_argument, and nothing here catches it.
    std::vector<std::uint8_t> rgba = bv::materials::paintMaterialTexture(m.name);
    std::string json = materialJson(m);
    if (check) {
      if (!bv::tools::picturePixelsMatch(root / pictureFile(m), kTextureSize, kTextureSize, rgba)) {
        std::fprintf(stderr, "bv_material_gen: %s is missing or stale\n", pictureFile(m).c_str());
        ++stale;
      }
      // The text must match exactly, unlike the picture, which is compared by pixels.
      if (bv::tools::readTextFile(root / materialFile(m)) != json) {
        std::fprintf(stderr, "bv_material_gen: %s is missing or stale\n", materialFile(m).c_str());
        ++stale;
      }
      // Leaving the iteration here keeps --check from writing, and going on to the next material
      // reports every stale file in one run.
      continue;
    }
    // Four channels of one byte each make a row stride of 256 * 4 = 1024 bytes. A zero return
    // means failure.
    if (!stbi_write_png((root / pictureFile(m)).string().c_str(), kTextureSize, kTextureSize, 4, rgba.data(),
                        kTextureSize * 4)) {
      std::fprintf(stderr, "bv_material_gen: cannot write %s\n", pictureFile(m).c_str());
      return 1;
    }
    // Binary mode keeps each "\n" as one byte on Windows too. The stream creates no directories,
    // so materials/ must already exist under the root.
    std::ofstream out(root / materialFile(m), std::ios::binary);
    out << json;
    if (!out) {
      std::fprintf(stderr, "bv_material_gen: cannot write %s\n", materialFile(m).c_str());
      return 1;
    }
  }
  if (stale) std::fprintf(stderr, "bv_material_gen: rerun build/release/tools/bv_material_gen data\n");
  if (!check) std::printf("bv_material_gen: wrote %zu textures and materials under %s\n",
                          bv::materials::materialTextures().size(), root.string().c_str());
  // Only --check raises the count, by up to two per material; a failed write has already returned
  // 1.
  return stale ? 1 : 0;
}
