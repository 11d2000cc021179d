/*
 * Eases the camera towards a resting point worked out afresh from the target's pose in each late
 * update, then turns it to face the target. setTarget takes the same two steps without the easing.
 * The position is set before the look-at, since the view direction depends on where the camera
 * stands.
 */
#include "platform/kits/car_camera.h"

#include <cmath>

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider.h"

namespace bv::kits {

void VehicleCamera::setTarget(GameObject* car) {
  targetCar = Ref<GameObject>(car);
  if (!car) return;
  transform().setPosition(restingPosition());
  lookAtTarget();
}

float VehicleCamera::sizeScale() const {
  // The distances are a car's; a truck or a helicopter is seen from further, a bike nearer.
  auto* box = targetCar ? targetCar->getComponent<BoxCollider>() : nullptr;
  if (!box) return 1.0f;
  Vector3 scale = targetCar->transform().lossyScale();
  // The longer horizontal side counts, and abs keeps a mirrored scale positive. A length of 8.4 m
  // gives 2; 12.6 m would give 3 and is held at 2.2.
  float length = std::max(std::abs(box->size().z * scale.z), std::abs(box->size().x * scale.x));
  return std::clamp(length / kCarLength, kNearest, kFarthest);
}

Vector3 VehicleCamera::restingPosition() const {
  const Transform& car = targetCar->transform();
  Vector3 heading = Vector3::projectOnPlane(car.forward(), Vector3::up());
  // A car pointing straight up or down has almost no level heading to normalize, so world forward
  // stands in.
  heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
  float k = sizeScale();
  return car.position() - heading * (distance * k) + Vector3::up() * (height * k);
}

void VehicleCamera::lookAtTarget() {
  transform().lookAt(targetCar->transform().position() + Vector3::up() * (lookHeight * sizeScale()));
}

void VehicleCamera::lateUpdate() {
  if (!targetCar) return;
  float dt = runtime().time().deltaTime();
  // The exponential makes the glide independent of frame rate: two half-length frames close as
  // much of the gap as one full frame.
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
