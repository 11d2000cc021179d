#pragma once
// Shows a muzzle flash while a cut-scene bullet (a collider tagged "cutbullet") passes through
// its trigger.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class muzzlescript : public Behaviour {
  BV_COMPONENT(muzzlescript, Behaviour)
 public:
  Ref<GameObject> Muzzle;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(TypeBuilder<muzzlescript>& t);
};

}  // namespace bv
