/*
 * Builds flat-shaded triangle meshes from simple solids and packs a whole model into one binary
 * glTF string. The solids break down into quad and triangle, which append their own vertices
 * through make; make bakes in the placement and the bone current at that moment, so both have to
 * be set before the shape they are meant for. ModelFile ties meshes, nodes, skins and clips
 * together by index. writeGlb reads those tables without changing them, mirrors z, rounds the
 * floats and gathers the arrays in a BinaryBuffer, whose accessor numbers the JSON part then
 * refers to.
 */
#include "model_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace bv::models {

namespace {

constexpr float kPi = 3.14159265358979f;
using Json = nlohmann::ordered_json;

Vector3 faceNormal(Vector3 a, Vector3 b, Vector3 c) {
  // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
  return Vector3::cross(b - a, c - a).normalized();
}

// Rounds to a fixed grid so the file never depends on the last bit of a sine.
float snap(float v) { return std::round(v * 65536.0f) / 65536.0f; }

}  // namespace

// Alpha is kept and the colour channels stop at 1: {0.5, 0.9, 0.2} with k = 1.2 gives {0.6, 1,
// 0.24}.
Color shade(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

// The bone is stored as it is now, so a later setBone leaves vertices already made alone.
Vertex MeshBuilder::make(Vector3 p, Vector3 n, Vector2 uv, Color c) const {
  Vertex v;
  v.position = placement_.multiplyPoint3x4(p);
  v.normal = placement_.multiplyVector(n).normalized();
  v.uv = uv;
  v.color = c;
  v.bone = bone_;
  return v;
}

// Each face gets four vertices of its own; sharing corners with a neighbour would force one normal
// on both faces and lose the flat shading.
void MeshBuilder::quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  Vector3 n = faceNormal(a, b, c);
  // When a, b and c fall on one line the other half of the face supplies the normal. This happens
  // when the top of a taperedBox has no width: its front face has b equal to c.
  if (n.sqrMagnitude() < 1e-12f) n = faceNormal(a, c, d);
  // Measured before placement, and on two edges only, so c takes the same width and height even
  // where the face is not a rectangle.
  float width = (b - a).magnitude(), height = (d - a).magnitude();
  auto base = static_cast<std::uint32_t>(vertices.size());
  // a is the lower left seen from the front: uv grows to b (along) and to d (up).
  vertices.push_back(make(a, n, {0, 0}, color));
  vertices.push_back(make(b, n, {width, 0}, color));
  vertices.push_back(make(c, n, {width, height}, color));
  vertices.push_back(make(d, n, {0, height}, color));
  // Split along the diagonal a to c, both halves wound as the corners were given: base 8 yields 8,
  // 9, 10 and 8, 10, 11.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
  Vector3 n = faceNormal(a, b, c);
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(make(a, n, {0, 0}, color));
  vertices.push_back(make(b, n, {(b - a).magnitude(), 0}, color));
  // The uv triangle has its right angle at a, with b along u and c along v, whatever the real
  // angle is.
  vertices.push_back(make(c, n, {0, (c - a).magnitude()}, color));
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::box(Vector3 center, Vector3 size, Color color, float bevel) {
  Vector3 h = size * 0.5f;
  // The cut may take at most 90% of the smaller half size, so opposite corners never meet: a box
  // 0.1 by 0.04 in plan asked for 0.04 gets 0.018. Sizes must not be negative, because std::clamp
  // needs its upper limit to be no less than the lower.
  float b = std::clamp(bevel, 0.0f, std::min(h.x, h.z) * 0.9f);
  if (b <= 0.0f) {
    // taperedBox starts from the centre of the base, hence the step down by half the height.
    taperedBox({center.x, center.y - h.y, center.z}, size, {size.x, size.z}, size.y, color);
    return;
  }
  // An octagon in plan: the four sides, four cut corners, and flat top and bottom.
  std::vector<Vector2> ring = {{-h.x + b, -h.z}, {h.x - b, -h.z}, {h.x, -h.z + b}, {h.x, h.z - b},
                               {h.x - b, h.z},  {-h.x + b, h.z}, {-h.x, h.z - b}, {-h.x, -h.z + b}};
  float y0 = center.y - h.y, y1 = center.y + h.y;
  auto at = [&](Vector2 p, float y) { return Vector3{center.x + p.x, y, center.z + p.y}; };
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vector2 p = ring[i], q = ring[(i + 1) % ring.size()];
    // Going round counter-clockwise seen from above; seen from outside, p is on the left.
    quad(at(p, y0), at(p, y1), at(q, y1), at(q, y0), color);
  }
  // A fan about corner 0: eight corners give six triangles per cap. The top takes the corners in
  // reverse, because ring order faces down.
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    triangle(at(ring[0], y1), at(ring[i + 1], y1), at(ring[i], y1), color);
    triangle(at(ring[0], y0), at(ring[i], y0), at(ring[i + 1], y0), shade(color, 0.8f));
  }
}

