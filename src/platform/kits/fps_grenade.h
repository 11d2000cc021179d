#pragma once
// A thrown grenade: explodes `fuse` seconds after it appears, or at once when something damages
// it ("Damage"), whichever comes first, and only once. The explosion is a copy of the
// `explosion` template at the grenade's position; a Blast on it receives this grenade's power,
// radius, damage and whether the player threw it. The grenade then removes itself.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv::kits {

class FpsGrenade : public Behaviour {
  BV_COMPONENT(FpsGrenade, Behaviour)
 public:
  Ref<GameObject> explosion;  // template
  float fuse = 2.5f;
  float power = 200.0f;
  float radius = 5.0f;
  float damage = 150.0f;
  bool playerFired = true;

  void Explode();
  void Damage(float amount);
  [[nodiscard]] bool exploded() const { return exploded_; }

  void start() override;

  static void reflect(TypeBuilder<FpsGrenade>& t);

 private:
  bool exploded_ = false;
};

}  // namespace bv::kits
