#pragma once

namespace bv::physics {

// Makes the physics components known to scene files.
void registerPhysicsTypes();

}  // namespace bv::physics