void MeshBuilder::taperedBox(Vector3 base, Vector3 size, Vector2 top, float height, Color color, float topOffsetZ) {
  // The y of top is its extent along Z. The height comes from its own argument, not from size.y.
  float bx = size.x * 0.5f, bz = size.z * 0.5f, tx = top.x * 0.5f, tz = top.y * 0.5f;
  float y0 = base.y, y1 = base.y + height;
  // Only the top is shifted, which slants the front and back faces.
  float cx = base.x, cz = base.z, tzc = base.z + topOffsetZ;
  // In these names the first digit is the X side and the second the Z side, 0 for the negative
  // one.
  Vector3 b00{cx - bx, y0, cz - bz}, b10{cx + bx, y0, cz - bz}, b11{cx + bx, y0, cz + bz}, b01{cx - bx, y0, cz + bz};
  Vector3 t00{cx - tx, y1, tzc - tz}, t10{cx + tx, y1, tzc - tz}, t11{cx + tx, y1, tzc + tz}, t01{cx - tx, y1, tzc + tz};
  quad(b00, t00, t10, b10, color);   // -Z (front seen from -Z: left is -X)
  quad(b11, t11, t01, b01, color);   // +Z
  quad(b10, t10, t11, b11, color);   // +X
  quad(b01, t01, t00, b00, color);   // -X
  // A top that shrinks to a point needs no face.
  if (tx > 1e-4f || tz > 1e-4f) quad(t00, t01, t11, t10, color);  // top
  quad(b00, b10, b11, b01, shade(color, 0.8f));                  // bottom
}

void MeshBuilder::prismZ(const std::vector<Vector2>& outline, float z0, float z1, Color color) {
  std::size_t n = outline.size();
  // The sides face outwards only with z0 below z1 and the outline in its documented direction;
  // reversing one of the two turns them inwards.
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % n];
    quad({p.x, p.y, z0}, {p.x, p.y, z1}, {q.x, q.y, z1}, {q.x, q.y, z0}, color);
  }
  // Caps as fans (outlines are convex or star-shaped about their first point).
  for (std::size_t i = 1; i + 1 < n; ++i) {
    Vector2 a = outline[0], b = outline[i], c = outline[i + 1];
    // The outline's own order faces -Z, so the cap at z1 swaps its last two corners to face +Z.
    triangle({a.x, a.y, z0}, {b.x, b.y, z0}, {c.x, c.y, z0}, color);
    triangle({a.x, a.y, z1}, {c.x, c.y, z1}, {b.x, b.y, z1}, color);
  }
}

void MeshBuilder::cylinder(Vector3 base, int axis, float radius, float length, int segments, Color color) {
  Vector3 along = axis == 0 ? Vector3{1, 0, 0} : axis == 1 ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
  auto point = [&](float angle, float at) {
    float u = std::cos(angle) * radius, v = std::sin(angle) * radius;
    // The circle lies in the two axes across the cylinder. Going round by angle turns a different
    // way for different axes, which is why the winding is tested below instead of being fixed.
    Vector3 offset = axis == 0 ? Vector3{0, u, v} : axis == 1 ? Vector3{v, 0, u} : Vector3{u, v, 0};
    return base + offset + along * at;
  };
  Vector3 top = base + along * length;
  // Each face is wound so its normal points the way it should (out of the side, or along
  // the axis for the caps), whichever axis the cylinder lies on.
  auto facing = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 want) {
    return Vector3::dot(faceNormal(a, b, c), want) >= 0.0f;
  };
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vector3 p0 = point(a0, 0), p1 = point(a1, 0), q0 = point(a0, length), q1 = point(a1, length);
    // From the axis to the middle of this slice's base edge, so it points straight out of the
    // side.
    Vector3 out = (p0 + p1) * 0.5f - base;
    if (facing(p0, q0, q1, out)) quad(p0, q0, q1, p1, color);
    else quad(p1, q1, q0, p0, color);
    Color cap = shade(color, 0.9f);
    if (facing(base, p1, p0, along * -1.0f)) triangle(base, p1, p0, cap);
    else triangle(base, p0, p1, cap);
    if (facing(top, q0, q1, along)) triangle(top, q0, q1, cap);
    else triangle(top, q1, q0, cap);
  }
}

