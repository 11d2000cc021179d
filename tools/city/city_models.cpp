#include "city_models.h"

#include <algorithm>
#include <cmath>

#include "material_textures.h"

namespace bv::city {

namespace {

using models::MeshBuilder;
namespace pal = models::palette;

constexpr float kPi = 3.14159265358979f;
constexpr float kStorey = 3.0f;
constexpr float kLift = 0.03f;  // decals (windows, markings) stand this far off their surface
const Vector2 kPlainUv{materials::kPlainUvMetres, materials::kPlainUvMetres};

// A tiny stable hash for per-building variety.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return x;
}

// Divides a piece built at its real size by that size (the box's scale puts it back), so
// normals are stretched the other way to come out right after the scale.
void normalise(MeshBuilder& m, Vector3 size) {
  for (models::Vertex& v : m.vertices) {
    v.position = {v.position.x / size.x, v.position.y / size.y, v.position.z / size.z};
    v.normal = Vector3{v.normal.x * size.x, v.normal.y * size.y, v.normal.z * size.z}.normalized();
  }
}

// One side of a building: its lower-left corner seen from outside, the direction to the right
// and outwards, and its width.
struct Face {
  Vector3 origin, right, out;
  float width;
  // A rectangle on the face from (u0, v0) to (u1, v1) metres, `lift` in front of it.
  void rect(MeshBuilder& m, float u0, float v0, float u1, float v1, float lift, Color c) const {
    Vector3 up{0, 1, 0};
    Vector3 o = origin + out * lift;
    m.quad(o + right * u0 + up * v0, o + right * u0 + up * v1, o + right * u1 + up * v1, o + right * u1 + up * v0, c);
    // Glass, doors and signs stay plain: they sample the wall texture's plain corner.
    if (lift > 0.0f) {
      for (std::size_t i = m.vertices.size() - 4; i < m.vertices.size(); ++i) m.vertices[i].uv = kPlainUv;
    }
  }
};

std::vector<Face> facesOf(float w, float d, float y0) {
  float x = w / 2, z = d / 2;
  return {{{-x, y0, -z}, {1, 0, 0}, {0, 0, -1}, w},
          {{x, y0, z}, {-1, 0, 0}, {0, 0, 1}, w},
          {{x, y0, -z}, {0, 0, 1}, {1, 0, 0}, d},
          {{-x, y0, z}, {0, 0, -1}, {-1, 0, 0}, d}};
}

}  // namespace

