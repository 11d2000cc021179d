/*
 * Turns one camera's emitters and skid marks into GL draws. `draw` has the builder refill the kept
 * geometry, uploads the vertices into one growing buffer, then makes one draw call per run,
 * choosing program and blend for each. It ends with depth writes on and the ordinary alpha blend
 * set, which the scene's later text drawing counts on. With timing on, the work is bracketed by
 * `glFinish` and its cost summed until reset.
 */
#include "frontend/particle_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frontend/gpu_cache.h"
#include "frontend/textured_vertex.h"
#include "platform/render/texture.h"

namespace bv::frontend {

namespace {

const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
  // The clear corners of round sprites cost a blend each in software GL: skip them.
  if (fragColor.a < 0.004) discard;
}
)";

// The soft dot worked out in place of a texture lookup, which is most of a sprite pixel's cost
// in software GL: the same falloff as the dot's picture, (1 - d²)², d the distance from the
// centre (uv 0..1 over the dot).
const char* kSoftDotFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float fall = max(1.0 - dot(p, p), 0.0);
  fragColor = vec4(vColor.rgb, vColor.a * fall * fall);
  if (fragColor.a < 0.004) discard;
}
)";

}  // namespace

ParticlePass::ParticlePass(const std::string& shaderHeader, GpuCache& cache)
    : cache_(cache), program_(shaderHeader, kTexturedVertexShader, kParticleFragment),
      dotProgram_(shaderHeader, kTexturedVertexShader, kSoftDotFragment) {
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  // The array object records whichever buffer is bound when the attributes are described, so both
  // are bound first.
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Vertices are uploaded as raw bytes, so padding or an extra field in the struct would shift the
  // attributes.
  static_assert(sizeof(ParticleVertex) == kTexturedVertexFloats * sizeof(float));
  describeTexturedVertices();
  glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &array_);
}

int ParticlePass::draw(const std::vector<ParticleEmitterItem>& emitters, const SkidmarkItem& skids,
                       const ParticleCamera& camera, const float* viewProjection) {
  if (emitters.empty() && !skids.manager) return 0;
  std::chrono::steady_clock::time_point start;
  timespec cpuStart{};
  if (timed_) {
    // Earlier GL work is finished first, or its cost would be counted here.
    glFinish();
    start = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
  }
  builder_.build(emitters, skids, camera, geometry_);
  if (geometry_.runs.empty()) {
    if (timed_) addTime(start, cpuStart);
    return 0;
  }

  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The buffer grows to the largest frame and is refilled in place after that.
  if (geometry_.vertices.size() > capacity_) {
    // Room for twice the need: 300 quads are 1800 vertices, so 3600 are allotted; 10 quads get the
    // minimum of 1536.
    capacity_ = std::max<std::size_t>(geometry_.vertices.size() * 2, 6 * 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ParticleVertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(geometry_.vertices.size() * sizeof(ParticleVertex)),
                  geometry_.vertices.data());

  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Uniforms belong to a program, so both need this camera's matrix before the runs switch between
  // them.
  for (GlProgram* p : {&program_, &dotProgram_}) {
    glUseProgram(p->id());
    glUniformMatrix4fv(p->uniform("uViewProjection"), 1, GL_FALSE, viewProjection);
  }
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  int draws = 0;
  const GlProgram* inUse = &program_;
  for (const ParticleRun& run : geometry_.runs) {
    // Runs without a picture of their own draw the soft dot without a texture.
    const GlProgram* wanted = run.texture ? &program_ : &dotProgram_;
    if (wanted != inUse) {
      glUseProgram(wanted->id());
      inUse = wanted;
    }
    if (run.blend == render::ParticleBlend::Additive) {
      // Source 0.8 at alpha 0.5 over 0.3 gives 0.4 + 0.3 = 0.7; the target's own alpha is kept.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      // The same numbers blend to 0.4 + 0.15 = 0.55.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (run.texture) glBindTexture(GL_TEXTURE_2D, cache_.texture(run.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(run.vertexCount));
    ++draws;
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  if (timed_) addTime(start, cpuStart);
  return draws;
}

void ParticlePass::addTime(std::chrono::steady_clock::time_point start, const timespec& cpuStart) {
  glFinish();
  milliseconds_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  timespec cpuEnd{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
  // The nanosecond part may be negative: from 10 s 900 ms to 11 s 100 ms is 1000 - 800 = 200 ms.
  cpuMilliseconds_ += static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 +
                      static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-6;
}

}  // namespace bv::frontend
