#pragma once
// The vehicles' camera switcher as the level's sound triggers see it: a passing-vehicle
// sound plays only while the car camera is the one in use.

namespace bv {

class CarCameraView {
 public:
  [[nodiscard]] virtual bool isCarCameraActive() const = 0;

 protected:
  ~CarCameraView() = default;
};

}  // namespace bv
