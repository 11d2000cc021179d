#include "platform/kits/register_tactical_types.h"

#include "platform/core/reflect.h"
#include "platform/kits/tactical_health.h"
#include "platform/kits/tactical_hit_box.h"

namespace bv::kits {

void registerTacticalTypes() {
  registerType<Health>();
  registerType<HitBox>();
}

}  // namespace bv::kits
