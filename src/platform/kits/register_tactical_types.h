#pragma once

namespace bv::kits {

// Makes the tactical-AI kit's components known to scene files.
void registerTacticalTypes();

}  // namespace bv::kits
