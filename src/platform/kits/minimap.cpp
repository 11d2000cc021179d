/*
 * Markers hold only their own visibility, and the map searches the scene for them each time its
 * marks are asked for. No list is kept, so there is nothing to update when markers come and go.
 */
#include "platform/kits/minimap.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::kits {

void MiniMapItem::awake() { shown_ = showOnStart; }
void MiniMapItem::ShowItem() { shown_ = true; }
void MiniMapItem::HideItem() { shown_ = false; }
void MiniMapItem::DestroyItem() {
  shown_ = false;
  // Destroys this component, not the object that carries it.
  runtime().destroy(this);
}

// The wish to be shown is stored apart from the active state, so a marker reappears when its
// object is activated again.
bool MiniMapItem::shown() const { return shown_ && !destroyed() && isActiveAndEnabled(); }

MiniMap* MiniMap::Instance(Runtime& runtime) { return runtime.instance<MiniMap>(); }

std::vector<MiniMapMark> MiniMap::marks() const {
  const Vector3 centre = target ? target->position() : Vector3{};
  std::vector<MiniMapMark> result;
  for (MiniMapItem* item : runtime().findObjectsOfType<MiniMapItem>()) {
    if (!item->shown()) continue;
    const Vector3 p = item->transform().position();
    // Height is dropped, so a marker far above the target still counts as near.
    const Vector2 offset{p.x - centre.x, p.z - centre.z};
    // The edge is included: an offset of (60, 80) has length 100 and stays at the default range.
    if (offset.magnitude() > range) continue;
    result.push_back({offset, item});
  }
  return result;
}

void MiniMapItem::reflect(TypeBuilder<MiniMapItem>& t) {
  t.field("icon", &MiniMapItem::icon)
      .field("color", &MiniMapItem::color)
      .field("size", &MiniMapItem::size)
      .field("showOnStart", &MiniMapItem::showOnStart)
      .method("ShowItem", &MiniMapItem::ShowItem)
      .method("HideItem", &MiniMapItem::HideItem)
      .method("DestroyItem", &MiniMapItem::DestroyItem);
}

void MiniMap::reflect(TypeBuilder<MiniMap>& t) {
  t.field("target", &MiniMap::target).field("range", &MiniMap::range);
}

}  // namespace bv::kits
