#include "enemies/enemy_links.h"

#if __has_include("combat/scope_items.h")
#include "combat/scope_items.h"
#define BV_HAS_SCOPE_ITEMS 1
#endif

namespace bv::enemies {

void setScopeZoomOut([[maybe_unused]] Runtime& runtime, [[maybe_unused]] bool zoomOut) {
#ifdef BV_HAS_SCOPE_ITEMS
  if (ScopeItems* scope = ScopeItems::instance(runtime)) scope->isZoomOut = zoomOut;
#endif
}

void removeMiniMapMarker(GameObject& object) {
  // The marker is a component of the mini-map kit on the enemy's object.
  if (Component* marker = object.getComponent("MiniMapMarker")) object.runtime().destroy(marker);
}

}  // namespace bv::enemies
