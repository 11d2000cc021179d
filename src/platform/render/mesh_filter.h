#pragma once
// MeshFilter: the mesh a MeshRenderer on the same object draws. sharedMesh() is the asset;
// mesh() gives this filter its own copy on first use (editing it touches no other filter),
// and from then on that copy is what is drawn, until a shared mesh is assigned again.

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace bv::render {

class MeshFilter : public Component {
  BV_COMPONENT(MeshFilter, Component)
 public:
  AssetRef<Mesh> sharedMesh() const { return shared_; }
  void setSharedMesh(AssetRef<Mesh> mesh) {
    shared_ = std::move(mesh);
    own_ = nullptr;
  }
  // This filter's copy, made on first use; null without a mesh.
  AssetRef<Mesh> mesh();
  void setMesh(AssetRef<Mesh> mesh) { own_ = std::move(mesh); }
  AssetRef<Mesh> drawnMesh() const { return own_ ? own_ : shared_; }

  static void reflect(TypeBuilder<MeshFilter>& t);

 private:
  AssetRef<Mesh> shared_;
  AssetRef<Mesh> own_;
};

}  // namespace bv::render