MeshBuilder building(BuildingKind kind, double width, double height, double depth, std::uint64_t seed) {
  MeshBuilder m;
  auto w = static_cast<float>(width), h = static_cast<float>(height), d = static_cast<float>(depth);
  float y0 = -h / 2;
  Color wall = kind == BuildingKind::Tower ? pal::concrete
               : kind == BuildingKind::Block ? pal::plaster
                                             : pal::brick;
  // Each building a little lighter or darker than its neighbours.
  wall = models::shade(wall, 0.9f + 0.2f * static_cast<float>(mix(seed) % 100) / 100.0f);
  m.box({0, 0, 0}, {w, h, d}, wall);
  // Cornice round the top, a darker plinth at the bottom.
  m.box({0, h / 2 - 0.2f, 0}, {w + 0.4f, 0.4f, d + 0.4f}, models::shade(wall, 0.8f));
  m.box({0, y0 + 0.3f, 0}, {w + 0.1f, 0.6f, d + 0.1f}, models::shade(wall, 0.7f));

  int storeys = std::max(1, static_cast<int>(h / kStorey));
  for (const Face& f : facesOf(w, d, y0)) {
    int bays = std::max(1, static_cast<int>(f.width / kStorey));
    float bay = f.width / static_cast<float>(bays);
    // Ground floor: a door in the middle bay, shop windows or plain windows beside it.
    int doorBay = bays / 2;
    for (int b = 0; b < bays; ++b) {
      float u = static_cast<float>(b) * bay;
      if (b == doorBay) {
        f.rect(m, u + bay / 2 - 0.7f, 0.0f, u + bay / 2 + 0.7f, 2.3f, kLift, pal::door);
        f.rect(m, u + bay / 2 - 0.9f, 2.3f, u + bay / 2 + 0.9f, 2.5f, kLift, models::shade(wall, 0.6f));
      } else if (kind == BuildingKind::Shop || kind == BuildingKind::Tower) {
        f.rect(m, u + 0.2f, 0.5f, u + bay - 0.2f, 2.6f, kLift, pal::window);
      } else {
        f.rect(m, u + bay / 2 - 0.6f, 0.9f, u + bay / 2 + 0.6f, 2.3f, kLift, pal::window);
      }
    }
    if (kind == BuildingKind::Shop) {
      // An awning over the shop front.
      Vector3 a = f.origin + f.out * 0.02f + Vector3{0, 2.8f, 0};
      Vector3 r = f.right * f.width, o = f.out * 1.2f, down{0, -0.4f, 0};
      Color awning = (mix(seed + 7) % 2) ? Color{0.70f, 0.18f, 0.16f} : Color{0.18f, 0.42f, 0.30f};
      m.quad(a + r, a + r + o + down, a + o + down, a, awning);
    }
    for (int s = 1; s < storeys; ++s) {
      float v = static_cast<float>(s) * kStorey;
      if (v + 2.0f > h - 0.5f) break;
      if (kind == BuildingKind::Tower) {
        // Ribbon windows: one band of glass per storey.
        f.rect(m, 0.4f, v + 0.7f, f.width - 0.4f, v + 2.5f, kLift, pal::window);
        continue;
      }
      for (int b = 0; b < bays; ++b) {
        float u = static_cast<float>(b) * bay + bay / 2;
        std::uint64_t r = mix(seed * 131 + static_cast<std::uint64_t>(s * 17 + b));
        Color glass = (r % 7 == 0) ? Color{0.55f, 0.62f, 0.68f} : pal::window;
        f.rect(m, u - 0.6f, v + 0.8f, u + 0.6f, v + 2.4f, kLift, glass);
        f.rect(m, u - 0.75f, v + 0.65f, u + 0.75f, v + 0.8f, kLift * 2, models::shade(wall, 1.15f));  // sill
      }
    }
  }
  float top = h / 2;
  if (kind == BuildingKind::House) {
    // A pitched roof along the longer side.
    bool alongX = w >= d;
    Vector2 ridge = alongX ? Vector2{w, 0.05f} : Vector2{0.05f, d};
    m.taperedBox({0, top, 0}, {w + 0.6f, 0, d + 0.6f}, ridge, std::min(w, d) * 0.35f, pal::roof);
  } else {
    // Flat roof with a parapet, a plant room and a water tank or aerials.
    m.box({0, top + 0.01f, 0}, {w - 0.2f, 0.02f, d - 0.2f}, models::shade(pal::concrete, 0.7f));
    m.box({0, top + 0.4f, -d / 2 + 0.1f}, {w, 0.8f, 0.2f}, models::shade(wall, 0.85f));
    m.box({0, top + 0.4f, d / 2 - 0.1f}, {w, 0.8f, 0.2f}, models::shade(wall, 0.85f));
    m.box({-w / 2 + 0.1f, top + 0.4f, 0}, {0.2f, 0.8f, d}, models::shade(wall, 0.85f));
    m.box({w / 2 - 0.1f, top + 0.4f, 0}, {0.2f, 0.8f, d}, models::shade(wall, 0.85f));
    float px = (static_cast<float>(mix(seed + 3) % 100) / 100.0f - 0.5f) * w * 0.4f;
    m.box({px, top + 1.2f, d * 0.15f}, {std::min(w * 0.3f, 5.0f), 2.4f, std::min(d * 0.3f, 4.0f)}, pal::metal, 0.2f);
    if (mix(seed + 5) % 2) {
      m.cylinder({-px, top, -d * 0.2f}, 1, 1.2f, 2.5f, 10, models::shade(pal::metal, 0.8f));
    }
  }
  normalise(m, {w, h, d});
  return m;
}

