#pragma once
// Makes the vehicles' components, and the car and drone kits they stand on, known to scene
// files.

namespace bv::vehicles {
void registerVehicleTypes();
}
