#include "frontend/particle_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/math/mathf.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace bv::frontend {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Texels fainter than this are left out of a sprite's footprint: at most a 1 % step where
// the cut falls.
constexpr int kVisibleAlpha = 3;

// Skid marks stay dark this long, then fade out over as long again.
constexpr float kSkidHoldSeconds = 20.0f;
// A fresh mark smokes for this long.
constexpr float kTyreSmokeSeconds = 1.2f;

// A particle's fixed random numbers, from its emission index: the same particle looks the
// same on every frame and every run.
struct ParticleDice {
  explicit ParticleDice(std::uint64_t index) : state(index * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  float next() {
    state ^= state >> 33;
    state *= 0xFF51AFD7ED558CCDull;
    state ^= state >> 33;
    state *= 0xC4CEB9FE1A85EC53ull;
    state ^= state >> 33;
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  std::uint64_t state;
};

// Two unit vectors at right angles to `axis` (itself of unit length).
void basisAround(Vector3 axis, Vector3& a, Vector3& b) {
  Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
  a = Vector3::cross(axis, helper).normalized();
  b = Vector3::cross(axis, a);
}

Color lerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A white dot whose alpha falls off smoothly to its rim.
std::shared_ptr<render::Texture> makeSoftDot() {
  constexpr int kSize = 32;
  std::vector<std::uint8_t> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      float a = (1.0f - d * d) * (1.0f - d * d);
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return render::Texture::fromPixels(kSize, kSize, std::move(pixels));
}

}  // namespace

ParticleGeometryBuilder::ParticleGeometryBuilder() : defaultTexture_(makeSoftDot()) {}

SpriteFootprint measureSpriteFootprint(render::Texture& texture, int columns, int rows, int cell) {
  const std::vector<std::uint8_t>& pixels = texture.pixels();
  if (pixels.empty() || columns <= 0 || rows <= 0 || cell < 0 || cell >= columns * rows) return {};
  const int w = texture.width / columns, h = texture.height / rows;
  if (w <= 0 || h <= 0) return {};
  const int left = (cell % columns) * w, top = (cell / columns) * h;
  // Texel centres at -1..1 over the cell; a texel's filtered light reaches one texel further.
  const float halfW = static_cast<float>(w) * 0.5f, halfH = static_cast<float>(h) * 0.5f;
  float reachX = 0.0f, reachY = 0.0f;
  bool any = false;
  auto visible = [&](int x, int y) {
    return pixels[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(texture.width) +
                   static_cast<std::size_t>(left + x)) * 4 + 3] >= kVisibleAlpha;
  };
  auto offsetX = [&](int x) { return std::fabs((static_cast<float>(x) + 0.5f - halfW) / halfW) + 1.0f / halfW; };
  auto offsetY = [&](int y) { return std::fabs((static_cast<float>(y) + 0.5f - halfH) / halfH) + 1.0f / halfH; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!visible(x, y)) continue;
      any = true;
      reachX = std::max(reachX, offsetX(x));
      reachY = std::max(reachY, offsetY(y));
    }
  }
  if (!any) return {0.0f, 0.0f};
  return {std::min(1.0f, reachX), std::min(1.0f, reachY)};
}

SpriteFootprint ParticleGeometryBuilder::footprint(const std::shared_ptr<render::Texture>& texture, int columns,
                                                   int rows, int cell) {
  if (!texture) return {};
  for (const KnownFootprint& known : footprints_) {
    if (known.address == texture.get() && known.columns == columns && known.rows == rows && known.cell == cell &&
        known.texture.lock() == texture) {
      return known.footprint;
    }
  }
  // A picture that has gone leaves its entries behind: drop them before they pile up.
  std::erase_if(footprints_, [](const KnownFootprint& known) { return known.texture.expired(); });
  SpriteFootprint fp = measureSpriteFootprint(*texture, columns, rows, cell);
  footprints_.push_back({texture, texture.get(), columns, rows, cell, fp});
  return fp;
}

