#pragma once
// A hunted creature as the player's weapons see it. Hit resolution tells it where it was hit and
// which score to show; the scope and aim assist read whether it still counts.

#include "platform/math/vector3.h"

namespace bv {

class HuntedCreature {
 public:
  // A hit at `point` (world space): damage, hit reaction, and on the last objective creature
  // the hand-over to the bullet camera.
  virtual void TakeDamage(Vector3 point) = 0;
  virtual void HeadShotScore() = 0;
  virtual void BodyShotScore() = 0;
  // Still alive (aim assist and the crosshair ignore dead creatures).
  [[nodiscard]] virtual bool isAlive() const = 0;

 protected:
  ~HuntedCreature() = default;
};

}  // namespace bv
