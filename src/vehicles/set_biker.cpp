/*
 * Switches on one entry of `Biker` and leaves the others as the scene has them.
 */
#include "vehicles/set_biker.h"

#include <string>

#include "level/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void SetBiker::start() {
  const int character = GameManager::Instance(runtime()).CurrentChracter;
  // The range is tested before the entry is read, since character 0 would otherwise index far
  // outside the list; an unset entry counts as missing.
  if (character < 1 || character > static_cast<int>(Biker.size()) ||
      !Biker[static_cast<size_t>(character - 1)]) {
    logWarning("SetBiker: no rider for character " + std::to_string(character));
    return;
  }
  Biker[static_cast<size_t>(character - 1)]->setActive(true);
}

void SetBiker::reflect(TypeBuilder<SetBiker>& t) { t.field("Biker", &SetBiker::Biker); }
}  // namespace bv
