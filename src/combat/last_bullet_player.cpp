/*
 * Registers BulletPosition by name; LastBulletEffect uses this object's own transform when it is
 * unset.
 */
#include "combat/last_bullet_player.h"

#include "platform/core/reflect.h"

namespace bv {

void LastBulletPlayer::reflect(TypeBuilder<LastBulletPlayer>& t) {
  t.field("BulletPosition", &LastBulletPlayer::BulletPosition);
}

}  // namespace bv
