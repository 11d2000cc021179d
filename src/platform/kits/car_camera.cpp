#include "platform/kits/car_camera.h"

#include <algorithm>
#include <cmath>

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

Vector3 VehicleCamera::restingPosition() const {
  const Transform& car = targetCar->transform();
  Vector3 heading = Vector3::projectOnPlane(car.forward(), Vector3::up());
  heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
  const float scale = sizeScale();
  return car.position() - heading * (distance * scale) + Vector3::up() * (height * scale);
}

float VehicleCamera::sizeScale() const {
  const auto* box = targetCar->getComponent<BoxCollider>();
  if (!box || longVehicle <= 0.0f) return 1.0f;
  const float length = box->size().z * std::fabs(targetCar->transform().lossyScale().z);
  return std::max(1.0f, length / longVehicle);
}

void VehicleCamera::lookAtTarget() {
  transform().lookAt(targetCar->transform().position() + Vector3::up() * (lookHeight * sizeScale()));
}

void VehicleCamera::lateUpdate() {
  if (!targetCar) return;
  float dt = runtime().time().deltaTime();
  float blend = 1.0f - std::exp(-followSpeed * dt);
  transform().setPosition(Vector3::lerp(transform().position(), restingPosition(), blend));
  lookAtTarget();
}

void VehicleCamera::reflect(TypeBuilder<VehicleCamera>& t) {
  t.field("targetCar", &VehicleCamera::targetCar)
      .field("distance", &VehicleCamera::distance)
      .field("height", &VehicleCamera::height)
      .field("lookHeight", &VehicleCamera::lookHeight)
      .field("followSpeed", &VehicleCamera::followSpeed)
      .field("longVehicle", &VehicleCamera::longVehicle);
}

}  // namespace bv::kits
