/*
 * Gathers the runtime's skinned meshes into a list of draws, posing each on the way. A search up
 * the parent chain finds the animator whose state and time choose the clip, and the sampled pose
 * lands in the entry's bone list. Entries are reused between calls, so each field has to be
 * overwritten or cleared.
 */
#include "frontend/skinned_draws.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/runtime.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skeleton_pose.h"

namespace bv::frontend {

namespace {

animation::Animator* animatorFor(const render::SkinnedMeshRenderer& renderer) {
  for (Transform* t = &renderer.transform(); t; t = t->parent()) {
    if (auto* animator = t->gameObject().getComponent<animation::Animator>()) return animator;
  }
  return nullptr;
}

}  // namespace

void collectSkinnedDraws(Runtime& runtime, std::vector<SkinnedDraw>& out) {
  std::size_t used = 0;
  for (render::SkinnedMeshRenderer* renderer : runtime.findObjectsOfType<render::SkinnedMeshRenderer>()) {
    const auto& mesh = renderer->sharedMesh;
    if (!mesh || mesh->triangles.empty()) continue;
    if (used == out.size()) out.emplace_back();
    SkinnedDraw& draw = out[used++];
    draw.mesh = mesh;
    draw.material = renderer->drawnMaterial(0);
    draw.model = renderer->transform().localToWorldMatrix();
    draw.bones.clear();
    const render::Skeleton* skeleton = mesh->skeleton.get();
    // The bones are already cleared, so a mesh with no skeleton, or with more than kMaxBones
    // joints, goes out rigid.
    if (!skeleton || skeleton->joints.size() > kMaxBones) continue;
    // The animator's state picks the clip; without one the body idles on game time.
    const render::ModelClip* clip = nullptr;
    float time = runtime.time().time();
    animation::Animator* animator = animatorFor(*renderer);
    std::string state = animator ? animator->currentStateName() : std::string();
    if (!state.empty()) {
      clip = render::clipForState(*skeleton, state);
      time = animator->stateTime();
    } else {
      clip = skeleton->clip("idle");
    }
    render::samplePose(*skeleton, clip, time, draw.bones);
  }
  // Drops entries left over from a call that found more meshes.
  out.resize(used);
}

}  // namespace bv::frontend