MeshBuilder street(double width, double length, bool alongX, const std::vector<double>& crossings, bool skipCrossings) {
  MeshBuilder m;
  auto W = static_cast<float>(width), L = static_cast<float>(length);
  float top = 0.05f, half = W / 2;
  const float pavement = 1.8f;
  // Stretches along the street between the crossings (the crossings themselves apart).
  std::vector<std::pair<float, float>> runs;
  float start = -L / 2;
  for (double c : crossings) {
    float at = static_cast<float>(c) - L / 2;
    if (at - half > start) runs.push_back({start, at - half});
    start = std::max(start, at + half);
  }
  if (start < L / 2) runs.push_back({start, L / 2});
  auto flat = [&](float x0, float x1, float z0, float z1, float y, Color c) {
    m.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, c);
  };
  if (!skipCrossings) {
    flat(-half, half, -L / 2, L / 2, top, pal::asphalt);
  }
  for (auto [z0, z1] : runs) {
    if (skipCrossings) flat(-half, half, z0, z1, top, pal::asphalt);
    flat(-half, -half + pavement, z0, z1, top + 0.01f, pal::pavement);
    flat(half - pavement, half, z0, z1, top + 0.01f, pal::pavement);
    flat(-half + pavement, -half + pavement + 0.2f, z0, z1, top + 0.012f, models::shade(pal::pavement, 1.25f));
    flat(half - pavement - 0.2f, half - pavement, z0, z1, top + 0.012f, models::shade(pal::pavement, 1.25f));
    // The dashed centre line, 3 m on and 3 m off, and zebra crossings at both ends.
    for (float z = z0 + 5.0f; z + 3.0f < z1 - 4.0f; z += 6.0f) flat(-0.08f, 0.08f, z, z + 3.0f, top + 0.01f, pal::marking);
    for (float x = -half + pavement + 0.4f; x + 0.5f < half - pavement; x += 1.0f) {
      if (z0 > -L / 2 + 0.1f) flat(x, x + 0.5f, z0 + 0.5f, z0 + 3.0f, top + 0.01f, pal::marking);
      if (z1 < L / 2 - 0.1f) flat(x, x + 0.5f, z1 - 3.0f, z1 - 0.5f, top + 0.01f, pal::marking);
    }
  }
  normalise(m, {W, 0.1f, L});
  if (alongX) {
    // Built along z; turned a quarter so it runs along x (its box is length x width).
    for (models::Vertex& v : m.vertices) {
      v.position = {v.position.z, v.position.y, -v.position.x};
      v.normal = {v.normal.z, v.normal.y, -v.normal.x};
    }
    // Normals were stretched for (W, 0.1, L); after the turn the box is (L, 0.1, W), which
    // stretches the same axes, so they stay right.
  }
  return m;
}

MeshBuilder flatGround(double sx, double sy, double sz, Color top, Color side) {
  MeshBuilder m;
  auto x = static_cast<float>(sx), y = static_cast<float>(sy), z = static_cast<float>(sz);
  m.box({0, 0, 0}, {x, y, z}, side);
  m.quad({-x / 2, y / 2 + 0.001f, -z / 2}, {-x / 2, y / 2 + 0.001f, z / 2}, {x / 2, y / 2 + 0.001f, z / 2},
         {x / 2, y / 2 + 0.001f, -z / 2}, top);
  normalise(m, {x, y, z});
  return m;
}

