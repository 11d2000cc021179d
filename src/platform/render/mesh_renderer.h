#pragma once
// MeshRenderer draws the mesh of the MeshFilter on its object with its materials.
// SkinnedMeshRenderer carries its own mesh and the bone transforms that deform it; the
// headless runtime keeps the state only.

#include <vector>

#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace bv::render {

class MeshFilter;

class MeshRenderer : public Renderer {
  BV_COMPONENT(MeshRenderer, Renderer)
 public:
  // The filter on the same object, if any.
  MeshFilter* meshFilter() const;
  static void reflect(TypeBuilder<MeshRenderer>& t);
};

class SkinnedMeshRenderer : public Renderer {
  BV_COMPONENT(SkinnedMeshRenderer, Renderer)
 public:
  AssetRef<Mesh> sharedMesh;
  Ref<Transform> rootBone;
  std::vector<Ref<Transform>> bones;
  static void reflect(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace bv::render
