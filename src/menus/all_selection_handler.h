#pragma once
// AllSelectionHandler: switches the menu scene's full-screen panels. It registers itself when
// it wakes up; the registration ends with the scene (the menus of a later visit register
// their own). Main thread only.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {
class GameObject;
}

namespace bv::menus {

class AllSelectionHandler : public Behaviour {
  BV_COMPONENT(AllSelectionHandler, Behaviour)
 public:
  Ref<GameObject> mainMenu;         // the main menu panel
  Ref<GameObject> levelsSelection;  // the mode and level selection panel
  Ref<GameObject> gunSelection;     // the gun selection panel

  static AllSelectionHandler* Instance(Runtime& runtime);

  void awake() override;
  // Deactivates offScreen, then activates onScreen (either may be empty).
  void HandelSelection(const Ref<GameObject>& offScreen, const Ref<GameObject>& onScreen);

  static void reflect(TypeBuilder<AllSelectionHandler>& t);
};

}  // namespace bv::menus
