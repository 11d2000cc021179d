/*
 * Lists the markers near a followed target and keeps a top-down camera above it. The map searches
 * the scene for markers on each request, so they need not register with it. Marker offsets,
 * heading and camera view all use world x and z with +z at the top, which keeps them aligned.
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
  // Cleared first, so the marker counts as hidden whenever the removal itself takes effect.
  shown_ = false;
  runtime().destroy(this);
}

bool MiniMapItem::shown() const { return shown_ && !destroyed() && isActiveAndEnabled(); }

MiniMap* MiniMap::Instance(Runtime& runtime) { return runtime.instance<MiniMap>(); }

std::vector<MiniMapMark> MiniMap::marks() const {
  const Vector3 centre = target ? target->position() : Vector3{};
  std::vector<MiniMapMark> result;
  for (MiniMapItem* item : runtime().findObjectsOfType<MiniMapItem>()) {
    if (!item->shown()) continue;
    const Vector3 p = item->transform().position();
    const Vector2 offset{p.x - centre.x, p.z - centre.z};
    // Height is ignored and the limit is a circle: a marker 30 along x and 40 along z is 50 away,
    // however high it sits.
    if (offset.magnitude() > range) continue;
    result.push_back({offset, item});
  }
  return result;
}

Vector2 MiniMap::heading() const {
  if (!target) return {0.0f, 1.0f};
  const Vector3 f = target->forward();
  const Vector2 flat{f.x, f.z};
  // A target facing straight up or down has almost no direction on the plane, so north is returned
  // rather than normalizing a near-zero vector.
  return flat.magnitude() > 1e-4f ? flat.normalized() : Vector2{0.0f, 1.0f};
}

void MiniMap::lateUpdate() {
  if (!camera) return;
  // With no picture assigned, the camera stays on.
  const bool seen = !picture || picture->isActiveAndEnabled();
  camera->setEnabled(seen);
  if (!seen) return;
  const Vector3 centre = target ? target->position() : Vector3{};
  Transform& eye = camera->transform();
  eye.setPosition(centre + Vector3{0.0f, height, 0.0f});
  eye.setRotation(Quaternion::euler(90.0f, 0.0f, 0.0f));  // looking down, north at the top
  camera->orthographic = true;
  camera->orthographicSize = range;
  camera->nearClipPlane = 1.0f;
  // Reaches 50 units below the target: at height 120 the far plane is 170 from the camera, and
  // lower ground is cut off.
  camera->farClipPlane = height + 50.0f;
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
  t.field("target", &MiniMap::target)
      .field("range", &MiniMap::range)
      .field("camera", &MiniMap::camera)
      .field("picture", &MiniMap::picture)
      .field("height", &MiniMap::height);
}

}  // namespace bv::kits
