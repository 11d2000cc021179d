/*
 * Chooses each frame between the normal and the scope view from the "Aim" input and isZoomOut.
 * Both branches set the full state of the overlay, slider and playerPower, so no memory of the
 * last view is needed.
 */
#include "combat/scope_items.h"

#include "level/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"

namespace bv {

ScopeItems* ScopeItems::instance(Runtime& runtime) { return runtime.instance<ScopeItems>(); }

void ScopeItems::awake() { runtime().registerInstance(this); }

void ScopeItems::start() {
  isZoomOut = false;
  // CurrentGun counts from 1 and gunScope from 0: gun 3 uses entry 2, and 0 gives -1, which
  // update's range check rejects.
  currentweapon = GameManager::Instance(runtime()).CurrentGun - 1;
}

void ScopeItems::showScopeModel(const Ref<GameObject>& scope, bool shown) {
  if (!scope) return;
  // Only the renderer is switched, so the scope object itself keeps its active state.
  if (auto* model = scope->getComponentInChildren<render::MeshRenderer>(true)) model->setEnabled(shown);
}

void ScopeItems::update() {
  auto& input = runtime().service<input::Input>();
  bool aim = input.getButton("Aim") || input.getAxis("Aim") > 0.1f;
  if (!aim || isZoomOut) {
    currentweapon = GameManager::Instance(runtime()).CurrentGun - 1;
    if (currentweapon >= 0 && static_cast<size_t>(currentweapon) < gunScope.size()) {
      showScopeModel(gunScope[static_cast<size_t>(currentweapon)], true);
    }
    if (scopeCanvas) scopeCanvas->setActive(false);
    if (zoomSlider) zoomSlider->setActive(false);
    if (playerPower) playerPower->setActive(true);
    return;
  }
  if (scopeCanvas) scopeCanvas->setActive(true);
  if (zoomSlider) zoomSlider->setActive(true);
  if (playerPower) playerPower->setActive(false);
  // Hides the models of all guns, not just the current one; the normal branch shows the current
  // gun's again.
  for (const Ref<GameObject>& scope : gunScope) showScopeModel(scope, false);
}

void ScopeItems::reflect(TypeBuilder<ScopeItems>& t) {
  t.field("scopeCanvas", &ScopeItems::scopeCanvas)
      .field("zoomSlider", &ScopeItems::zoomSlider)
      .field("gunScope", &ScopeItems::gunScope)
      .field("playerPower", &ScopeItems::playerPower);
}

}  // namespace bv
