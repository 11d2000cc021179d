/*
 * Separates the swing from the hit: one method only starts the animation, the other only sends the
 * strike message.
 */
#include "platform/kits/fps_melee_weapon.h"

#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace bv::kits {

void FpsMeleeWeapon::melee() {
  if (auto* clip = getComponent<animation::Animation>()) clip->play();
}

void FpsMeleeWeapon::Strike() {
  // The operation is sent by name, so the striker needs no particular type; with none set the
  // strike does nothing.
  if (striker) striker->sendMessage(strikeOperation);
}

void FpsMeleeWeapon::reflect(TypeBuilder<FpsMeleeWeapon>& t) {
  t.field("striker", &FpsMeleeWeapon::striker)
      .field("strikeOperation", &FpsMeleeWeapon::strikeOperation)
      .method("melee", &FpsMeleeWeapon::melee)
      .method("Strike", &FpsMeleeWeapon::Strike);
}

}  // namespace bv::kits
