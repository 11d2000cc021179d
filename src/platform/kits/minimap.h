#pragma once
// The mini-map kit: a map that follows one target and shows the markers of the scene.
// State only; the front end draws it. A marker (`MiniMapItem`) sits on the object it marks
// and can be shown, hidden or removed; the map (`MiniMap`, one per scene) lists the markers
// that are shown, placed on the map plane (world x and z) relative to the followed target.
// The map's picture is a top-down camera that the map keeps above the target, north up,
// `range` from the centre to the edge, drawing into a texture that a raw image on the HUD
// shows; the camera only draws while that picture is on screen. The front end puts the
// markers and the target's arrow on the picture. Main thread only.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/camera.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/sprite.h"

namespace bv::kits {

class MiniMapItem : public Behaviour {
  BV_COMPONENT(MiniMapItem, Behaviour)
 public:
  AssetRef<ui::Sprite> icon;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float size = 1.0f;
  bool showOnStart = true;  // shown from the start, else hidden until ShowItem

  void ShowItem();
  void HideItem();
  // Removes the marker for good (the marked object stays).
  void DestroyItem();
  // Shown, not removed, and its object active.
  [[nodiscard]] bool shown() const;

  void awake() override;

  static void reflect(TypeBuilder<MiniMapItem>& t);

 private:
  bool shown_ = true;
};

// A marker as the map draws it: its place on the map plane relative to the target, in world
// units (x right, y forward), and the marker itself.
struct MiniMapMark {
  Vector2 offset;
  MiniMapItem* item = nullptr;
};

class MiniMap : public Behaviour {
  BV_COMPONENT(MiniMap, Behaviour)
 public:
  Ref<Transform> target;  // the followed target; none: the map is centred on the origin
  float range = 100.0f;   // world units from the centre to the map's edge
  Ref<render::Camera> camera;  // the top-down camera that draws the picture; optional
  Ref<ui::RawImage> picture;   // where the HUD shows it; the camera is off while it is hidden
  float height = 120.0f;       // the camera's height above the target

  // The scene's map: registered, else the first found; null when there is none.
  static MiniMap* Instance(Runtime& runtime);

  void setTarget(Transform* followed) { target = followed; }
  // Markers that are shown and lie within `range` of the target, in scene order.
  [[nodiscard]] std::vector<MiniMapMark> marks() const;
  // Where the followed target faces on the map plane (x right, y north), unit length.
  [[nodiscard]] Vector2 heading() const;

  // After everything moved: the camera over the target.
  void lateUpdate() override;

  static void reflect(TypeBuilder<MiniMap>& t);
};

}  // namespace bv::kits
