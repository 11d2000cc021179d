/*
 * Turns the gun number kept by the `GameManager` into an index and activates that camera's object
 * once.
 */
#include "combat/check_guns.h"

#include "level/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void checkGuns::start() {
  // Gun 1 gives index 0; gun 0 gives -1, rejected before the cast to `size_t`.
  currentweapon = GameManager::Instance(runtime()).CurrentGun - 1;
  if (currentweapon < 0 || static_cast<size_t>(currentweapon) >= cams.size()) return;
  if (const Ref<render::Camera>& cam = cams[static_cast<size_t>(currentweapon)]) {
    cam->gameObject().setActive(true);
  }
}

void checkGuns::reflect(TypeBuilder<checkGuns>& t) { t.field("cams", &checkGuns::cams); }

}  // namespace bv