void MeshBuilder::lathe(Vector3 base, const std::vector<Vector2>& profile, int segments, Color color) {
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
      Vector2 lo = profile[k], hi = profile[k + 1];
      // Angle 0 points to +Z and grows towards +X; x of a profile point is the radius and y the
      // height above base.
      auto at = [&](Vector2 p, float a) { return Vector3{base.x + std::sin(a) * p.x, base.y + p.y, base.z + std::cos(a) * p.x}; };
      Vector3 p0 = at(lo, a0), p1 = at(lo, a1), q0 = at(hi, a0), q1 = at(hi, a1);
      // A radius of nearly zero makes both points of that ring coincide on the axis, so the strip
      // narrows to one triangle instead of a quad with an empty half.
      if (lo.x < 1e-4f) {
        triangle(p0, q0, q1, color);
      } else if (hi.x < 1e-4f) {
        triangle(p0, q0, p1, color);
      } else {
        quad(p0, q0, q1, p1, color);
      }
    }
  }
}

void MeshBuilder::sphere(Vector3 center, Vector3 radii, int segments, int rings, Color color) {
  std::vector<Vector2> profile;
  for (int r = 0; r <= rings; ++r) {
    // With 8 rings the profile goes from (0, 1) at r = 0 through (1, 0) at r = 4 to (0, -1) at r =
    // 8. The winding in lathe follows this order, so reversing it would turn the faces inside out.
    // rings must be at least 1, since it divides.
    float polar = kPi * (1.0f - static_cast<float>(r) / static_cast<float>(rings));
    profile.push_back({std::sin(polar), -std::cos(polar)});
  }
  Matrix4x4 saved = placement_;
  // A unit sphere is stretched and moved by the matrix. Multiplying on the right keeps center and
  // radii in the caller's own placed space, and the old placement has to come back afterwards or
  // later shapes would be stretched too.
  placement_ = placement_ * Matrix4x4::trs(center, Quaternion::identity(), radii);
  lathe({0, 0, 0}, profile, segments, color);
  placement_ = saved;
}

// Indices serve as references between nodes, so nodes must not be removed or reordered once one
// has been handed out.
int ModelFile::addNode(Node node) {
  nodes.push_back(std::move(node));
  return static_cast<int>(nodes.size()) - 1;
}

// The result is the index of the node, not of the mesh; the two differ as soon as the file holds
// nodes without a mesh.
int ModelFile::addMeshNode(const std::string& name, MeshBuilder mesh) {
  meshes.push_back({name, std::move(mesh)});
  Node node;
  node.name = name;
  node.mesh = static_cast<int>(meshes.size()) - 1;
  return addNode(node);
}

// Climbs the parents until one is negative, applying the outermost last. The index is not checked,
// and a loop of parents would never end.
Matrix4x4 ModelFile::restWorld(int node) const {
  const Node& n = nodes[static_cast<std::size_t>(node)];
  Matrix4x4 local = Matrix4x4::trs(n.position, n.rotation, n.scale);
  return n.parent < 0 ? local : restWorld(n.parent) * local;
}

namespace {

Vector3 mirror(Vector3 v) { return {v.x, v.y, -v.z}; }
// Flipping z reverses turns about X and Y but leaves a turn about Z as it was, so only x and y
// change sign.
Quaternion mirror(Quaternion q) { return {-q.x, -q.y, q.z, q.w}; }

Json number3(Vector3 v) { return Json::array({snap(v.x), snap(v.y), snap(v.z)}); }

// One byte string shared by the whole file. Each add makes one view and one accessor, so the two
// lists stay in step.
class BinaryBuffer {
 public:
  std::string bytes;
  Json views = Json::array();
  Json accessors = Json::array();