MeshBuilder park(double size, double height) {
  MeshBuilder m;
  auto s = static_cast<float>(size), h = static_cast<float>(height);
  float top = h / 2 + 0.005f;
  m.box({0, 0, 0}, {s, h, s}, pal::grass);
  Color path{0.74f, 0.68f, 0.55f};
  // Gravel paths across the middle and round the edge.
  auto flat = [&](float x0, float x1, float z0, float z1, float y, Color c) {
    m.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, c);
  };
  flat(-1.5f, 1.5f, -s / 2, s / 2, top, path);
  flat(-s / 2, s / 2, -1.5f, 1.5f, top + 0.002f, path);
  flat(-s / 2, s / 2, -s / 2, -s / 2 + 2, top, path);
  flat(-s / 2, s / 2, s / 2 - 2, s / 2, top, path);
  flat(-s / 2, -s / 2 + 2, -s / 2, s / 2, top + 0.001f, path);
  flat(s / 2 - 2, s / 2, -s / 2, s / 2, top + 0.001f, path);
  // A fountain in the middle.
  m.cylinder({0, top, 0}, 1, 3.0f, 0.5f, 16, pal::concrete);
  m.cylinder({0, top + 0.01f, 0}, 1, 2.6f, 0.52f, 16, pal::water);
  m.cylinder({0, top, 0}, 1, 0.3f, 1.6f, 8, pal::concrete);
  normalise(m, {s, h, s});
  return m;
}

MeshBuilder water(double sx, double sy, double sz) {
  MeshBuilder m;
  auto x = static_cast<float>(sx), y = static_cast<float>(sy), z = static_cast<float>(sz);
  // Only the surface shows; the material keeps its colour and transparency, so white here.
  m.quad({-x / 2, y / 2, -z / 2}, {-x / 2, y / 2, z / 2}, {x / 2, y / 2, z / 2}, {x / 2, y / 2, -z / 2}, pal::white);
  normalise(m, {x, y, z});
  return m;
}

MeshBuilder pier(double sx, double sy, double sz) {
  MeshBuilder m;
  auto x = static_cast<float>(sx), y = static_cast<float>(sy), z = static_cast<float>(sz);
  // Planks across, with thin gaps, and posts down into the river.
  for (float p = -z / 2; p + 0.3f <= z / 2 + 1e-3f; p += 0.35f) {
    m.box({0, 0, p + 0.15f}, {x, y, 0.3f}, models::shade(pal::door, (static_cast<int>(p * 10) % 3) ? 1.1f : 1.25f));
  }
  for (float p = -z / 2 + 1; p < z / 2; p += 3.0f) {
    for (float side : {-1.0f, 1.0f}) m.cylinder({side * (x / 2 - 0.2f), -4.5f, p}, 1, 0.18f, 5.2f, 8, models::shade(pal::door, 0.8f));
  }
  for (float side : {-1.0f, 1.0f}) m.box({side * (x / 2 - 0.1f), y / 2 + 0.5f, 0}, {0.1f, 0.1f, z}, pal::door);
  normalise(m, {x, y, z});
  return m;
}

MeshBuilder helipad(double sx, double sy, double sz) {
  MeshBuilder m;
  auto x = static_cast<float>(sx), y = static_cast<float>(sy), z = static_cast<float>(sz);
  float top = y / 2 + 0.01f;
  m.box({0, 0, 0}, {x, y, z}, models::shade(pal::concrete, 0.75f));
  // A yellow ring and a white H.
  const int n = 32;
  Color ring{0.95f, 0.80f, 0.15f};
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    float r0 = x * 0.36f, r1 = x * 0.40f;
    Vector3 p0{std::sin(a0) * r0, top, std::cos(a0) * r0}, p1{std::sin(a1) * r0, top, std::cos(a1) * r0};
    Vector3 q0{std::sin(a0) * r1, top, std::cos(a0) * r1}, q1{std::sin(a1) * r1, top, std::cos(a1) * r1};
    m.quad(p0, q0, q1, p1, ring);
  }
  auto flat = [&](float x0, float x1, float z0, float z1) {
    m.quad({x0, top, z0}, {x0, top, z1}, {x1, top, z1}, {x1, top, z0}, pal::marking);
  };
  flat(-2.0f, -1.2f, -2.5f, 2.5f);
  flat(1.2f, 2.0f, -2.5f, 2.5f);
  flat(-1.2f, 1.2f, -0.4f, 0.4f);
  normalise(m, {x, y, z});
  return m;
}

