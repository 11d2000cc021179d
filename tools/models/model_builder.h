#pragma once
// Building blocks of the generated models: meshes made of flat-shaded faces with a colour
// per vertex (boxes, bevelled boxes, prisms, cylinders, lathes, spheres), nodes with their
// rest pose, skins whose parts each follow one bone, and clips of keyed bone rotations.
// Everything is in engine coordinates (left-handed, +Y up, +Z forward, front faces clockwise);
// the writer mirrors it into glTF's. No randomness: the same code writes the same bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace bv::models {

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color = Color::white();
  int bone = -1;  // the one joint (index in the skin) a vertex of a skinned mesh follows
};

class MeshBuilder {
 public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  // Later shapes follow this joint of the skin (-1: none).
  void setBone(int joint) { bone_ = joint; }
  // Later shapes are placed by this matrix (identity by default).
  void setPlacement(const Matrix4x4& m) { placement_ = m; }
  void resetPlacement() { placement_ = Matrix4x4::identity(); }

  // A flat face through four corners in clockwise order seen from the front; uv in metres
  // along the face's edges (so tiled textures keep their scale).
  void quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
  void triangle(Vector3 a, Vector3 b, Vector3 c, Color color);
  // An axis-aligned box around `center` (before placement); `bevel` cuts its vertical edges.
  void box(Vector3 center, Vector3 size, Color color, float bevel = 0.0f);
  // A box whose top is narrower (a roof, a cabin): top size given separately, same centre line.
  void taperedBox(Vector3 baseCenter, Vector3 baseSize, Vector2 topSize, float height, Color color,
                  float topOffsetZ = 0.0f);
  // A closed prism of a polygon in the XY plane (clockwise seen from -Z), extruded along Z.
  void prismZ(const std::vector<Vector2>& outline, float z0, float z1, Color color);
  // A cylinder along `axis` (0 X, 1 Y, 2 Z) from `base`, with caps.
  void cylinder(Vector3 base, int axis, float radius, float length, int segments, Color color);
  // A surface of revolution around Y through the (radius, height) profile, bottom first.
  void lathe(Vector3 base, const std::vector<Vector2>& profile, int segments, Color color);
  void sphere(Vector3 center, Vector3 radii, int segments, int rings, Color color);

 private:
  Vertex make(Vector3 p, Vector3 n, Vector2 uv, Color c) const;
  int bone_ = -1;
  Matrix4x4 placement_;
};

struct Node {
  std::string name;
  int parent = -1;
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  Vector3 scale{1, 1, 1};
  int mesh = -1;  // index in ModelFile::meshes
  int skin = -1;  // index in ModelFile::skins
};

struct Skin {
  std::string name;
  std::vector<int> joints;  // node indices
};

struct Key {
  float time;
  Quaternion rotation;
};

struct Channel {
  int node = 0;
  std::vector<Key> rotations;
  std::vector<std::pair<float, Vector3>> positions;  // optional
};

struct Clip {
  std::string name;
  bool loop = true;
  std::vector<Channel> channels;
};

struct NamedMesh {
  std::string name;
  MeshBuilder mesh;
};

struct ModelFile {
  std::vector<Node> nodes;
  std::vector<NamedMesh> meshes;
  std::vector<Skin> skins;
  std::vector<Clip> clips;

  // A root node showing `mesh` at the origin; returns its index.
  int addMeshNode(const std::string& name, MeshBuilder mesh);
  int addNode(Node node);
  // World matrix of a node in its rest pose.
  Matrix4x4 restWorld(int node) const;
};

// The .glb bytes of a model file.
std::string writeGlb(const ModelFile& file);

// Palette of docs/art.md.
namespace palette {
inline constexpr Color asphalt{0.20f, 0.21f, 0.23f};
inline constexpr Color marking{0.92f, 0.92f, 0.85f};
inline constexpr Color pavement{0.62f, 0.61f, 0.58f};
inline constexpr Color concrete{0.72f, 0.70f, 0.66f};
inline constexpr Color brick{0.62f, 0.33f, 0.24f};
inline constexpr Color plaster{0.86f, 0.80f, 0.66f};
inline constexpr Color roof{0.36f, 0.24f, 0.20f};
inline constexpr Color window{0.30f, 0.45f, 0.58f};
inline constexpr Color door{0.35f, 0.22f, 0.14f};
inline constexpr Color grass{0.36f, 0.58f, 0.26f};
inline constexpr Color leaf{0.22f, 0.48f, 0.20f};
inline constexpr Color bark{0.38f, 0.26f, 0.16f};
inline constexpr Color water{0.18f, 0.42f, 0.60f};
inline constexpr Color metal{0.55f, 0.57f, 0.60f};
inline constexpr Color gunmetal{0.18f, 0.19f, 0.21f};
inline constexpr Color rubber{0.08f, 0.08f, 0.09f};
inline constexpr Color skin{0.87f, 0.68f, 0.53f};
inline constexpr Color gold{1.00f, 0.78f, 0.20f};
inline constexpr Color signal{0.10f, 0.85f, 0.90f};
inline constexpr Color white{1.0f, 1.0f, 1.0f};
}  // namespace palette

Color shade(Color c, float k);

}  // namespace bv::models
