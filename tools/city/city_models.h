#pragma once
// The city's looks: one mesh per piece of the layout, built at the piece's real size in
// metres (storeys of 3 m, lanes, kerbs) and then divided by that size, because each piece is
// a static box whose scale gives its collider its size. Shared pieces (trees, lamps, the hills
// on the horizon) are one mesh drawn many times.

#include <cstdint>
#include <string>

#include "model_builder.h"

namespace bv::city {

enum class BuildingKind { Tower, Block, Shop, House };

// A building of width x height x depth (x, y, z) standing on y = 0 of a unit box centred on
// the origin, facing the streets on all sides; `seed` varies windows and roof.
models::MeshBuilder building(BuildingKind kind, double width, double height, double depth, std::uint64_t seed);
// A street along z (or along x when `alongX`), with asphalt, pavements, kerbs, a dashed centre
// line, and zebra crossings either side of each crossing at `crossings` (positions along it,
// from its start). The parts inside a crossing are left out when `skipCrossings`.
models::MeshBuilder street(double width, double length, bool alongX, const std::vector<double>& crossings,
                           bool skipCrossings);
models::MeshBuilder flatGround(double sx, double sy, double sz, Color top, Color side);
models::MeshBuilder park(double size, double height);
models::MeshBuilder water(double sx, double sy, double sz);
models::MeshBuilder pier(double sx, double sy, double sz);
models::MeshBuilder helipad(double sx, double sy, double sz);
models::MeshBuilder tree(double sx, double sy, double sz);
// A red and white crash barrier along x, its rails on the +z face (the side it guards).
models::MeshBuilder barrier(double sx, double sy, double sz);
// Shown at their real size (scale 1): a street lamp, and a ring of low hills round the world.
models::MeshBuilder lamp();
models::MeshBuilder hills(double radius);

}  // namespace bv::city
