#pragma once
// The world's surface textures: asphalt, brick, concrete, grass, water, metal and glass, each
// a square tile that repeats without a seam. They are detail maps, near white: the models'
// vertex colours give the hue and a texture only its grain (mortar, cracks, blades, ripples),
// so one brick texture serves red houses and yellow shops alike. Each tile has a plain corner
// (the image's bottom-left texels, at the tile's mean) that faces which must stay plain
// (windows, doors, markings) sample with a constant UV. Integer arithmetic and a hash of our
// own: the same pixels on every machine.

#include <cstdint>
#include <string>
#include <vector>

namespace bv::materials {

inline constexpr int kTextureSize = 256;
inline constexpr int kPlainTexels = 8;  // side of the plain corner

struct MaterialTexture {
  std::string name;      // "asphalt": textures/materials/asphalt.png, materials/city_asphalt.json
  double metresPerTile;  // the size one tile covers on a surface whose UVs are in metres
  double color[4];       // the material's colour: white but for water, which is see-through
};

// Every surface texture, in a fixed order.
const std::vector<MaterialTexture>& materialTextures();

// A UV (both coordinates, in metres) that samples the plain corner of every tile of 1.4 to
// 20 m: the texel it lands on, 256 * 0.04 / tile, stays between the corner's edges (0.5 to 7.5).
inline constexpr float kPlainUvMetres = 0.04f;
const MaterialTexture& materialTexture(const std::string& name);

// RGBA rows from the top, kTextureSize a side.
std::vector<std::uint8_t> paintMaterialTexture(const std::string& name);

}  // namespace bv::materials
