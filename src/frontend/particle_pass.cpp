#include "frontend/particle_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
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

ParticlePass::ParticlePass(const std::string& shaderHeader, GpuCache& cache)
    : cache_(cache), program_(shaderHeader, kTexturedVertexShader, kParticleFragment), softDot_(makeSoftDot()) {
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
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
  builder_.build(emitters, skids, camera, geometry_);
  if (geometry_.runs.empty()) return 0;

  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The buffer grows to the largest frame and is refilled in place after that.
  if (geometry_.vertices.size() > capacity_) {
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
  glUseProgram(program_.id());
  glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection);
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  int draws = 0;
  for (const ParticleRun& run : geometry_.runs) {
    if (run.blend == render::ParticleBlend::Additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindTexture(GL_TEXTURE_2D, cache_.texture(run.texture ? run.texture : softDot_.get()));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(run.vertexCount));
    ++draws;
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  return draws;
}

}  // namespace bv::frontend
