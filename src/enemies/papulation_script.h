#pragma once
// A wandering civilian: starts on a random heading and turns a quarter turn, left or right at
// random, whenever the short line ahead of it (from 1 to 3 units in front, 1 unit up) meets a
// collider. The walking itself is the civilian's animation.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/collision.h"

namespace bv {

class PapulationScript : public Behaviour {
  BV_COMPONENT(PapulationScript, Behaviour)
 public:
  // ---- run-time state
  Ref<Transform> myTransform;
  Ref<Transform> start_;  // the sensor points `start` and `end`
  Ref<Transform> end;
  RaycastHit hit;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<PapulationScript>& t);

 private:
  void turnBy(float degrees);
};

}  // namespace bv
