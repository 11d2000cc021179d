#pragma once

namespace bv::kits {

// Makes the spline waypoint mover known to scene files.
void registerSplineTypes();

}  // namespace bv::kits
