#pragma once
// Marks the root of the floating enemy health bar (the level's `EnemyHealthCanves` template):
// the bar's owners find the bar object from its fill image upwards by this component.

#include "platform/core/component.h"
#include "platform/core/type_info.h"

namespace bv {

class EnemyHealthCanves : public Behaviour {
  BV_COMPONENT(EnemyHealthCanves, Behaviour)
 public:
  static void reflect(TypeBuilder<EnemyHealthCanves>&) {}
};

// Marks the gunman's muzzle-flash child; the gunman shows and hides that child's renderer.
class muzzel_FlashScript : public Behaviour {
  BV_COMPONENT(muzzel_FlashScript, Behaviour)
 public:
  static void reflect(TypeBuilder<muzzel_FlashScript>&) {}
};

}  // namespace bv
