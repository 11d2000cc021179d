#pragma once
// Renderer: the common part of everything that draws (meshes, skinned meshes, lines,
// trails): the enabled switch and the material slots.
//
// Material instancing: sharedMaterial(i) is the asset assigned to slot i, shared with every
// other renderer that uses it. material(i) makes, on first call, a copy of that asset for
// this renderer alone and returns it on every later call; changes to it touch no one else.
// The front end draws the copy when there is one, else the shared asset
// (drawnMaterial). Assigning a shared material to a slot drops that slot's copy.
// Copies are run-time state: instantiate() gives the new renderer the shared assets only.
// Main thread only.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace bv::render {

class Renderer : public Behaviour {
  BV_COMPONENT(Renderer, Behaviour)
 public:
  int materialCount() const { return static_cast<int>(materials_.size()); }
  // The shared asset of slot i (0 by default); null for an empty or missing slot.
  AssetRef<Material> sharedMaterial(int index = 0) const;
  // Assigns slot i, growing the slot list when needed.
  void setSharedMaterial(AssetRef<Material> material, int index = 0);
  const std::vector<AssetRef<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<AssetRef<Material>> materials);

  // This renderer's own copy of slot i, made on first use; null when the slot is empty.
  AssetRef<Material> material(int index = 0);
  // Own copies of every slot.
  std::vector<AssetRef<Material>> materials();
  // What a front end draws for slot i.
  AssetRef<Material> drawnMaterial(int index = 0) const;

  static void reflect(TypeBuilder<Renderer>& t);

 protected:
  Renderer() = default;

 private:
  std::vector<AssetRef<Material>> materials_;
  std::vector<AssetRef<Material>> instances_;  // parallel to materials_, null until made
};

}  // namespace bv::render
