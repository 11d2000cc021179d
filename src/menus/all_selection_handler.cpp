/*
 * Registers itself with the runtime on awake, so that Instance can find it from then on, and swaps
 * whichever two panels the caller hands in. The three panel fields are not read here, only exposed
 * through reflection.
 */
#include "menus/all_selection_handler.h"

#include "menus/menu_common.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::menus {

AllSelectionHandler* AllSelectionHandler::Instance(Runtime& runtime) {
  return runtime.instance<AllSelectionHandler>();
}

void AllSelectionHandler::awake() { runtime().registerInstance(this); }

void AllSelectionHandler::HandelSelection(const Ref<GameObject>& offScreen, const Ref<GameObject>& onScreen) {
  setActive(offScreen, false);
  setActive(onScreen, true);
}

void AllSelectionHandler::reflect(TypeBuilder<AllSelectionHandler>& t) {
  t.field("mainMenu", &AllSelectionHandler::mainMenu)
      .field("levelsSelection", &AllSelectionHandler::levelsSelection)
      .field("gunSelection", &AllSelectionHandler::gunSelection);
}

}  // namespace bv::menus
