#pragma once
// What the mini-map's camera draws over the city it sees: a round mark for every marker the
// map shows (in the marker's colour, ringed dark so it reads on any ground) and an arrow for
// the followed target, pointing where it faces. Shapes lie flat on a plane just below the
// map camera and keep their size on the picture whatever the map's range. No GL here.

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace bv {
class Runtime;
}

namespace bv::render {
class Camera;
}

namespace bv::frontend {

// Flat triangles in world space, three vertices each.
struct MapShapes {
  std::vector<Vector3> positions;
  std::vector<Color> colors;
  bool empty() const { return positions.empty(); }
};

// The shapes for `camera` when it is the camera of the scene's mini-map; nothing otherwise.
void collectMapMarks(Runtime& runtime, const render::Camera& camera, MapShapes& out);

}  // namespace bv::frontend
