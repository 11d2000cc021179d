#pragma once
// The CPU half of drawing particles and skid marks. The draw list keeps the live emitters
// (no per-particle data); for each camera `ParticleGeometryBuilder` works out every live
// particle's place, size and colour from its age and emission index, and writes textured
// quads: the alpha-blended ones sorted back to front (smoke over smoke reads right), the
// additive ones in any order (adding light commutes). Quads that share a texture and blend
// are one run, one draw. Storage is kept between frames, so a steady effect allocates
// nothing per particle.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"

namespace bv {
class Runtime;
}

namespace bv::kits {
class SkidmarksManager;
}

namespace bv::render {
class Texture;
}

namespace bv::frontend {

// A live emitter as the draw list holds it.
struct ParticleEmitterItem {
  const render::ParticleSystem* system = nullptr;
  Vector3 origin;
  Vector3 axis;              // world direction particles leave along
  Vector3 planeU, planeV;    // the emitter's world X and Z (flat particles lie in them)
  float scale = 1.0f;        // the emitter's largest world scale
};

// Skid marks and the smoke of fresh ones, from the scene's skid-mark manager.
struct SkidmarkItem {
  const kits::SkidmarksManager* manager = nullptr;
  float now = 0.0f;  // game time, to age the marks
};

// One vertex: position, texture coordinates (v from the top of the picture), colour.
struct ParticleVertex {
  Vector3 position;
  float u = 0.0f, v = 0.0f;
  Color color;
};

// Consecutive quads drawn with one texture and blend.
struct ParticleRun {
  render::Texture* texture = nullptr;  // null: the built-in soft dot
  render::ParticleBlend blend = render::ParticleBlend::Alpha;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

struct ParticleGeometry {
  std::vector<ParticleVertex> vertices;  // six per sprite
  // Skid marks first, tyre smoke, then alpha runs (back to front), then additive runs.
  std::vector<ParticleRun> runs;
  std::size_t quadCount() const { return vertices.size() / 6; }
};

// The part of a sprite's picture that shows: half the width and height of the box round its
// visible texels, as fractions of the cell's (1: the whole cell). Software GL fills every
// pixel of a quad, clear or not, so sprites are drawn no bigger than what shows of them.
struct SpriteFootprint {
  float halfU = 1.0f, halfV = 1.0f;
};
// The footprint of `cell` of a sheet of `columns` x `rows` cells; the whole cell for a picture
// without pixels.
SpriteFootprint measureSpriteFootprint(render::Texture& texture, int columns, int rows, int cell);

// The camera a geometry is made for.
struct ParticleCamera {
  Vector3 position;
  Vector3 forward, right, up;
};

// Fills `emitters` with the active, enabled systems that have live particles.
void collectParticleEmitters(Runtime& runtime, std::vector<ParticleEmitterItem>& emitters);
// The scene's skid-mark manager when it has marks; `manager` stays null otherwise.
SkidmarkItem collectSkidmarks(Runtime& runtime);

class ParticleGeometryBuilder {
 public:
  ParticleGeometryBuilder();
  // The picture of particles and marks without a texture of their own: a white dot whose
  // alpha falls off smoothly to its rim.
  const std::shared_ptr<render::Texture>& defaultTexture() const { return defaultTexture_; }
  void build(const std::vector<ParticleEmitterItem>& emitters, const SkidmarkItem& skids,
             const ParticleCamera& camera, ParticleGeometry& out);

 private:
  struct Quad {
    Vector3 center, right, up;  // half the sprite's cell across and up, in the world
    float u0, v0, u1, v1;
    SpriteFootprint footprint;
    Color color;
    render::Texture* texture;
    render::ParticleBlend blend;
    float depth;
    // 0 a skid mark (under everything, drawn first, unsorted), 1 tyre smoke (its own sorted
    // run, so it never splits the particles' runs), 2 a particle.
    int layer;
  };
  void addEmitter(const ParticleEmitterItem& item, const ParticleCamera& camera);
  void addSkidmarks(const SkidmarkItem& skids, const ParticleCamera& camera);
  void writeRuns(render::ParticleBlend blend, int layer, ParticleGeometry& out);
  void writeSprite(const Quad& q, ParticleGeometry& out);
  // Measured once per picture and cell.
  SpriteFootprint footprint(const std::shared_ptr<render::Texture>& texture, int columns, int rows, int cell);

  struct KnownFootprint {
    std::weak_ptr<render::Texture> texture;
    const render::Texture* address;
    int columns, rows, cell;
    SpriteFootprint footprint;
  };
  std::vector<KnownFootprint> footprints_;
  std::shared_ptr<render::Texture> defaultTexture_;
  std::vector<Quad> quads_;
  std::vector<std::uint32_t> order_;
};

}  // namespace bv::frontend
