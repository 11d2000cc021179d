#pragma once
// Where the grenade thrower takes its grenades from: the player's inventory implements it beside
// its Behaviour base, on the thrower's object or one of its parents.

namespace bv::kits {

class GrenadePouch {
 public:
  [[nodiscard]] virtual int grenadeCount() const = 0;
  virtual void spendGrenade() = 0;

 protected:
  ~GrenadePouch() = default;
};

}  // namespace bv::kits