void collectParticleEmitters(Runtime& runtime, std::vector<ParticleEmitterItem>& emitters) {
  emitters.clear();
  auto* system = runtime.findService<render::RenderSystem>();
  if (!system) return;
  system->forEachParticleSystem([&](render::ParticleSystem& particles) {
    if (particles.particleCount() == 0 || !particles.isActiveAndEnabled()) return;
    const Transform& t = particles.transform();
    Quaternion rotation = t.rotation();
    Vector3 scale = t.lossyScale();
    ParticleEmitterItem item;
    item.system = &particles;
    item.origin = t.position();
    Vector3 axis = rotation * particles.direction;
    item.axis = axis.sqrMagnitude() > 1e-8f ? axis.normalized() : Vector3::up();
    item.planeU = rotation * Vector3::right();
    item.planeV = rotation * Vector3::forward();
    item.scale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    emitters.push_back(item);
  });
}

SkidmarkItem collectSkidmarks(Runtime& runtime) {
  SkidmarkItem item;
  auto* manager = runtime.instance<kits::SkidmarksManager>();
  if (manager && manager->markCount() > 0 && manager->gameObject().activeInHierarchy()) {
    item.manager = manager;
    item.now = runtime.time().time();
  }
  return item;
}

void ParticleGeometryBuilder::build(const std::vector<ParticleEmitterItem>& emitters,
                                    const SkidmarkItem& skids, const ParticleCamera& camera,
                                    ParticleGeometry& out) {
  quads_.clear();
  out.vertices.clear();
  out.runs.clear();
  if (skids.manager) addSkidmarks(skids, camera);
  for (const ParticleEmitterItem& item : emitters) addEmitter(item, camera);
  writeRuns(render::ParticleBlend::Alpha, 0, out);
  writeRuns(render::ParticleBlend::Alpha, 1, out);
  writeRuns(render::ParticleBlend::Alpha, 2, out);
  writeRuns(render::ParticleBlend::Additive, 2, out);
}

