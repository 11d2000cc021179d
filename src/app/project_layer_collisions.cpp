/*
 * Copies the layer matrix from the ProjectSettings service into the Physics service;
 * makeGameRuntime calls it before any scene loads.
 */
#include "app/project_layer_collisions.h"

#include "platform/core/runtime.h"
#include "platform/input/project_config.h"
#include "platform/physics/physics.h"

namespace bv::app {

void applyProjectLayerCollisions(Runtime& runtime) {
  runtime.service<Physics>().setLayerCollisionMatrix(
      runtime.service<input::ProjectSettings>().config().physics.layerCollisions);
}

}  // namespace bv::app
