/*
 * Looks the mesh filter up on the object at each call instead of keeping a pointer, while the
 * skinned renderer registers its own mesh and bones as plain fields.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/mesh_filter.h"

namespace bv::render {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>&) {}

MeshFilter* MeshRenderer::meshFilter() const {
  return getComponent<MeshFilter>();
}

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .field("rootBone", &SkinnedMeshRenderer::rootBone)
      .field("bones", &SkinnedMeshRenderer::bones);
}

}  // namespace bv::render
