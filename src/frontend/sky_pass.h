#pragma once
// The sky behind a perspective camera: a gradient from the horizon (the fog's colour, so far
// things melt into it) up to the sky's colour, a hazy band below the horizon, and the sun's
// disc and glow where the first directional light comes from. Drawn after the opaque meshes
// on the far plane, so only what they left uncovered is shaded.

#include "frontend/draw_list.h"
#include "frontend/gl_program.h"

namespace bv::frontend {

class SkyPass {
 public:
  explicit SkyPass(const std::string& shaderHeader);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  // Into the current viewport.
  void draw(const FrameDrawList& list, const CameraView& view);

 private:
  GlProgram program_;
  unsigned emptyArray_ = 0;
};

// The colour where the sky meets the ground: the fog's colour when there is fog, else the
// sky's colour paled towards white.
Color horizonColor(const FrameDrawList& list);

}  // namespace bv::frontend
