#pragma once
// Draws one camera's particle geometry: textured quads, unlit, depth-tested against the
// scene without writing depth; alpha runs blend over what is behind them, additive runs add
// their light. A system without a texture draws a soft round dot, worked out per pixel
// rather than looked up. Needs the window's GL context.

#include <chrono>
#include <ctime>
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

  // Timed, each draw waits for the GL work before it and for its own, and adds the time its
  // own took to `milliseconds()`, and the processor time the whole process spent meanwhile
  // (software GL's drawing threads too) to `cpuMilliseconds()`, which a busy machine does not
  // inflate. A measurement: the waits stall the pipeline.
  void setTimed(bool timed) { timed_ = timed; }
  double milliseconds() const { return milliseconds_; }
  double cpuMilliseconds() const { return cpuMilliseconds_; }
  void resetMilliseconds() { milliseconds_ = cpuMilliseconds_ = 0.0; }

 private:
  void addTime(std::chrono::steady_clock::time_point start, const timespec& cpuStart);

  GpuCache& cache_;
  GlProgram program_;
  unsigned array_ = 0;
  unsigned buffer_ = 0;
  std::size_t capacity_ = 0;  // vertices the buffer holds
  GlProgram dotProgram_;  // the soft dot, for runs without a texture
  ParticleGeometryBuilder builder_;
  ParticleGeometry geometry_;
  bool timed_ = false;
  double milliseconds_ = 0.0;
  double cpuMilliseconds_ = 0.0;
};

}  // namespace bv::frontend
