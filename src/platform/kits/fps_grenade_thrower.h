#pragma once
// The hand that throws grenades. On "throwstuff" it plays its throw clip and, when the pouch
// (a GrenadePouch on its object or a parent) holds a grenade, spends one and `releaseDelay`
// seconds later creates a copy of the `grenade` template at `throwPoint`, flying along the
// throw point's forward direction (raised by `upwardAngle`) at `throwSpeed`. Without a grenade
// the clip plays and nothing is thrown.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv::kits {

class FpsGrenadeThrower : public Behaviour {
  BV_COMPONENT(FpsGrenadeThrower, Behaviour)
 public:
  Ref<GameObject> grenade;  // template
  Ref<Transform> throwPoint;
  float throwSpeed = 15.0f;
  float upwardAngle = 10.0f;
  float releaseDelay = 0.3f;

  void throwstuff();
  void Release();

  static void reflect(TypeBuilder<FpsGrenadeThrower>& t);
};

}  // namespace bv::kits
