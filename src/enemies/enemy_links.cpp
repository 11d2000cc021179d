/*
 * Looks up the scope, map marker or aim assist and changes it only if found, so callers need no
 * checks of their own.
 */
#include "enemies/enemy_links.h"

#include "combat/scope_items.h"
#include "combat/set_auto_aim.h"
#include "platform/kits/minimap.h"

namespace bv::enemies {

void setScopeZoomOut(Runtime& runtime, bool zoomOut) {
  if (ScopeItems* scope = ScopeItems::instance(runtime)) scope->isZoomOut = zoomOut;
}

void removeMiniMapMarker(GameObject& object) {
  if (auto* marker = object.getComponent<kits::MiniMapItem>()) marker->DestroyItem();
}

// The component is switched off, not removed.
void releaseAimAssist(GameObject& object) {
  if (auto* assist = object.getComponent<SetAutoAim>()) assist->setEnabled(false);
}

}  // namespace bv::enemies
