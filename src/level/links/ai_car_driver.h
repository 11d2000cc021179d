#pragma once
// A vehicle driven by the car kit's AI driver, as the missions see it: a chase starts and
// stops it, and the triggers tell such vehicles from the player's own by looking for this
// in an object's parents. The vehicles folder implements it beside its AI driver.

namespace bv {

class AiCarDriver {
 public:
  // Enables (or disables) the AI driver and the car controller of the vehicle. The mission
  // sets the vehicle's rigid body kinematic state itself.
  virtual void setDriving(bool driving) = 0;

 protected:
  ~AiCarDriver() = default;
};

}  // namespace bv
