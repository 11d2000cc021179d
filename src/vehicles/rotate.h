#pragma once
// Rotate: spins its object about its own axes by `rot` × `speed` degrees per second.
// `StopRotation` sets the speed factor (0 stops the spin).

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace bv {

class Rotate : public Behaviour {
  BV_COMPONENT(Rotate, Behaviour)
 public:
  Vector3 rot;
  float speed = 1.0f;

  void StopRotation(float speedFac) { speed = speedFac; }

  void update() override;

  static void reflect(TypeBuilder<Rotate>& t);
};

}  // namespace bv
