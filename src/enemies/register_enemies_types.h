#pragma once

namespace bv::enemies {

// Makes the enemies' and civilians' components, and the kits they stand on (tactical AI,
// spline mover), known to scene files.
void registerEnemiesTypes();

}  // namespace bv::enemies
