#pragma once
// Someone the player's shots can hurt, as the HUD's hit marker sees them: whether they still
// live, so a shot that ends a life shows as a kill. The gunman implements it beside its
// Behaviour base (hunted creatures answer through HuntedCreature).

namespace bv {

class ShotTarget {
 public:
  [[nodiscard]] virtual bool isAlive() const = 0;

 protected:
  ~ShotTarget() = default;
};

}  // namespace bv