void ParticleGeometryBuilder::addEmitter(const ParticleEmitterItem& item, const ParticleCamera& camera) {
  const render::ParticleSystem& s = *item.system;
  const std::deque<double>& deaths = s.deathTimes();
  const double clock = s.clock();
  const double lifetime = std::max(1e-3f, s.startLifetime);
  const long long firstIndex = s.totalEmitted() - static_cast<long long>(deaths.size());

  const int columns = std::max(1, s.sheetColumns), rows = std::max(1, s.sheetRows);
  const int cell = std::clamp(s.sheetCell, 0, columns * rows - 1);
  const float u0 = static_cast<float>(cell % columns) / static_cast<float>(columns);
  const float v0 = static_cast<float>(cell / columns) / static_cast<float>(rows);
  const float u1 = u0 + 1.0f / static_cast<float>(columns), v1 = v0 + 1.0f / static_cast<float>(rows);
  const SpriteFootprint shows = footprint(s.texture ? s.texture : defaultTexture_, columns, rows, cell);
  if (shows.halfU <= 0.0f || shows.halfV <= 0.0f) return;

  Vector3 sideA, sideB;
  basisAround(item.axis, sideA, sideB);
  const float cosSpread = std::cos(std::clamp(s.spread, 0.0f, 180.0f) * kTwoPi / 360.0f);
  const float scale = item.scale;

  for (std::size_t i = 0; i < deaths.size(); ++i) {
    const double ageSeconds = clock - (deaths[i] - lifetime);
    const float age = static_cast<float>(std::max(0.0, ageSeconds));
    const float t = std::clamp(static_cast<float>(ageSeconds / lifetime), 0.0f, 1.0f);
    ParticleDice dice(static_cast<std::uint64_t>(firstIndex + static_cast<long long>(i)));

    // A direction inside the cone, uniform over its cap.
    float cosTheta = 1.0f - dice.next() * (1.0f - cosSpread);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = dice.next() * kTwoPi;
    Vector3 dir = item.axis * cosTheta + (sideA * std::cos(phi) + sideB * std::sin(phi)) * sinTheta;
    float speed = s.startSpeed * (1.0f - s.speedVariation * dice.next()) * scale;
    Vector3 start = item.origin + dir * (s.emitRadius * scale * dice.next());
    Vector3 velocity = dir * speed + Vector3{0.0f, -s.gravity * age, 0.0f};
    Vector3 center = start + dir * (speed * age) + Vector3{0.0f, -0.5f * s.gravity * age * age, 0.0f};
    float size = mathf::lerp(s.startSize, s.endSize, t) * (0.8f + 0.4f * dice.next()) * scale;
    float spin = dice.next() * kTwoPi;

    Quad q;
    q.layer = 2;
    q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v1;
    q.footprint = shows;
    q.color = lerpColor(s.startColor, s.endColor, t);
    if (q.color.a <= 0.003f || size <= 0.0f) continue;
    q.texture = s.texture.get();
    q.blend = s.blend;
    q.depth = Vector3::dot(center - camera.position, camera.forward);
    const float h = size * 0.5f;
    Vector3 right, up;
    switch (s.shape) {
      case render::ParticleShape::Billboard: {
        float c = std::cos(spin), sn = std::sin(spin);
        right = (camera.right * c + camera.up * sn) * h;
        up = (camera.up * c - camera.right * sn) * h;
        break;
      }
      case render::ParticleShape::Flat: {
        // Lifted off the surface it lies on, so the two never fight for depth.
        center += item.axis * (0.01f * scale);
        float c = std::cos(spin), sn = std::sin(spin);
        right = (item.planeU * c + item.planeV * sn) * h;
        up = (item.planeV * c - item.planeU * sn) * h;
        break;
      }
      case render::ParticleShape::Stretched: {
        // Long along the motion as seen from the camera, a streak of its own size across.
        Vector3 along = velocity.sqrMagnitude() > 1e-6f ? velocity.normalized() : item.axis;
        Vector3 across = Vector3::cross(along, center - camera.position);
        across = across.sqrMagnitude() > 1e-10f ? across.normalized() : camera.right;
        right = across * (h * 0.35f);
        up = along * (h + velocity.magnitude() * 0.02f * scale);
        break;
      }
    }
    q.center = center, q.right = right, q.up = up;
    quads_.push_back(q);
  }
}

