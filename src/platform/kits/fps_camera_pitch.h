#pragma once
// First-person look up and down: turns its object about local X from the look axis, with a lower
// sensitivity while the aim button is held, within [minimumY, maximumY] degrees. Switching the
// component off freezes the pitch (an aim assist steers the view then). `kick` adds a recoil
// kick upwards that the look recovers from; the "dorecoil" message is accepted and ignored (hits
// on the player report it, but the view does not jolt).

#include <string>

#include "platform/core/component.h"

namespace bv::kits {

class FpsCameraPitch : public Behaviour {
  BV_COMPONENT(FpsCameraPitch, Behaviour)
 public:
  std::string lookAxis = "Mouse Y";
  std::string aimButton = "Aim";
  float sensitivity = 6.0f;
  float aimSensitivity = 0.1f;
  float minimumY = -60.0f;
  float maximumY = 60.0f;
  float recoverySpeed = 20.0f;  // degrees per second the kick settles back

  [[nodiscard]] float pitch() const { return rotationY_ + kick_; }
  void kick(float degrees);
  void dorecoil(float amount);

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<FpsCameraPitch>& t);

 private:
  void apply();

  float rotationY_ = 0.0f;  // positive looks up
  float kick_ = 0.0f;
  float yaw_ = 0.0f;
  float roll_ = 0.0f;
};

}  // namespace bv::kits
