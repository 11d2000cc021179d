/*
 * Generates the built-in shapes, checks mesh data for consistency, and measures and copies meshes.
 * Both create and afterLoad fill a mesh through buildPrimitive, whose builders append to the
 * vertex, uv, normal and triangle arrays, so they expect a mesh that is still empty. Loaded meshes
 * then pass through validate, which reports a problem as text and success as an empty string.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/math/mathf.h"

namespace bv::render {

namespace {

// Here right and up are full edge vectors, not unit directions to be scaled. The base index is
// read before the corners are added, so each quad refers to its own four vertices: the second quad
// in a mesh has base 4 and triangles 4, 7, 5 and 7, 4, 6.
void addQuad(Mesh& m, Vector3 bottomLeft, Vector3 right, Vector3 up, Vector3 normal) {
  int base = m.vertexCount();
  m.vertices.insert(m.vertices.end(),
                    {bottomLeft, bottomLeft + right, bottomLeft + up, bottomLeft + right + up});
  m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
  // Clockwise seen from the side the normal points to.
  m.triangles.insert(m.triangles.end(), {base, base + 3, base + 1, base + 3, base, base + 2});
}

void buildQuad(Mesh& m) {
  // Faces -Z, so a camera looking along +Z sees its front.
  addQuad(m, {-0.5f, -0.5f, 0}, Vector3::right(), Vector3::up(), Vector3::back());
}

// Faces share no vertices, since each corner needs a different normal and uv per face: 24 vertices
// and 36 indices in all.
void buildCube(Mesh& m) {
  const float h = 0.5f;
  // Each face as seen from outside: its bottom-left corner, its right and up directions.
  addQuad(m, {-h, -h, -h}, Vector3::right(), Vector3::up(), Vector3::back());    // -Z
  addQuad(m, {h, -h, h}, Vector3::left(), Vector3::up(), Vector3::forward());    // +Z
  addQuad(m, {h, -h, -h}, Vector3::forward(), Vector3::up(), Vector3::right());  // +X
  addQuad(m, {-h, -h, h}, Vector3::back(), Vector3::up(), Vector3::left());      // -X
  addQuad(m, {-h, h, -h}, Vector3::right(), Vector3::forward(), Vector3::up());  // +Y
  addQuad(m, {-h, -h, h}, Vector3::right(), Vector3::back(), Vector3::down());   // -Y
}

void buildPlane(Mesh& m) {
  // Cells are one unit wide, so the plane spans -5 to 5 on X and Z. Ten cells need eleven vertices
  // a side, 121 in total.
  const int cells = 10;
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      m.vertices.push_back({static_cast<float>(column) - 5.0f, 0, static_cast<float>(row) - 5.0f});
      m.uv.push_back({static_cast<float>(column) / cells, static_cast<float>(row) / cells});
      m.normals.push_back(Vector3::up());
    }
  }
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      int a = row * (cells + 1) + column;  // near-left corner of the cell
      int b = a + 1, c = a + cells + 1, d = c + 1;
      // Clockwise seen from above. The first cell has a = 0, b = 1, c = 11, d = 12, giving
      // triangles 0, 11, 12 and 0, 12, 1.
      m.triangles.insert(m.triangles.end(), {a, c, d, a, d, b});
    }
  }
}

void buildSphere(Mesh& m) {
  const int segments = 24, rings = 16;
  const float r = 0.5f;
  for (int ring = 0; ring <= rings; ++ring) {
    float v = static_cast<float>(ring) / rings;  // 0 at the bottom pole
    // Rings run from the bottom up: v = 0 gives y = -1, v = 0.5 the equator and v = 1 the top
    // pole.
    float polar = (1.0f - v) * mathf::kPi;       // angle from +Y
    // The last segment repeats the position of the first with u = 1 instead of 0. Without that
    // extra column the final strip would run its texture backwards from 23/24 to 0.
    for (int segment = 0; segment <= segments; ++segment) {
      float u = static_cast<float>(segment) / segments;
      float azimuth = u * 2.0f * mathf::kPi;
      Vector3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                std::sin(polar) * std::cos(azimuth)};
      m.vertices.push_back(n * r);
      m.normals.push_back(n);
      m.uv.push_back({u, v});
    }
  }
  const int stride = segments + 1;
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      int a = ring * stride + segment;  // lower ring
      int b = a + 1, c = a + stride, d = c + 1;
      // Seen from outside u grows to the left: b is lower-left, d upper-left, c upper-right.
      // The triangle touching a pole collapses there and is left out.
      if (ring != 0) m.triangles.insert(m.triangles.end(), {b, c, a});
      // With one triangle per segment in the two pole rings and two in the other fourteen, the
      // sphere has 24 * 30 = 720 triangles.
      if (ring != rings - 1) m.triangles.insert(m.triangles.end(), {b, d, c});
    }
  }
}

void buildPrimitive(Mesh& mesh, PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      buildCube(mesh);
      break;
    case PrimitiveType::Quad:
      buildQuad(mesh);
      break;
    case PrimitiveType::Plane:
      buildPlane(mesh);
      break;
    case PrimitiveType::Sphere:
      buildSphere(mesh);
      break;
    case PrimitiveType::None:
      break;
  }
}

}  // namespace

void Mesh::reflect(TypeBuilder<Mesh>& t) {
  t.field("primitive", &Mesh::primitive)
      .field("vertices", &Mesh::vertices)
      .field("uv", &Mesh::uv)
      .field("normals", &Mesh::normals)
      .field("triangles", &Mesh::triangles);
}

std::shared_ptr<Mesh> Mesh::create(PrimitiveType type) {
  auto mesh = std::make_shared<Mesh>();
  mesh->primitive = type;
  // The enum value is the index, so the name list must stay in the order of the enumerators.
  mesh->name = bvEnumNames(type)[static_cast<size_t>(type)];
  buildPrimitive(*mesh, type);
  return mesh;
}

// Returns the first problem found, or an empty string when the mesh is consistent. The uv, normal,
// colour and bone arrays are optional: each may be empty, but if filled needs one entry per
// vertex.
std::string Mesh::validate() const {
  if (!uv.empty() && uv.size() != vertices.size()) {
    return "uv has " + std::to_string(uv.size()) + " entries for " +
           std::to_string(vertices.size()) + " vertices";
  }
  if (!normals.empty() && normals.size() != vertices.size()) {
    return "normals has " + std::to_string(normals.size()) + " entries for " +
           std::to_string(vertices.size()) + " vertices";
  }
  if (!colors.empty() && colors.size() != vertices.size()) {
    return "colors has " + std::to_string(colors.size()) + " entries for " +
           std::to_string(vertices.size()) + " vertices";
  }
  // The size comparison also catches indices given without weights, or the reverse; both empty is
  // accepted.
  if (boneIndices.size() != boneWeights.size() ||
      (!boneIndices.empty() && boneIndices.size() != vertices.size())) {
    return "bone indices and weights need one entry per vertex";
  }
  if (triangles.size() % 3 != 0) return "triangles is not a multiple of three";
  for (size_t i = 0; i < triangles.size(); ++i) {
    // With four vertices, the valid indices are 0 to 3.
    if (triangles[i] < 0 || triangles[i] >= vertexCount()) {
      return "triangles[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) +
             " is not a vertex index";
    }
  }
  return {};
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, not from zero, so the box does not stretch to the origin: vertices
  // at x = 3 and x = 5 give 3 to 5.
  Bounds b{vertices.front(), vertices.front()};
  for (const Vector3& v : vertices) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
  }
  return b;
}

std::shared_ptr<Mesh> Mesh::instance() const {
  auto copy = std::make_shared<Mesh>(*this);
  copy->name = name + " Instance";
  // The copy has its own arrays and does not keep the source asset's path.
  copy->path.clear();
  return copy;
}

std::string Mesh::afterLoad(const std::filesystem::path&) {
  if (primitive != PrimitiveType::None) {
    // The builders would append to supplied geometry instead of replacing it. Supplied uv or
    // normals alone pass this test but fail validate below: a quad with four uv entries of its own
    // ends up with eight for four vertices.
    if (!vertices.empty() || !triangles.empty()) {
      return "a primitive mesh takes no vertices or triangles";
    }
    buildPrimitive(*this, primitive);
  }
  return validate();
}

}  // namespace bv::render
