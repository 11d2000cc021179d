#pragma once
// Makes the car kit's components known to scene files.

namespace bv::kits {
void registerCarKitTypes();
}
