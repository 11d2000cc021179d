#pragma once
// The player's weapon inventory as a gun pick-up sees it: the picked weapon joins the
// inventory. Combat's weapon inventory implements it.

namespace bv {

class PickedWeapons {
 public:
  // index: the weapon given, as the pick-up names it.
  virtual void selectPickedWeapons(int index) = 0;

 protected:
  ~PickedWeapons() = default;
};

}  // namespace bv
