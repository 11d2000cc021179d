/*
 * Reads a binary glTF file into the engine's own nodes, clips and meshes, so nothing of the parsed
 * document is needed afterwards. Bytes pass through a header and nesting check, then tinygltf,
 * then ModelReader, which tests each index, range and count it follows before using it.
 * ModelReader works in a fixed order: nodes first, because they set the index map that clips and
 * skins translate through, then clips, then meshes, whose skeletons copy both. Positions,
 * rotations and bind matrices are mirrored in z on the way in. A failure at any stage leaves a
 * message in the caller's error string and yields a null model.
 */
#include "platform/render/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/data_path.h"
#include "platform/core/json_file.h"
#include "platform/core/reflect.h"
#include "platform/render/mesh.h"

// The glTF reader: no file system (buffers and images outside the .glb are refused) and no
// image decoder (the engine's textures are separate files).
#include <fstream>
#include <sstream>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace bv::render {

namespace {

// 32 MiB, the size limit fromFile gives when it reads a file; fromBytes does not test it.
constexpr std::size_t kMaxModelBytes = 32u << 20;
// 1,048,576. The same limit applies to the element count of one accessor, whatever it holds
// (vertices, indices, key times), and to the vertices of one mesh summed over its primitives.
constexpr std::size_t kMaxVertices = 1u << 20;
constexpr int kMaxJsonNesting = 64;

// glTF is right-handed and the engine left-handed, so z changes sign: (1, 2, 3) becomes (1, 2,
// -3). Positions, normals, rotations and bind matrices must all go through the same mirror, or
// skinned and animated parts drift away from their meshes.
Vector3 mirrored(Vector3 v) { return {v.x, v.y, -v.z}; }
// Mirroring z reverses turns about x and y but leaves turns about z alone, so x and y change sign
// here while z and w stay.
Quaternion mirrored(Quaternion q) { return {-q.x, -q.y, q.z, q.w}; }
Matrix4x4 mirrored(const Matrix4x4& m) {
  // S * M * S with S = diag(1, 1, -1, 1): negate row 2 and column 2 (the corner twice).
  Matrix4x4 r = m;
  // At i = 2 both statements hit element 10, which therefore ends unchanged. Elements 2, 6 and 14
  // and elements 8, 9 and 11 are each negated once. The pattern is symmetric, so it gives the
  // right result whether the sixteen floats are stored by rows or by columns.
  for (int i = 0; i < 4; ++i) {
    r.m[static_cast<std::size_t>(i * 4 + 2)] = -r.m[static_cast<std::size_t>(i * 4 + 2)];
    r.m[static_cast<std::size_t>(2 * 4 + i)] = -r.m[static_cast<std::size_t>(2 * 4 + i)];
  }
  return r;
}

bool fileRefused(std::vector<unsigned char>*, std::string* err, const std::string& name, void*) {
  if (err) *err = "refers to the outside file '" + name + "'";
  return false;
}
// Answers that no path exists, so a search for an outside buffer ends without touching the disk.
bool fileAbsent(const std::string&, void*) { return false; }
std::string sameName(const std::string& name, void*) { return name; }
bool writeRefused(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}
// Returning true lets a model with embedded images load although its pixels are never decoded;
// false would make tinygltf fail the whole file.
bool imageKeptUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                        const unsigned char*, int, void*) {
  return true;
}

// The JSON chunk of a .glb, to check its nesting before the reader walks it.
bool jsonChunk(const std::string& bytes, std::string_view& json, std::string& error) {
  // Copies four bytes out because the address may be unaligned. It does no bounds check, so the
  // size test below has to come before any use of it.
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  // Twenty bytes cover the 12-byte file header and the 8-byte header of the first chunk. Passing
  // this test also keeps the subtraction of 20 from the size, further down, from wrapping.
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
    error = "not a binary glTF file";
    return false;
  }
  if (word(4) != 2) {
    error = "glTF version " + std::to_string(word(4)) + " (only 2 is read)";
    return false;
  }
  // The word at 12 is the chunk's length and the one at 16 its type. A length that exactly fills
  // the rest of the file is accepted.
  std::uint32_t length = word(12);
  if (word(16) != 0x4E4F534Au || length > bytes.size() - 20) {
    error = "the file's JSON chunk is missing or cut short";
    return false;
  }
  // A view into the caller's bytes, not a copy: it is valid only while that string lives
  // unchanged.
  json = std::string_view(bytes).substr(20, length);
  return true;
}

}  // namespace