MeshBuilder tree(double sx, double sy, double sz) {
  MeshBuilder m;
  auto x = static_cast<float>(sx), y = static_cast<float>(sy), z = static_cast<float>(sz);
  float base = -y / 2;
  m.cylinder({0, base, 0}, 1, 0.22f, y * 0.45f, 7, pal::bark);
  // A crown of three stacked, slightly offset blobs.
  m.sphere({0, base + y * 0.55f, 0}, {1.8f, 1.4f, 1.8f}, 8, 5, pal::leaf);
  m.sphere({0.3f, base + y * 0.75f, -0.2f}, {1.4f, 1.2f, 1.4f}, 8, 5, models::shade(pal::leaf, 1.15f));
  m.sphere({-0.2f, base + y * 0.92f, 0.2f}, {0.9f, 0.8f, 0.9f}, 7, 4, models::shade(pal::leaf, 1.3f));
  normalise(m, {x, y, z});
  return m;
}

MeshBuilder barrier(double sx, double sy, double sz) {
  MeshBuilder m;
  auto x = static_cast<float>(sx), y = static_cast<float>(sy), z = static_cast<float>(sz);
  // A crash barrier along x: posts every 2 m and two rails in red and white metre bands.
  const float base = -y / 2;
  for (float p = -x / 2 + 0.1f; p <= x / 2 - 0.05f; p += 2.0f) {
    m.box({p, 0, 0}, {0.1f, y, 0.1f}, models::shade(pal::metal, 0.7f));
  }
  for (float rail : {0.45f, 0.85f}) {
    int band = 0;
    for (float p = -x / 2; p < x / 2 - 1e-3f; p += 1.0f, ++band) {
      float length = std::min(1.0f, x / 2 - p);
      m.box({p + length / 2, base + rail * y, z / 2 - 0.06f}, {length, 0.16f * y, 0.06f},
            band % 2 ? Color{0.92f, 0.92f, 0.9f} : Color{0.78f, 0.12f, 0.1f});
    }
  }
  normalise(m, {x, y, z});
  return m;
}

MeshBuilder lamp() {
  MeshBuilder m;
  m.cylinder({0, 0, 0}, 1, 0.12f, 0.4f, 8, models::shade(pal::metal, 0.6f));
  m.cylinder({0, 0, 0}, 1, 0.07f, 5.0f, 8, pal::metal);
  m.box({0, 4.95f, 0.6f}, {0.12f, 0.1f, 1.3f}, pal::metal);
  m.box({0, 4.85f, 1.15f}, {0.35f, 0.2f, 0.6f}, models::shade(pal::metal, 0.7f));
  m.box({0, 4.74f, 1.15f}, {0.28f, 0.03f, 0.5f}, Color{1.0f, 0.95f, 0.75f});
  return m;
}

MeshBuilder hills(double radius) {
  MeshBuilder m;
  auto r = static_cast<float>(radius);
  const int n = 48;
  // A ring of hills: an inner foot on the ground, a crest of varying height, an outer foot.
  for (int i = 0; i < n; ++i) {
    auto crest = [&](int k) {
      float a = 2 * kPi * static_cast<float>(k % n) / n;
      return 18.0f + 30.0f * (0.5f + 0.5f * std::sin(a * 3.0f + 1.0f)) * (0.6f + 0.4f * std::cos(a * 7.0f));
    };
    float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    auto at = [&](float a, float rr, float y) { return Vector3{std::sin(a) * rr, y, std::cos(a) * rr}; };
    Vector3 i0 = at(a0, r, -1), i1 = at(a1, r, -1);
    Vector3 c0 = at(a0, r + 60, crest(i)), c1 = at(a1, r + 60, crest(i + 1));
    Vector3 o0 = at(a0, r + 160, -1), o1 = at(a1, r + 160, -1);
    Color near = models::shade(pal::grass, 0.85f + 0.15f * static_cast<float>(i % 3) / 2.0f);
    // Seen from the centre, the inner slope faces inwards.
    m.quad(i0, c0, c1, i1, near);
    m.quad(c0, o0, o1, c1, models::shade(near, 0.8f));
  }
  return m;
}

}  // namespace bv::city
