#pragma once
// Feeds the navigation bake with the box colliders of navigation-static objects, so a scene's
// floors and walls are walkable and blocking without a second description of them.

namespace bv {
class Runtime;
}

namespace bv::app {

void bakeStaticBoxColliders(Runtime& runtime);

}  // namespace bv::app
