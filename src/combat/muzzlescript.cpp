/*
 * Switches Muzzle on when a collider tagged cutbullet enters and off when one leaves; other
 * colliders, or an unset Muzzle, change nothing.
 */
#include "combat/muzzlescript.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void muzzlescript::onTriggerEnter(Collider& other) {
  if (Muzzle && other.compareTag("cutbullet")) Muzzle->setActive(true);
}

void muzzlescript::onTriggerExit(Collider& other) {
  if (Muzzle && other.compareTag("cutbullet")) Muzzle->setActive(false);
}

void muzzlescript::reflect(TypeBuilder<muzzlescript>& t) { t.field("Muzzle", &muzzlescript::Muzzle); }

}  // namespace bv