  // Appends an array and returns its accessor index. The start is padded to a multiple of 4, as
  // glTF wants floats aligned: after 10 bytes the next array begins at 12. count is in elements,
  // not values: 10 vertices of VEC3 are 30 floats.
  template <class T>
  int add(const std::vector<T>& values, int componentType, const char* type, std::size_t count, bool normalized,
          int target, Json min = nullptr, Json max = nullptr) {
    while (bytes.size() % 4) bytes.push_back('\0');
    std::size_t offset = bytes.size();
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    Json view{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}};
    // Zero leaves the key out, as for matrices and animation data, which are neither vertices nor
    // indices.
    if (target) view["target"] = target;
    views.push_back(view);
    Json accessor{{"bufferView", views.size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (normalized) accessor["normalized"] = true;
    if (!min.is_null()) accessor["min"] = min;
    if (!max.is_null()) accessor["max"] = max;
    accessors.push_back(accessor);
    return static_cast<int>(accessors.size()) - 1;
  }
};

// Clamping comes first because a value outside 0 to 255 would wrap in the cast; 0.5 becomes 128
// and 1.2 becomes 255.
std::uint8_t unit8(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::string writeGlb(const ModelFile& file) {
  BinaryBuffer bin;
  Json meshes = Json::array();
  for (const NamedMesh& named : file.meshes) {
    const MeshBuilder& m = named.mesh;
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint8_t> colors, joints, weights;
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool skinned = false;
    for (const Vertex& v : m.vertices) {
      Vector3 p = mirror(v.position), n = mirror(v.normal);
      // Rounded before the bounds are taken, so min and max match the stored positions exactly.
      p = {snap(p.x), snap(p.y), snap(p.z)};
      positions.insert(positions.end(), {p.x, p.y, p.z});
      normals.insert(normals.end(), {snap(n.x), snap(n.y), snap(n.z)});
      uvs.insert(uvs.end(), {snap(v.uv.x), snap(v.uv.y)});
      colors.insert(colors.end(), {unit8(v.color.r), unit8(v.color.g), unit8(v.color.b), unit8(v.color.a)});
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      // One vertex with a bone makes the whole mesh skinned.
      skinned = skinned || v.bone >= 0;
    }
    std::size_t count = m.vertices.size();
    Json attributes{{"POSITION", bin.add(positions, 5126, "VEC3", count, false, 34962, number3(lo), number3(hi))},
                    {"NORMAL", bin.add(normals, 5126, "VEC3", count, false, 34962)},
                    {"TEXCOORD_0", bin.add(uvs, 5126, "VEC2", count, false, 34962)},
                    {"COLOR_0", bin.add(colors, 5121, "VEC4", count, true, 34962)}};
    if (skinned) {
      for (const Vertex& v : m.vertices) {
        // Vertices without a bone fall to joint 0, since the index is unsigned. It is a single
        // byte, so a skin can use joints up to 255.
        joints.insert(joints.end(), {static_cast<std::uint8_t>(std::max(v.bone, 0)), 0, 0, 0});
        weights.insert(weights.end(), {255, 0, 0, 0});
      }
      attributes["JOINTS_0"] = bin.add(joints, 5121, "VEC4", count, false, 34962);
      attributes["WEIGHTS_0"] = bin.add(weights, 5121, "VEC4", count, true, 34962);
    }
    Json primitive{{"attributes", attributes}, {"material", 0}};
    // At 65535 vertices the highest index is 65534, which leaves out 65535, a value glTF does not
    // allow as a 16-bit index. The order of the indices stays as built: mirroring z already turns
    // clockwise faces into the counter-clockwise ones glTF expects.
    if (count <= 65535) {
      std::vector<std::uint16_t> idx(m.indices.begin(), m.indices.end());
      primitive["indices"] = bin.add(idx, 5123, "SCALAR", idx.size(), false, 34963);
    } else {
      primitive["indices"] = bin.add(m.indices, 5125, "SCALAR", m.indices.size(), false, 34963);
    }
    meshes.push_back(Json{{"name", named.name}, {"primitives", Json::array({primitive})}});
  }

  Json skins = Json::array();
  for (const Skin& skin : file.skins) {
    std::vector<float> inverse;
    for (int joint : skin.joints) {
      // Takes a vertex from model space into the space of the joint at rest, so an unmoved
      // skeleton leaves the mesh as it was built.
      Matrix4x4 m = file.restWorld(joint).inverse();
      // Mirrored into glTF space: S * M * S.
      for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
          float v = m.at(row, column);
          // Only entries in either row 2 or column 2 change sign; the one in both is flipped
          // twice. The z of the translation, row 2 and column 3, is negated.
          if ((row == 2) != (column == 2)) v = -v;
          inverse.push_back(snap(v));
        }
      }
    }
    skins.push_back(Json{{"name", skin.name},
                         {"joints", skin.joints},
                         {"inverseBindMatrices", bin.add(inverse, 5126, "MAT4", skin.joints.size(), false, 0)}});
  }

