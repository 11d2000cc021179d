#pragma once
// Skinned meshes of a frame, each posed on the CPU from its model's clips (the nearest
// Animator at or above the renderer picks the clip and the time) and drawn skinned on the GPU.
// A mesh without a skeleton is drawn rigid in its renderer's pose.

#include <memory>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/render/model.h"

namespace bv {
class Runtime;
}

namespace bv::render {
class Mesh;
class Material;
}  // namespace bv::render

namespace bv::frontend {

// At most this many bones per skinned mesh (the shader's uniform array).
inline constexpr std::size_t kMaxBones = render::kMaxSkinJoints;

struct SkinnedDraw {
  std::shared_ptr<const render::Mesh> mesh;
  std::shared_ptr<const render::Material> material;  // null: plain white
  Matrix4x4 model;
  std::vector<Matrix4x4> bones;  // empty: rigid
};

// Refills `out` (keeping its storage) from the active, enabled skinned mesh renderers.
void collectSkinnedDraws(Runtime& runtime, std::vector<SkinnedDraw>& out);

}  // namespace bv::frontend
