/*
 * Eases a camera towards a resting point behind its target each late update and then aims it at
 * the car. The same resting point serves the instant placement in setTarget.
 */
#include "platform/kits/car_camera.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::kits {

void VehicleCamera::setTarget(GameObject* car) {
  targetCar = Ref<GameObject>(car);
  // Passing null only drops the target; the camera keeps its pose.
  if (!car) return;
  transform().setPosition(restingPosition());
  lookAtTarget();
}

Vector3 VehicleCamera::restingPosition() const {
  const Transform& car = targetCar->transform();
  Vector3 heading = Vector3::projectOnPlane(car.forward(), Vector3::up());
  // A car pointing straight up or down has no level heading, so the world's forward axis stands
  // in.
  heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
  return car.position() - heading * distance + Vector3::up() * height;
}

void VehicleCamera::lookAtTarget() {
  transform().lookAt(targetCar->transform().position() + Vector3::up() * lookHeight);
}

void VehicleCamera::lateUpdate() {
  if (!targetCar) return;
  float dt = runtime().time().deltaTime();
  // The exponential makes the smoothing independent of frame rate: at 60 frames per second and
  // followSpeed 6 each frame closes about 9.5% of the gap.
  float blend = 1.0f - std::exp(-followSpeed * dt);
  transform().setPosition(Vector3::lerp(transform().position(), restingPosition(), blend));
  lookAtTarget();
}

void VehicleCamera::reflect(TypeBuilder<VehicleCamera>& t) {
  t.field("targetCar", &VehicleCamera::targetCar)
      .field("distance", &VehicleCamera::distance)
      .field("height", &VehicleCamera::height)
      .field("lookHeight", &VehicleCamera::lookHeight)
      .field("followSpeed", &VehicleCamera::followSpeed);
}

}  // namespace bv::kits
