#pragma once
// The sun's shadow map: the meshes round the camera's view drawn depth-only from the first
// directional light into a square depth texture, each frame, before the camera draws. The
// lit shader compares against it (four taps) and fades it out at the map's edge, so only the
// player's surroundings cast shadows. Needs the window's GL context.

#include "frontend/draw_list.h"
#include "frontend/gl_program.h"
#include "frontend/gpu_cache.h"

namespace bv::frontend {

class ShadowPass {
 public:
  ShadowPass(const std::string& shaderHeader, GpuCache& cache);
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // Renders the map for this camera's view when it has a directional light; false (and no
  // shadows) otherwise. Restores the bound framebuffer; the viewport is the caller's to set again.
  // The map is drawn every other game frame for the same camera (the frame between uses the
  // last map and its matrix: shadows a frame late, half the cost), and once a frame for
  // cameras that see from the same place (the gun's camera shares the player's); after a gap
  // of more frames it is always drawn anew.
  bool render(const FrameDrawList& list, const CameraView& view);
  unsigned depthTexture() const { return depth_; }
  // World to shadow-map clip space of the last render.
  const Matrix4x4& matrix() const { return matrix_; }
  // One texel of the map in its 0..1 coordinates.
  float texel() const { return 1.0f / static_cast<float>(kSize); }
  int drawCalls() const { return drawCalls_; }

  static constexpr int kSize = 512;
  static constexpr float kHalfExtent = 32.0f;  // metres round the point the camera looks at

 private:
  GpuCache& cache_;
  GlProgram depthProgram_;
  unsigned framebuffer_ = 0;
  unsigned depth_ = 0;
  bool complete_ = false;  // a driver that cannot render depth alone draws without shadows
  Matrix4x4 matrix_;
  int drawnFrame_ = 0;
  const void* drawnFor_ = nullptr;  // the camera of the last map
  std::vector<Matrix4x4> visible_;
  int drawCalls_ = 0;
};

}  // namespace bv::frontend