// Turns a parsed glTF document into the engine's model, checking everything it indexes.
class ModelReader {
 public:
  // Keeps references to both arguments, which must outlive the reader. After a failed read the
  // output may be partly filled and has to be thrown away, as fromBytes does.
  ModelReader(const tinygltf::Model& gltf, Model& out) : gltf_(gltf), out_(out) {}

  bool read(std::string& error) {
    // The order matters: readClips and readSkin look nodes up in remap_, which readNodes fills,
    // and readSkin copies the finished nodes and clips into each skeleton. The first failure stops
    // the chain with its message in place.
    return readNodes(error) && readClips(error) && readMeshes(error);
  }

 private:
  // Floats of an accessor, `components` per element; integer components normalised when
  // the accessor says so.
  bool floats(int index, int components, std::vector<float>& out, std::string& error) const {
    const tinygltf::Accessor* a = accessor(index, error);
    if (!a) return false;
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a->type)) != components) {
      error = "accessor " + std::to_string(index) + " has the wrong number of components";
      return false;
    }
    const unsigned char* base = nullptr;
    std::size_t stride = 0;
    // The range is proven before the resize, so an accessor cannot claim a large count without
    // bytes in the buffer to back it.
    if (!span(*a, base, stride, error)) return false;
    out.resize(a->count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a->count; ++i) {
      const unsigned char* e = base + i * stride;
      for (int c = 0; c < components; ++c) {
        float v = 0.0f;
        switch (a->componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, e + c * 4, 4); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // A normalised byte maps 0..255 to 0..1, so 51 becomes 0.2. Without the flag it stays
            // 51, which is how joint numbers come through unharmed.
            v = e[c] / (a->normalized ? 255.0f : 1.0f);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s = 0;
            std::memcpy(&s, e + c * 2, 2);
            v = s / (a->normalized ? 65535.0f : 1.0f);
            break;
          }
          default:
            error = "accessor " + std::to_string(index) + " has an unsupported component type";
            return false;
        }
        // Refusing NaN and infinity here matters to the callers: NaN compares false with
        // everything, so it would slip through the joint range test in readPrimitive and upset the
        // sorted-times test in readClips.
        if (!std::isfinite(v)) {
          error = "accessor " + std::to_string(index) + " holds a number that is not finite";
          return false;
        }
        out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
      }
    }
    return true;
  }

  bool indices(int index, std::vector<int>& out, std::string& error) const {
    const tinygltf::Accessor* a = accessor(index, error);
    if (!a) return false;
    const unsigned char* base = nullptr;
    std::size_t stride = 0;
    if (a->type != TINYGLTF_TYPE_SCALAR || !span(*a, base, stride, error)) {
      // span has already written its own message if it was the one to fail; this one is used when
      // the type test failed. It relies on error being empty on entry.
      if (error.empty()) error = "index accessor " + std::to_string(index) + " is not scalar";
      return false;
    }
    out.resize(a->count);
    for (std::size_t i = 0; i < a->count; ++i) {
      const unsigned char* e = base + i * stride;
      std::uint32_t v = 0;
      switch (a->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = e[0]; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s = 0;
          std::memcpy(&s, e, 2);
          v = s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, e, 4); break;
        default:
          error = "index accessor " + std::to_string(index) + " has an unsupported type";
          return false;
      }
      // Keeps the cast to int from going negative. It is a coarse limit; readPrimitive compares
      // each index with the primitive's real vertex count afterwards.
      if (v > kMaxVertices) {
        error = "index accessor " + std::to_string(index) + " holds an index out of range";
        return false;
      }
      out[i] = static_cast<int>(v);
    }
    return true;
  }

  // Returns a pointer into the parsed document, or null with the error set. An index of -1, which
  // readPrimitive passes for a missing POSITION, is refused here like any other bad index.
  const tinygltf::Accessor* accessor(int index, std::string& error) const {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) {
      error = "accessor " + std::to_string(index) + " does not exist";
      return nullptr;
    }
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) {
      error = "accessor " + std::to_string(index) + " is sparse (not read)";
      return nullptr;
    }
    if (a.count > kMaxVertices) {
      error = "accessor " + std::to_string(index) + " has too many elements";
      return nullptr;
    }
    return &a;
  }

  // Where the accessor's elements start and how far apart they are, once the whole range is
  // known to lie inside its buffer view and the view inside its buffer.
  bool span(const tinygltf::Accessor& a, const unsigned char*& base, std::size_t& stride,
            std::string& error) const {
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= gltf_.bufferViews.size()) {
      error = "an accessor has no valid buffer view";
      return false;
    }
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size()) {
      error = "a buffer view has no valid buffer";
      return false;
    }
    const std::vector<unsigned char>& data = gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    // tinygltf answers -1 for types it does not know; that must be caught before the casts to an
    // unsigned size below.
    if (componentSize <= 0 || components <= 0) {
      error = "an accessor has an unknown type";
      return false;
    }
    std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    // A stride of zero means the elements are tightly packed. Interleaved data gives a larger one,
    // for example 32 bytes between positions of 12 bytes each.
    stride = view.byteStride ? view.byteStride : element;
    // The offset is compared first so that the subtraction after it cannot wrap. A stride smaller
    // than one element is refused under the same message.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
        stride < element) {
      error = "a buffer view lies outside its buffer";
      return false;
    }
    // The last element needs no padding after it: three elements of 12 bytes at stride 16 need 2 *
    // 16 + 12 = 44 bytes, not 48.
    std::size_t needed = a.count == 0 ? 0 : a.byteOffset + stride * (a.count - 1) + element;
    // The separate test of the offset covers an empty accessor, whose need is 0, and an offset so
    // large that the sum above wraps to a small number.
    if (a.byteOffset > view.byteLength || needed > view.byteLength) {
      error = "an accessor reads past its buffer view";
      return false;
    }
    base = data.data() + view.byteOffset + a.byteOffset;
    return true;
  }

  // Nodes in an order where parents come first, each with at most one parent.
  bool readNodes(std::string& error) {
    const std::size_t n = gltf_.nodes.size();
    std::vector<int> parent(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
      for (int child : gltf_.nodes[i].children) {
        // A parent already set means the child is listed twice, by two nodes or twice by one. With
        // that excluded, the walk below adds each node at most once and must end, even when there
        // are cycles.
        if (child < 0 || static_cast<std::size_t>(child) >= n || parent[static_cast<std::size_t>(child)] != -1 ||
            static_cast<std::size_t>(child) == i) {
          error = "node '" + gltf_.nodes[i].name + "' has an invalid or shared child";
          return false;
        }
        parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
      }
    }
    // Breadth first from the roots; a node never reached sits on a cycle.
    std::vector<int> order;
    for (std::size_t i = 0; i < n; ++i)
      if (parent[i] == -1) order.push_back(static_cast<int>(i));
    // order grows while it is walked, so the loop goes by index and reads the size anew each time.
    for (std::size_t k = 0; k < order.size(); ++k) {
      for (int child : gltf_.nodes[static_cast<std::size_t>(order[k])].children) order.push_back(child);
    }
    if (order.size() != n) {
      error = "the node hierarchy has a cycle";
      return false;
    }
    remap_.assign(n, -1);
    // With node 1 the parent of node 0, order is {1, 0} and remap_ becomes {1, 0}: source node 1
    // is stored first, and node 0 after it with parent 0. A stored parent's index is thus always
    // below its child's, and one forward pass can combine transforms.
    for (std::size_t k = 0; k < n; ++k) remap_[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    for (int source : order) {
      const tinygltf::Node& g = gltf_.nodes[static_cast<std::size_t>(source)];
      ModelNode node;
      node.name = g.name;
      int p = parent[static_cast<std::size_t>(source)];
      node.parent = p < 0 ? -1 : remap_[static_cast<std::size_t>(p)];
      if (g.translation.size() == 3)
        node.position = mirrored(Vector3{float(g.translation[0]), float(g.translation[1]), float(g.translation[2])});
      if (g.rotation.size() == 4)
        node.rotation = mirrored(Quaternion{float(g.rotation[0]), float(g.rotation[1]), float(g.rotation[2]),
                                            float(g.rotation[3])});
      // Scale is not mirrored: flipping z before and after scaling along the axes cancels out.
      // Parts of the transform that the file leaves out keep ModelNode's defaults.
      if (g.scale.size() == 3) node.scale = {float(g.scale[0]), float(g.scale[1]), float(g.scale[2])};
      if (!g.matrix.empty()) {
        error = "node '" + g.name + "' uses a matrix (only translation, rotation and scale are read)";
        return false;
      }
      out_.nodes.push_back(std::move(node));
    }
    return true;
  }

  bool readClips(std::string& error) {
    for (const tinygltf::Animation& animation : gltf_.animations) {
      ModelClip clip;
      clip.name = animation.name;
      // A clip loops unless its extras hold a boolean "loop" set to false; a missing value or one
      // of another type leaves it looping.
      clip.loop = !(animation.extras.Has("loop") && animation.extras.Get("loop").IsBool() &&
                    !animation.extras.Get("loop").Get<bool>());
      for (const tinygltf::AnimationChannel& channel : animation.channels) {
        if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size() ||
            channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= remap_.size()) {
          error = "animation '" + animation.name + "' has a channel without a valid sampler or node";
          return false;
        }
        const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
        if (sampler.interpolation == "CUBICSPLINE") {
          error = "animation '" + animation.name + "' uses cubic splines (not read)";
          return false;
        }
        ModelTrack track;
        track.node = remap_[static_cast<std::size_t>(channel.target_node)];
        int components = 3;
        if (channel.target_path == "translation") {
          track.property = ModelTrack::Property::Position;
        } else if (channel.target_path == "rotation") {
          track.property = ModelTrack::Property::Rotation;
          components = 4;
        } else if (channel.target_path == "scale") {
          track.property = ModelTrack::Property::Scale;
        } else {
          // Skipped before any accessor is read, so morph data in a form this reader refuses does
          // not fail the file.
          continue;  // morph weights: nothing of ours uses them
        }
        std::vector<float> values;
        if (!floats(sampler.input, 1, track.times, error) || !floats(sampler.output, components, values, error))
          return false;
        // Each key needs exactly one value: five rotation keys need 20 floats, five positions 15.
        // Equal neighbouring times pass, since sorted does not mean strictly rising. The test for
        // empty times also protects the back() call below.
        if (track.times.empty() || values.size() != track.times.size() * static_cast<std::size_t>(components) ||
            !std::is_sorted(track.times.begin(), track.times.end())) {
          error = "animation '" + animation.name + "' has keys that do not match their times";
          return false;
        }
        for (std::size_t k = 0; k < track.times.size(); ++k) {
          const float* v = values.data() + k * static_cast<std::size_t>(components);
          if (components == 4) {
            Quaternion q = mirrored(Quaternion{v[0], v[1], v[2], v[3]});
            track.values.push_back({q.x, q.y, q.z, q.w});
          } else {
            Vector3 p{v[0], v[1], v[2]};
            if (track.property == ModelTrack::Property::Position) p = mirrored(p);
            // Positions and scales share the four-float layout of rotations, with the last float
            // unused and set to 0.
            track.values.push_back({p.x, p.y, p.z, 0.0f});
          }
        }
        // The clip lasts as long as its latest key on any track that was read.
        clip.length = std::max(clip.length, track.times.back());
        clip.tracks.push_back(std::move(track));
      }
      out_.clips.push_back(std::move(clip));
    }
    return true;
  }

  // Fills a skeleton whose joints keep the skin's order, because vertices name joints by their
  // place in that list, while each entry holds an index into the reordered nodes.
  bool readSkin(int index, Skeleton& skeleton, std::string& error) const {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.skins.size()) {
      error = "skin " + std::to_string(index) + " does not exist";
      return false;
    }
    const tinygltf::Skin& skin = gltf_.skins[static_cast<std::size_t>(index)];
    if (skin.joints.empty() || skin.joints.size() > kMaxSkinJoints) {
      error = "skin '" + skin.name + "' has no joints or more than " + std::to_string(kMaxSkinJoints);
      return false;
    }
    for (int joint : skin.joints) {
      if (joint < 0 || static_cast<std::size_t>(joint) >= remap_.size()) {
        error = "skin '" + skin.name + "' names a joint that is not a node";
        return false;
      }
      skeleton.joints.push_back(remap_[static_cast<std::size_t>(joint)]);
    }
    // Identity stands for every joint when the skin gives no inverse bind matrices.
    skeleton.inverseBind.assign(skin.joints.size(), Matrix4x4::identity());
    if (skin.inverseBindMatrices >= 0) {
      std::vector<float> m;
      if (!floats(skin.inverseBindMatrices, 16, m, error)) return false;
      if (m.size() != skin.joints.size() * 16) {
        error = "skin '" + skin.name + "' has the wrong number of inverse bind matrices";
        return false;
      }
      for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        Matrix4x4 bind;
        std::copy(m.begin() + static_cast<std::ptrdiff_t>(j * 16), m.begin() + static_cast<std::ptrdiff_t>(j * 16 + 16),
                  bind.m.begin());
        skeleton.inverseBind[j] = mirrored(bind);
      }
    }
    // Copies, not references: a mesh handed out by itself still has the hierarchy and clips it
    // needs once the Model is gone.
    skeleton.nodes = out_.nodes;
    skeleton.clips = out_.clips;
    return true;
  }

  // Appends one primitive to the mesh, so that all primitives of a node end up in the same arrays.
  // On failure the mesh may be half extended, and the caller drops it.
  bool readPrimitive(const tinygltf::Primitive& p, const std::vector<double>& baseColor, Mesh& mesh,
                     int jointCount, std::string& error) {
    // -1 is the value tinygltf gives a primitive before a mode is set, and counts as triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      error = "a primitive is not made of triangles";
      return false;
    }
    auto attribute = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    std::vector<float> positions, normals, uvs, colors, joints, weights;
    if (!floats(attribute("POSITION"), 3, positions, error)) return false;
    std::size_t count = positions.size() / 3;
    // An absent attribute succeeds and leaves its array empty; a present one must match POSITION
    // in count, because the vertex loop below indexes them all with the same i.
    auto optional = [&](const char* name, int components, std::vector<float>& out) {
      int at = attribute(name);
      if (at < 0) return true;
      if (!floats(at, components, out, error)) return false;
      if (out.size() != count * static_cast<std::size_t>(components)) {
        error = std::string("attribute ") + name + " does not have one entry per vertex";
        return false;
      }
      return true;
    };
    if (!optional("NORMAL", 3, normals) || !optional("TEXCOORD_0", 2, uvs) || !optional("COLOR_0", 4, colors) ||
        !optional("JOINTS_0", 4, joints) || !optional("WEIGHTS_0", 4, weights))
      return false;
    if (normals.empty()) lackedNormals_ = true;
    if (jointCount > 0 && (joints.empty() || weights.empty())) {
      error = "a skinned primitive has no joints or weights";
      return false;
    }
    // Where this primitive's vertices begin in the merged mesh; its indices are shifted by this
    // much at the end.
    std::size_t first = mesh.vertices.size();
    if (first + count > kMaxVertices) {
      error = "a mesh has too many vertices";
      return false;
    }
    // The material's base colour is multiplied into the vertex colours, so a vertex red of 0.5
    // under a factor of 0.8 is stored as 0.4. This is the only material value carried into the
    // mesh.
    Color tint{float(baseColor[0]), float(baseColor[1]), float(baseColor[2]), float(baseColor[3])};
    for (std::size_t i = 0; i < count; ++i) {
      mesh.vertices.push_back(mirrored(Vector3{positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]}));
      // Missing normals and texture coordinates are filled with zeros so that the arrays stay one
      // entry per vertex when primitives with and without them are merged.
      mesh.normals.push_back(normals.empty() ? Vector3{}
                                             : mirrored(Vector3{normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]}));
      mesh.uv.push_back(uvs.empty() ? Vector2{} : Vector2{uvs[i * 2], uvs[i * 2 + 1]});
      Color c = colors.empty() ? Color::white()
                               : Color{colors[i * 4], colors[i * 4 + 1], colors[i * 4 + 2], colors[i * 4 + 3]};
      mesh.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
      if (jointCount > 0) {
        Vector4 j{joints[i * 4], joints[i * 4 + 1], joints[i * 4 + 2], joints[i * 4 + 3]};
        // All four joint numbers are tested, even those whose weight is zero, since they index the
        // skeleton's joints.
        for (float v : {j.x, j.y, j.z, j.w}) {
          if (v < 0.0f || v >= static_cast<float>(jointCount)) {
            error = "a vertex names a joint the skin does not have";
            return false;
          }
        }
        mesh.boneIndices.push_back(j);
        mesh.boneWeights.push_back({weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]});
      }
    }
    std::vector<int> triangles;
    if (p.indices >= 0) {
      if (!indices(p.indices, triangles, error)) return false;
    } else {
      // Without an index list the vertices are taken in order, three to a triangle.
      for (std::size_t i = 0; i < count; ++i) triangles.push_back(static_cast<int>(i));
    }
    if (triangles.size() % 3 != 0) {
      error = "a primitive's index count is not a multiple of three";
      return false;
    }
    for (int t : triangles) {
      // Tested against this primitive's own count before the shift; afterwards a bad index could
      // land on another primitive's vertex and go unnoticed. With 24 vertices already present,
      // index 5 becomes 29.
      if (static_cast<std::size_t>(t) >= count) {
        error = "a triangle names a vertex the primitive does not have";
        return false;
      }
      mesh.triangles.push_back(t + static_cast<int>(first));
    }
    return true;
  }

  // Builds a separate mesh for each node that names one, even when nodes share a glTF mesh,
  // because the name, skin and skeleton belong to the node.
  bool readMeshes(std::string& error) {
    for (std::size_t source = 0; source < gltf_.nodes.size(); ++source) {
      const tinygltf::Node& g = gltf_.nodes[source];
      if (g.mesh < 0) continue;
      if (static_cast<std::size_t>(g.mesh) >= gltf_.meshes.size()) {
        error = "node '" + g.name + "' names a mesh that does not exist";
        return false;
      }
      auto mesh = std::make_shared<Mesh>();
      mesh->name = g.name;
      std::shared_ptr<Skeleton> skeleton;
      if (g.skin >= 0) {
        skeleton = std::make_shared<Skeleton>();
        if (!readSkin(g.skin, *skeleton, error)) return false;
      }
      int jointCount = skeleton ? static_cast<int>(skeleton->joints.size()) : 0;
      // Reset for each mesh, since readPrimitive only ever sets it.
      lackedNormals_ = false;
      for (const tinygltf::Primitive& p : gltf_.meshes[static_cast<std::size_t>(g.mesh)].primitives) {
        std::vector<double> base{1, 1, 1, 1};
        if (p.material >= 0) {
          if (static_cast<std::size_t>(p.material) >= gltf_.materials.size()) {
            error = "a primitive of '" + g.name + "' names a material that does not exist";
            return false;
          }
          const auto& factor = gltf_.materials[static_cast<std::size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
          if (factor.size() == 4) base = factor;
        }
        if (!readPrimitive(p, base, *mesh, jointCount, error)) {
          error = "node '" + g.name + "': " + error;
          return false;
        }
      }
      // A primitive without normals would light as zero vectors: the whole mesh leaves its
      // normals empty instead, and whoever draws it computes them from the faces.
      if (lackedNormals_) mesh->normals.clear();
      mesh->skeleton = std::move(skeleton);
      // Runs last, on the arrays as they will be kept: after the normals may have been cleared and
      // the skeleton attached.
      std::string invalid = mesh->validate();
      if (!invalid.empty()) {
        error = "node '" + g.name + "': " + invalid;
        return false;
      }
      // Meshes are found by node name, so an unnamed node's mesh is checked but not kept, and of
      // several nodes with one name the last in file order wins.
      if (!g.name.empty()) out_.meshes_[g.name] = std::move(mesh);
    }
    return true;
  }

  const tinygltf::Model& gltf_;
  Model& out_;
  std::vector<int> remap_;  // glTF node index -> index in out_.nodes
  bool lackedNormals_ = false;  // of the mesh being read
};

