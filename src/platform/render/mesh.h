#pragma once
// Mesh: vertex positions, texture coordinates, normals and triangles (three vertex
// indices each, clockwise seen from the front: left-handed, like the rest of the engine).
// Loaded from data as explicit arrays or as a built-in primitive
// (`{"type": "Mesh", "primitive": "Quad"}`), or built at run time. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/math/vector2.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace bv::render {

struct Skeleton;

enum class PrimitiveType { None, Cube, Quad, Plane, Sphere };
inline std::array<const char*, 5> bvEnumNames(PrimitiveType) {
  return {"None", "Cube", "Quad", "Plane", "Sphere"};
}

struct Bounds {
  Vector3 min;
  Vector3 max;
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

class Mesh : public Asset {
  BV_ASSET(Mesh, Asset)
 public:
  PrimitiveType primitive = PrimitiveType::None;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;       // empty, or one per vertex
  std::vector<Vector3> normals;  // empty, or one per vertex
  std::vector<int> triangles;    // a multiple of three, each below vertexCount()
  // From model files (docs/art.md): a colour per vertex (empty: white), and for a skinned
  // mesh up to four bones per vertex (indices into the skeleton's joints) with their weights.
  std::vector<Color> colors;
  std::vector<Vector4> boneIndices;
  std::vector<Vector4> boneWeights;
  std::shared_ptr<const Skeleton> skeleton;  // null for a rigid mesh

  // Built-in shapes, all centred on the origin:
  //   Cube   1 x 1 x 1, four vertices per face (24), each face's uv spanning 0..1;
  //   Quad   1 x 1 in the XY plane facing -Z; vertices bottom-left, bottom-right,
  //          top-left, top-right with uv (0,0) (1,0) (0,1) (1,1);
  //   Plane  10 x 10 in the XZ plane facing +Y, 11 x 11 vertices;
  //   Sphere radius 0.5, 24 segments around by 16 rings, uv by longitude and latitude.
  static std::shared_ptr<Mesh> create(PrimitiveType type);

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Empty when the arrays agree, else what is wrong.
  std::string validate() const;
  Bounds bounds() const;
  // A copy named "<name> Instance" (MeshFilter::mesh()).
  std::shared_ptr<Mesh> instance() const;

  std::string afterLoad(const std::filesystem::path& dataRoot) override;
  static void reflect(TypeBuilder<Mesh>& t);
};

}  // namespace bv::render
