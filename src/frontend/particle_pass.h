#pragma once
// Draws one camera's particle geometry: textured quads, unlit, depth-tested against the
// scene without writing depth; alpha runs blend over what is behind them, additive runs add
// their light. The built-in soft dot stands in for a system without a texture. Needs the
// window's GL context.

#include <memory>
#include <string>

#include "frontend/gl_program.h"
#include "frontend/particle_geometry.h"

namespace bv::render {
class Texture;
}

namespace bv::frontend {

class GpuCache;

class ParticlePass {
 public:
  ParticlePass(const std::string& shaderHeader, GpuCache& cache);
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  // Builds and draws what `camera` sees of the emitters and skid marks; returns the draws made.
  int draw(const std::vector<ParticleEmitterItem>& emitters, const SkidmarkItem& skids,
           const ParticleCamera& camera, const float* viewProjection);

 private:
  GpuCache& cache_;
  GlProgram program_;
  unsigned array_ = 0;
  unsigned buffer_ = 0;
  std::size_t capacity_ = 0;  // vertices the buffer holds
  std::shared_ptr<render::Texture> softDot_;
  ParticleGeometryBuilder builder_;
  ParticleGeometry geometry_;
};

}  // namespace bv::frontend
