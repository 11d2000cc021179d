#pragma once
// The on-foot player's hit points as the level's revive sees them: a watched revive ad in
// the puzzle mode restores them. Combat's player controller implements it.

namespace bv {

class PlayerHitPoints {
 public:
  virtual void setHitPoints(float hitpoints) = 0;

 protected:
  ~PlayerHitPoints() = default;
};

}  // namespace bv
