#pragma once
// Registers the mini-map kit's components.

namespace bv::kits {

void registerMiniMapTypes();

}  // namespace bv::kits