void ParticleGeometryBuilder::addSkidmarks(const SkidmarkItem& skids, const ParticleCamera& camera) {
  const kits::SkidmarksManager& manager = *skids.manager;
  const float half = manager.markWidth * 0.5f;
  const SpriteFootprint dot = footprint(defaultTexture_, 1, 1, 0);
  std::uint64_t index = 0;
  for (const kits::SkidMark& mark : manager.markRing()) {
    ++index;
    float age = std::max(0.0f, skids.now - mark.time);
    float fade = 1.0f - std::clamp((age - kSkidHoldSeconds) / kSkidHoldSeconds, 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    Vector3 normal = mark.normal.sqrMagnitude() > 1e-6f ? mark.normal.normalized() : Vector3::up();
    Vector3 a, b;
    basisAround(normal, a, b);
    // Lifted off the road a little so the mark does not fight it for depth.
    Vector3 center = mark.point + normal * 0.02f;
    Quad q;
    q.layer = 0;
    q.u0 = 0.0f, q.v0 = 0.0f, q.u1 = 1.0f, q.v1 = 1.0f;
    q.footprint = dot;
    q.color = Color{0.05f, 0.05f, 0.05f, 0.55f * fade};
    q.texture = nullptr;
    q.blend = render::ParticleBlend::Alpha;
    q.depth = Vector3::dot(center - camera.position, camera.forward);
    q.center = center, q.right = a * half, q.up = b * half;
    quads_.push_back(q);

    // Every eighth fresh mark puffs tyre smoke that rises and spreads as it thins: a few
    // dense puffs rather than many faint ones, which would cost several times the fill.
    if (age < kTyreSmokeSeconds && index % 8 == 0) {
      float t = age / kTyreSmokeSeconds;
      ParticleDice dice(index);
      Vector3 drift{dice.next() - 0.5f, 0.0f, dice.next() - 0.5f};
      Vector3 puff = mark.point + normal * (0.25f + 1.1f * t) + drift * (0.8f * t);
      float size = 0.45f + 1.3f * t;
      Quad smoke;
      smoke.layer = 1;
      smoke.u0 = 0.0f, smoke.v0 = 0.0f, smoke.u1 = 1.0f, smoke.v1 = 1.0f;
      smoke.footprint = dot;
      smoke.color = Color{0.82f, 0.82f, 0.8f, 0.6f * (1.0f - t)};
      smoke.texture = nullptr;
      smoke.blend = render::ParticleBlend::Alpha;
      smoke.depth = Vector3::dot(puff - camera.position, camera.forward);
      smoke.center = puff, smoke.right = camera.right * (size * 0.5f), smoke.up = camera.up * (size * 0.5f);
      quads_.push_back(smoke);
    }
  }
}

void ParticleGeometryBuilder::writeRuns(render::ParticleBlend blend, int layer, ParticleGeometry& out) {
  order_.clear();
  for (std::uint32_t i = 0; i < quads_.size(); ++i) {
    const Quad& q = quads_[i];
    if (q.blend == blend && q.layer == layer && q.depth > 0.0f) order_.push_back(i);
  }
  if (order_.empty()) return;
  if (layer == 0) {
    // Marks on the road lie under everything else and barely overlap: drawn as they come.
  } else if (blend == render::ParticleBlend::Alpha) {
    // Back to front; equal depths keep their order so a steady scene does not flicker.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return quads_[a].depth > quads_[b].depth; });
  } else {
    // Additive quads commute: grouped by texture for the fewest draws.
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::less<const void*>()(quads_[a].texture, quads_[b].texture);
    });
  }
  // Each pass starts runs of its own.
  const auto passStart = static_cast<std::uint32_t>(out.vertices.size());
  for (std::uint32_t index : order_) {
    const Quad& q = quads_[index];
    const bool sameRun = !out.runs.empty() && out.runs.back().texture == q.texture && out.runs.back().blend == blend &&
                         out.runs.back().firstVertex >= passStart;
    if (!sameRun) {
      out.runs.push_back({q.texture, blend, static_cast<std::uint32_t>(out.vertices.size()), 0});
    }
    const auto before = static_cast<std::uint32_t>(out.vertices.size());
    writeSprite(q, out);
    out.runs.back().vertexCount += static_cast<std::uint32_t>(out.vertices.size()) - before;
  }
}

// The sprite's footprint as two triangles. (Cutting round pictures' clear corners off as an
// octagon fills fewer pixels but costs software GL more for the extra triangles.)
void ParticleGeometryBuilder::writeSprite(const Quad& q, ParticleGeometry& out) {
  const float uc = (q.u0 + q.u1) * 0.5f, vc = (q.v0 + q.v1) * 0.5f;
  const float du = (q.u1 - q.u0) * 0.5f * q.footprint.halfU, dv = (q.v1 - q.v0) * 0.5f * q.footprint.halfV;
  const Vector3 right = q.right * q.footprint.halfU, up = q.up * q.footprint.halfV;
  // (x, y) in -1..1 over the footprint, y up; picture rows run from the top, so v falls as y rises.
  auto corner = [&](float x, float y) {
    return ParticleVertex{q.center + right * x + up * y, uc + du * x, vc - dv * y, q.color};
  };
  const ParticleVertex bl = corner(-1, -1), br = corner(1, -1), tl = corner(-1, 1), tr = corner(1, 1);
  out.vertices.insert(out.vertices.end(), {bl, br, tl, br, tr, tl});
}

}  // namespace bv::frontend