  Json animations = Json::array();
  for (const Clip& clip : file.clips) {
    Json samplers = Json::array(), channels = Json::array();
    for (const Channel& channel : clip.channels) {
      auto addSampler = [&](std::vector<float> times, std::vector<float> values, const char* type, const char* path) {
        // The first and last key serve as the bounds, so keys must be in rising time order and
        // there must be at least one; the callers below skip empty lists.
        float tMin = times.front(), tMax = times.back();
        int input = bin.add(times, 5126, "SCALAR", times.size(), false, 0, Json::array({tMin}), Json::array({tMax}));
        int output = bin.add(values, 5126, type, times.size(), false, 0);
        samplers.push_back(Json{{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
        channels.push_back(Json{{"sampler", samplers.size() - 1}, {"target", {{"node", channel.node}, {"path", path}}}});
      };
      if (!channel.rotations.empty()) {
        std::vector<float> times, values;
        for (const Key& k : channel.rotations) {
          Quaternion q = mirror(k.rotation.normalized());
          times.push_back(snap(k.time));
          values.insert(values.end(), {snap(q.x), snap(q.y), snap(q.z), snap(q.w)});
        }
        addSampler(times, values, "VEC4", "rotation");
      }
      if (!channel.positions.empty()) {
        std::vector<float> times, values;
        for (const auto& [t, p] : channel.positions) {
          Vector3 q = mirror(p);
          times.push_back(snap(t));
          values.insert(values.end(), {snap(q.x), snap(q.y), snap(q.z)});
        }
        addSampler(times, values, "VEC3", "translation");
      }
    }
    Json animation{{"name", clip.name}, {"samplers", samplers}, {"channels", channels}};
    if (!clip.loop) animation["extras"] = {{"loop", false}};
    animations.push_back(animation);
  }

  Json nodes = Json::array();
  // Nodes here know their parent while glTF lists children, so the links are turned round first.
  std::vector<std::vector<int>> children(file.nodes.size());
  std::vector<int> roots;
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    int parent = file.nodes[i].parent;
    if (parent < 0) roots.push_back(static_cast<int>(i));
    else children[static_cast<std::size_t>(parent)].push_back(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    const Node& n = file.nodes[i];
    Json node{{"name", n.name}};
    if (!children[i].empty()) node["children"] = children[i];
    if (n.position.sqrMagnitude() > 0) node["translation"] = number3(mirror(n.position));
    Quaternion q = mirror(n.rotation.normalized());
    // q and -q are the same rotation, hence the absolute value. Turns below about 0.16 degrees are
    // dropped as none.
    if (std::fabs(q.w) < 0.999999f) node["rotation"] = Json::array({snap(q.x), snap(q.y), snap(q.z), snap(q.w)});
    // Scale is not mirrored: flipping z before and after it cancels out.
    if (n.scale.x != 1 || n.scale.y != 1 || n.scale.z != 1) node["scale"] = number3(n.scale);
    if (n.mesh >= 0) node["mesh"] = n.mesh;
    if (n.skin >= 0) node["skin"] = n.skin;
    nodes.push_back(node);
  }

  while (bin.bytes.size() % 4) bin.bytes.push_back('\0');
  Json document{{"asset", {{"version", "2.0"}, {"generator", "bv_model_gen"}}},
                {"scene", 0},
                {"scenes", Json::array({Json{{"nodes", roots}}})},
                {"nodes", nodes},
                {"meshes", meshes},
                {"materials", Json::array({Json{{"name", "vertex_colour"},
                                                {"pbrMetallicRoughness", {{"metallicFactor", 0.0}, {"roughnessFactor", 0.9}}}}})},
                {"buffers", Json::array({Json{{"byteLength", bin.bytes.size()}}})},
                {"bufferViews", bin.views},
                {"accessors", bin.accessors}};
  if (!skins.empty()) document["skins"] = skins;
  if (!animations.empty()) document["animations"] = animations;
  // Both chunks are padded before their lengths are written, the text with spaces and the binary
  // with zeros, because GLB chunks must end on a multiple of 4.
  std::string json = document.dump();
  while (json.size() % 4) json.push_back(' ');

  // Copies the bytes in the machine's own order, which is right for GLB on a little-endian host.
  auto word = [](std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  std::string glb = "glTF";
  word(glb, 2);
  // The file header takes 12 bytes and each chunk header 8: 1000 bytes of JSON and 4000 of data
  // make 5028.
  word(glb, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.bytes.size()));
  word(glb, static_cast<std::uint32_t>(json.size()));
  word(glb, 0x4E4F534Au);
  glb += json;
  word(glb, static_cast<std::uint32_t>(bin.bytes.size()));
  word(glb, 0x004E4942u);
  glb += bin.bytes;
  return glb;
}

}  // namespace bv::models
