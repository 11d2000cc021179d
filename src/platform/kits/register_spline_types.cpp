/*
 * Registers one component type, the mover that follows a waypoint path.
 */
#include "platform/kits/register_spline_types.h"

#include "platform/core/reflect.h"
#include "platform/kits/spline_mover.h"

namespace bv::kits {

void registerSplineTypes() { registerType<SplineMover>(); }

}  // namespace bv::kits
