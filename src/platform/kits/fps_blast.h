#pragma once
// An explosion a grenade creates: the grenade hands it its force, radius and damage, and whether
// the player threw it, before the explosion's first frame. Game explosions implement it beside
// their Behaviour base.

namespace bv::kits {

class Blast {
 public:
  virtual void setBlast(float power, float radius, float damage, bool playerFired) = 0;

 protected:
  ~Blast() = default;
};

}  // namespace bv::kits
