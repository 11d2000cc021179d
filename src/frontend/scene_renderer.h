#pragma once
// Draws a frame's 3D draw list: each camera clears its viewport to its background (or the
// skybox colour; a perspective camera draws the sky over it), the sun's shadow map is made for
// it, and it draws every batch instanced and every skinned mesh posed, with forward shading
// (lit_shader.h, fog), then the ribbons (lines, trails) as camera-facing geometry, unlit, the
// particles and skid marks (ParticlePass), and the world texts in their objects' planes. Needs
// the window's GL context. Cameras that draw into a texture draw first, into its
// framebuffer, and the mini-map's marks go over the map camera's picture.

#include <string>
#include <vector>

#include "frontend/draw_list.h"
#include "frontend/font.h"
#include "frontend/gl_program.h"
#include "frontend/gpu_cache.h"
#include "frontend/particle_pass.h"
#include "frontend/shadow_pass.h"
#include "frontend/sky_pass.h"

namespace bv::frontend {

class SceneRenderer {
 public:
  // World texts are drawn with `font`.
  SceneRenderer(const std::string& shaderHeader, GpuCache& cache, Font& font);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws into the bound framebuffer of `width` x `height` pixels.
  void draw(const FrameDrawList& list, int width, int height);
  int drawCalls() const { return drawCalls_; }
  void setShadowsAndSky(bool on) { shadowsAndSky_ = on; }
  // The particle pass's own time in the last frame, when timed (ParticlePass::setTimed).
  void setTimeParticles(bool on) { particles_.setTimed(on); }
  double particleMilliseconds() const { return particles_.milliseconds(); }
  double particleCpuMilliseconds() const { return particles_.cpuMilliseconds(); }

 private:
  void drawCamera(const FrameDrawList& list, const CameraView& view);
  void drawColored(const FrameDrawList& list, const CameraView& view);
  void drawColoredVertices(const CameraView& view);
  void drawMapShapes(const CameraView& view);
  void drawTexts(const FrameDrawList& list, const CameraView& view);
  void drawParticles(const FrameDrawList& list, const CameraView& view);

  GpuCache& cache_;
  Font& font_;
  GlProgram lit_;        // ambient, directional lights and the sun's shadow
  GlProgram litPoints_;  // the same with point and spot lights per pixel
  ShadowPass shadow_;
  SkyPass sky_;
  GlProgram colored_;
  GlProgram text_;
  ParticlePass particles_;
  unsigned textArray_ = 0;
  unsigned textBuffer_ = 0;
  std::vector<float> textVertices_;
  unsigned coloredArray_ = 0;
  unsigned coloredBuffer_ = 0;
  std::vector<float> coloredVertices_;
  // A batch's instances in this view: a run of visibleModels_.
  struct VisibleBatch {
    float distance;  // from the eye to the nearest one's bounding sphere
    float radius;    // the largest one's
    const DrawBatch* batch;
    std::size_t first, count;
  };
  std::vector<VisibleBatch> opaque_;
  std::vector<VisibleBatch> seeThrough_;
  std::vector<Matrix4x4> visibleModels_;
  int drawCalls_ = 0;
  bool shadowsAndSky_ = true;
};

}  // namespace bv::frontend
