/*
 * Hands the map and the items shown on it to registerType.
 */
#include "platform/kits/register_minimap_types.h"

#include "platform/core/type_info.h"
#include "platform/kits/minimap.h"

namespace bv::kits {

void registerMiniMapTypes() {
  registerType<MiniMapItem>();
  registerType<MiniMap>();
}

}  // namespace bv::kits
