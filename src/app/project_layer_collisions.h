#pragma once
// Applies the project's layer collision matrix (data/config/project.json, physics section) to
// the runtime's physics world, so pairs of layers that never meet are never paired.

namespace bv {
class Runtime;
}

namespace bv::app {

void applyProjectLayerCollisions(Runtime& runtime);

}  // namespace bv::app
