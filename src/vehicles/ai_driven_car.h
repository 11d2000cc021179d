#pragma once
// AiDrivenCar: marks a car that the car kit's AI driver steers (traffic, fleeing cars, buses)
// and lets the missions start and stop it. The level's triggers look for it in an object's
// parents to tell such cars from the player's own; taking a city car over removes it.

#include "level/links/ai_car_driver.h"
#include "platform/core/component.h"

namespace bv {

class AiDrivenCar : public Behaviour, public AiCarDriver {
  BV_COMPONENT(AiDrivenCar, Behaviour)
 public:
  // The kit's AI driver and car controller on this car, both on or both off.
  void setDriving(bool driving) override;

  static void reflect(TypeBuilder<AiDrivenCar>& t);
};

}  // namespace bv
