#pragma once
// The on-foot player controller as the level controller and the vehicles see it.

namespace bv {

class OnFootPlayer {
 public:
  // The camera's standing height (the mode-2 opening seats the player in the jeep at 7).
  virtual void setCameraHighPosition(float height) = 0;

 protected:
  ~OnFootPlayer() = default;
};

}  // namespace bv