// Exact match, first one wins, null if there is none. The pointer goes into clips and is good only
// while that vector is left unchanged.
const ModelClip* Skeleton::clip(const std::string& name) const {
  for (const ModelClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Model::reflect(TypeBuilder<Model>&) {}

// The index refers to the parents-first order, not the file's, and -1 means no such node.
int Model::findNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Mesh> Model::nodeMesh(const std::string& node) const {
  auto it = meshes_.find(node);
  return it == meshes_.end() ? nullptr : it->second;
}

std::shared_ptr<Model> Model::fromBytes(const std::string& bytes, std::string& error) {
  std::string_view json;
  if (!jsonChunk(bytes, json, error)) return nullptr;
  // Has to come before the tinygltf call below; a depth of exactly 64 still passes.
  if (jsonNestingDepth(json, kMaxJsonNesting) > kMaxJsonNesting) {
    error = "the file's JSON nests too deep";
    return nullptr;
  }
  tinygltf::TinyGLTF reader;
  reader.SetFsCallbacks({&fileAbsent, &sameName, &fileRefused, &writeRefused, nullptr});
  reader.SetImageLoader(&imageKeptUndecoded, nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  bool ok = false;
  // An exception from the reader becomes an ordinary error: ok stays false and its text replaces
  // whatever was collected. Warnings are not passed on.
  try {
    ok = reader.LoadBinaryFromMemory(&gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size()));
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = err.empty() ? "not a valid glTF file" : err;
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  ModelReader read(gltf, *model);
  if (!read.read(error)) return nullptr;
  return model;
}

std::shared_ptr<Model> Model::fromFile(const std::filesystem::path& dataRoot, const std::string& file,
                                       std::string& error) {
  // Checked before the name is joined to the data folder and opened.
  if (!isDataRelative(file)) {
    error = file + ": model files stay inside the data folder";
    return nullptr;
  }
  const std::filesystem::path relative(file);
  std::string bytes;
  if (!readSmallFile(dataRoot / relative, kMaxModelBytes, bytes, error)) {
    // fromBytes knows no file name, so the prefix is added here, for read errors and parse errors
    // alike.
    error = file + ": " + error;
    return nullptr;
  }
  std::shared_ptr<Model> model = fromBytes(bytes, error);
  if (!model) {
    error = file + ": " + error;
    return nullptr;
  }
  // The name is the file's without folder or extension: "props/crate.glb" gives "crate".
  model->name = relative.stem().string();
  return model;
}

void registerModelFiles() {
  // An empty part asks for the whole model. Otherwise the part is a node name: the model is
  // fetched through the database and that node's mesh returned, or null with an error if the node
  // is unknown or has no mesh.
  registerFileAssetLoader(".glb", [](AssetDatabase& database, const std::string& file, const std::string& part,
                                     std::string& error) -> std::shared_ptr<Asset> {
    if (part.empty()) return Model::fromFile(database.dataRoot(), file, error);
    auto model = database.load<Model>(file, error);
    if (!model) return nullptr;
    std::shared_ptr<Mesh> mesh = model->nodeMesh(part);
    if (!mesh) error = file + ": no node '" + part + "' with a mesh";
    return mesh;
  });
}

}  // namespace bv::render
