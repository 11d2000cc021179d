/*
 * Aims the object at the main camera's position; without a main camera its rotation stays.
 */
#include "combat/look_cam.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"

namespace bv {

void lookCam::update() {
  if (render::Camera* camera = render::Camera::main(runtime())) transform().lookAt(camera->transform().position());
}

}  // namespace bv
