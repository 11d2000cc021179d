/*
 * Copies the main camera's forward direction to this transform, which keeps its last direction
 * while there is no main camera.
 */
#include "vehicles/arrow_look_script.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace bv {

void ArrowLookScript::update() {
  if (render::Camera* camera = render::Camera::main(runtime()))
    transform().setForward(camera->transform().forward());
}

}  // namespace bv
