#pragma once
// Model: a binary glTF 2.0 file (".glb") read once per run and shared. Its nodes keep their
// names, hierarchy and rest pose; each node with a mesh offers it as a `Mesh` (all primitives
// merged, the material's base colour multiplied into the vertex colours), and a skinned
// node's mesh carries its skin: bone weights, inverse bind matrices and the skeleton with the
// file's animation clips. Scenes name a node's mesh as "models/city.glb#Tree".
//
// The file is outside input: its size is capped, every accessor is checked against its
// buffer, indices against the vertex count, joints against the skin, and the hierarchy for
// cycles. Buffers and images outside the file are never read. Coordinates are mirrored on Z
// (glTF is right-handed, the engine left-handed). Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace bv::render {

class Mesh;

struct ModelNode {
  std::string name;
  int parent = -1;  // index in Model::nodes, -1 for a root; parents come before children
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  Vector3 scale{1.0f, 1.0f, 1.0f};
};

// One animated property of one node over time (linear between keys; rotations by slerp).
struct ModelTrack {
  enum class Property { Position, Rotation, Scale };
  int node = 0;
  Property property = Property::Position;
  std::vector<float> times;    // rising
  std::vector<Vector4> values; // xyz (w unused) or a quaternion's xyzw
};

struct ModelClip {
  std::string name;
  float length = 0.0f;
  bool loop = false;  // a clip loops unless the file's extras say {"loop": false}
  std::vector<ModelTrack> tracks;
};

// The most joints a skin may have: the renderer poses a skinned mesh with a uniform array of
// this many bone matrices (GL ES 3.0 guarantees room for it in the vertex shader).
inline constexpr std::size_t kMaxSkinJoints = 32;

// What a skinned mesh needs to be posed: the file's node hierarchy, the joints of its skin
// (node indices) with their inverse bind matrices, and the clips.
struct Skeleton {
  std::vector<ModelNode> nodes;
  std::vector<int> joints;
  std::vector<Matrix4x4> inverseBind;
  std::vector<ModelClip> clips;
  const ModelClip* clip(const std::string& name) const;
};

class Model : public Asset {
  BV_ASSET(Model, Asset)
 public:
  std::vector<ModelNode> nodes;
  std::vector<ModelClip> clips;

  // The mesh of the node of that name; null when there is none.
  std::shared_ptr<Mesh> nodeMesh(const std::string& node) const;
  int findNode(const std::string& name) const;

  // Reads a .glb from memory; null with `error` set when it is not a valid model.
  static std::shared_ptr<Model> fromBytes(const std::string& bytes, std::string& error);
  // Reads a data-relative .glb file (at most 32 MiB, a regular file inside the data folder).
  static std::shared_ptr<Model> fromFile(const std::filesystem::path& dataRoot,
                                         const std::string& file, std::string& error);

  static void reflect(TypeBuilder<Model>& t);

 private:
  std::map<std::string, std::shared_ptr<Mesh>> meshes_;  // by node name
  friend class ModelReader;
};

// Makes "x.glb" and "x.glb#Node" references loadable by the asset database.
void registerModelFiles();

}  // namespace bv::render
