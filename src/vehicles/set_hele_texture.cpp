/*
 * Sets the material's main texture once, at start, from a list indexed by the selected vehicle's
 * number.
 */
#include "vehicles/set_hele_texture.h"

#include <string>

#include "level/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void setHeleTexture::start() {
  const int bike = GameManager::Instance(runtime()).CurrentBike;
  // An unset material ends in the same warning, so the message can also appear for a number that
  // has a livery.
  if (!m || bike < 1 || bike > static_cast<int>(t.size())) {
    logWarning("setHeleTexture: no livery for vehicle " + std::to_string(bike));
    return;
  }
  m->mainTexture = t[static_cast<size_t>(bike - 1)];
}

void setHeleTexture::reflect(TypeBuilder<setHeleTexture>& b) {
  b.field("m", &setHeleTexture::m).field("t", &setHeleTexture::t);
}

}  // namespace bv
