#pragma once
// Checks a Detour tile's bytes before they are handed to the mesh. Detour trusts a tile's
// header counts and the indices inside it (polygon corners, neighbours, detail triangles, the
// bounding-volume tree, off-mesh links), so a tile read from a file that someone else wrote
// must be checked first: a lying count or index would make the mesh read or write outside the
// tile.

#include <cstddef>
#include <string>

namespace bv::navigation {

// Empty when the bytes are a well-formed tile of this Detour version, otherwise what is wrong.
std::string checkTileData(const unsigned char* data, std::size_t size);

}  // namespace bv::navigation
