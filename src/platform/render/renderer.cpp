/*
 * Manages material slots as two parallel lists, shared assets and this renderer's copies. The
 * setters keep both lists the same length and drop the copies of the slots they assign, so
 * material() and drawnMaterial() can index either list after one range check. Reflection goes
 * through the shared list alone.
 */
#include "platform/render/renderer.h"

#include "platform/core/reflect.h"

namespace bv::render {

void Renderer::reflect(TypeBuilder<Renderer>& t) {
  t.property<std::vector<AssetRef<Material>>>("materials", &Renderer::sharedMaterials,
                                              &Renderer::setSharedMaterials);
}

AssetRef<Material> Renderer::sharedMaterial(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  return materials_[static_cast<size_t>(index)];
}

void Renderer::setSharedMaterial(AssetRef<Material> material, int index) {
  if (index < 0) return;
  auto slot = static_cast<size_t>(index);
  // Assigning slot 3 of a one-slot renderer grows both lists to 4, leaving slots 1 and 2 null.
  if (slot >= materials_.size()) {
    materials_.resize(slot + 1);
    instances_.resize(slot + 1);
  }
  materials_[slot] = std::move(material);
  instances_[slot] = nullptr;
}

void Renderer::setSharedMaterials(std::vector<AssetRef<Material>> materials) {
  materials_ = std::move(materials);
  // Drops every copy, even in a slot that receives the same asset again.
  instances_.assign(materials_.size(), nullptr);
}

AssetRef<Material> Renderer::material(int index) {
  if (index < 0 || index >= materialCount()) return nullptr;
  auto slot = static_cast<size_t>(index);
  if (!instances_[slot] && materials_[slot]) instances_[slot] = materials_[slot]->instance();
  return instances_[slot];
}

std::vector<AssetRef<Material>> Renderer::materials() {
  std::vector<AssetRef<Material>> result;
  for (int i = 0; i < materialCount(); ++i) result.push_back(material(i));
  return result;
}

AssetRef<Material> Renderer::drawnMaterial(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  auto slot = static_cast<size_t>(index);
  return instances_[slot] ? instances_[slot] : materials_[slot];
}

}  // namespace bv::render
