#pragma once
// The player's double inside the bullet-camera rig; the bullet leaves from its muzzle point.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class LastBulletPlayer : public Behaviour {
  BV_COMPONENT(LastBulletPlayer, Behaviour)
 public:
  Ref<GameObject> BulletPosition;

  static void reflect(TypeBuilder<LastBulletPlayer>& t);
};

}  // namespace bv
