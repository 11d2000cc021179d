#pragma once
// Makes the drone kit's components known to scene files.

namespace bv::kits {
void registerDroneKitTypes();
}
