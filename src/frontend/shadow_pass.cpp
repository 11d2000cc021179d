#include "frontend/shadow_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "frontend/lit_shader.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace bv::frontend {

namespace {

constexpr float kLightDistance = 150.0f;  // how far up the sun's rays the map starts
constexpr float kDepthRange = 300.0f;

// Left-handed orthographic projection of a box `half` wide and high, depth 0..range to [-1, 1].
Matrix4x4 orthographic(float half, float range) {
  Matrix4x4 m;
  m.at(0, 0) = 1.0f / half;
  m.at(1, 1) = 1.0f / half;
  m.at(2, 2) = 2.0f / range;
  m.at(2, 3) = -1.0f;
  return m;
}

// Whether an instance's bounding sphere reaches into the shadow box (tested in light space).
bool reachesBox(const Matrix4x4& lightView, const Matrix4x4& model, const render::Bounds& bounds) {
  Vector3 centre = lightView.multiplyPoint3x4(model.multiplyPoint3x4(bounds.center()));
  Vector3 h = bounds.size() * 0.5f;
  float radius = std::max({model.multiplyVector({h.x, 0, 0}).magnitude() + model.multiplyVector({0, h.y, 0}).magnitude() +
                               model.multiplyVector({0, 0, h.z}).magnitude(),
                           0.0f});
  float reach = ShadowPass::kHalfExtent + radius;
  return std::fabs(centre.x) < reach && std::fabs(centre.y) < reach && centre.z > -radius &&
         centre.z < kDepthRange + radius;
}

}  // namespace

ShadowPass::ShadowPass(const std::string& shaderHeader, GpuCache& cache)
    : cache_(cache), depthProgram_(shaderHeader, kDepthVertexShader, kDepthFragmentShader) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // A depth-only target: no colour buffer is read or written.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
}

bool ShadowPass::render(const FrameDrawList& list, const CameraView& view) {
  const int frame = list.frame;
  drawCalls_ = 0;
  if (!complete_ || view.lights.empty() || view.lights.front().type != render::LightType::Directional || !view.camera ||
      view.camera->orthographic) {
    return false;
  }
  Vector3 sun = view.lights.front().direction.normalized();
  // Centred a little ahead of the camera on its level, snapped to whole texels in light space
  // so the shadows do not crawl as the camera moves.
  Vector3 ahead = view.camera->transform().forward();
  ahead.y = 0.0f;
  // A camera looking straight down has no "ahead": the map centres under it.
  Vector3 focus = view.position;
  if (ahead.sqrMagnitude() > 1e-6f) focus = focus + ahead.normalized() * (kHalfExtent * 0.5f);
  Quaternion facing = Quaternion::lookRotation(sun, std::fabs(sun.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0});
  Matrix4x4 turn = Matrix4x4::rotate(facing);
  Matrix4x4 unturn = turn.inverse();
  Vector3 local = unturn.multiplyPoint3x4(focus);
  float step = 2.0f * kHalfExtent / static_cast<float>(kSize);
  local.x = std::floor(local.x / step) * step;
  local.y = std::floor(local.y / step) * step;
  Vector3 eye = turn.multiplyPoint3x4(local) - sun * kLightDistance;
  Matrix4x4 lightView = Matrix4x4::trs(eye, facing, {1, 1, 1}).inverse();
  Matrix4x4 viewProjection = orthographic(kHalfExtent, kDepthRange) * lightView;
  const bool drawnBefore = drawnFor_ != nullptr;
  const bool sameFrameSameView = drawnBefore && frame == drawnFrame_ && viewProjection.m == matrix_.m;
  const bool lastFrameSameCamera = drawnBefore && frame == drawnFrame_ + 1 && drawnFor_ == view.camera;
  if (sameFrameSameView || lastFrameSameCamera) return true;
  drawnFrame_ = frame;
  drawnFor_ = view.camera;
  // From clip space (-1..1) to the map's 0..1, which the lit shader does itself.
  matrix_ = viewProjection;

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides: many pieces are open (markings, windows, roofs), and offsetting the depth
  // keeps lit faces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_.id());
  glUniformMatrix4fv(depthProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
  GLint skinnedAt = depthProgram_.uniform("uSkinned");
  glUniform1i(skinnedAt, 0);
  for (const DrawBatch& batch : list.batches) {
    const render::Material* material = batch.material.get();
    if (material && material->color.a < 0.99f) continue;  // see-through things cast no shadow
    render::Bounds bounds = batch.mesh->bounds();
    visible_.clear();
    for (const Matrix4x4& model : batch.models)
      if (reachesBox(lightView, model, bounds)) visible_.push_back(model);
    if (visible_.empty()) continue;
    drawInstances(cache_.mesh(batch.mesh), visible_.data(), visible_.size());
    ++drawCalls_;
  }
  GLint bonesAt = depthProgram_.uniform("uBones");
  for (const SkinnedDraw& draw : list.skinned) {
    if (!reachesBox(lightView, draw.model, draw.mesh->bounds())) continue;
    glUniform1i(skinnedAt, draw.bones.empty() ? 0 : 1);
    if (!draw.bones.empty())
      glUniformMatrix4fv(bonesAt, static_cast<GLsizei>(draw.bones.size()), GL_FALSE, draw.bones.front().m.data());
    drawInstances(cache_.mesh(draw.mesh), &draw.model, 1);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_BLEND);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return true;
}

}  // namespace bv::frontend
