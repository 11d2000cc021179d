#pragma once
// The melee weapon: "melee" plays its swing clip; the clip's animation event calls `Strike` at
// the moment the blade connects, which sends `strikeOperation` (by default "fireMelee") to the
// `striker` object, the one that casts the short hit ray.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv::kits {

class FpsMeleeWeapon : public Behaviour {
  BV_COMPONENT(FpsMeleeWeapon, Behaviour)
 public:
  Ref<GameObject> striker;
  std::string strikeOperation = "fireMelee";

  void melee();
  void Strike();

  static void reflect(TypeBuilder<FpsMeleeWeapon>& t);
};

}  // namespace bv::kits
