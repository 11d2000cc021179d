/*
 * Exposes the shared mesh through its setter, so assigning it by reflection also drops this
 * filter's own copy.
 */
#include "platform/render/mesh_filter.h"

#include "platform/core/reflect.h"

namespace bv::render {

void MeshFilter::reflect(TypeBuilder<MeshFilter>& t) {
  t.property<AssetRef<Mesh>>("mesh", &MeshFilter::sharedMesh, &MeshFilter::setSharedMesh);
}

AssetRef<Mesh> MeshFilter::mesh() {
  if (!own_ && shared_) own_ = shared_->instance();
  return own_;
}

}  // namespace bv::render
