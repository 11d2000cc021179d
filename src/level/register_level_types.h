#pragma once
// Registers the level folder's components and records with the type registry.

namespace bv::level {

void registerLevelTypes();

}  // namespace bv::level
