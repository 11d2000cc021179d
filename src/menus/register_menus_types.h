#pragma once
// Registers the menu scene's component types for scene files.

namespace bv::menus {

void registerMenusTypes();

}  // namespace bv::menus
