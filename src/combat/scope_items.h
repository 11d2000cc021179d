#pragma once
// Switches the on-foot view between the normal view (the gun's scope model shown, the scope
// overlay and zoom slider hidden) and the scope view while "Aim" is held, unless `isZoomOut`
// forces the normal view (a creature's death sequence sets it).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class ScopeItems : public Behaviour {
  BV_COMPONENT(ScopeItems, Behaviour)
 public:
  Ref<GameObject> scopeCanvas;
  Ref<GameObject> zoomSlider;
  std::vector<Ref<GameObject>> gunScope;
  Ref<GameObject> playerPower;

  int currentweapon = 0;
  bool isZoomOut = false;

  static ScopeItems* instance(Runtime& runtime);

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(TypeBuilder<ScopeItems>& t);

 private:
  void showScopeModel(const Ref<GameObject>& scope, bool shown);
};

}  // namespace bv
