#pragma once
// ItemStage: the 3D part of an item screen, on the screen's free area (a rect below the
// screen's panel, clear of the title, the side panels and the buttons). While the screen
// shows, its camera is on and the other menu camera is off, and the item on show (the first
// active object of `items`) is framed in that area: the cylinder it turns in is centred in the
// area and fills `fill` of its width or height, at every screen shape.
// The camera keeps its rotation and only moves; with `cameraPoints` (one per item) the item's
// point moves instead and the screen's own code brings the camera there. Main thread only.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector3.h"

namespace bv::render {
class Camera;
}

namespace bv::menus {

// The upright cylinder that holds the item whichever way its turntable has turned it: about
// the vertical line through the item's position, over every active mesh below it.
struct ItemCylinder {
  Vector3 center;  // on the axis, half-way up
  float reach = 0.0f;
  float halfHeight = 0.0f;
};

// Empty when nothing below the item has a mesh.
[[nodiscard]] std::optional<ItemCylinder> turntableCylinderOf(const GameObject& item);

// Where a camera with this rotation, field of view and aspect stands so that the cylinder is
// centred in the viewport area (0..1 from the bottom left) and takes at most `fill` of the
// area's width and height.
[[nodiscard]] Vector3 framingPosition(const ItemCylinder& item, Quaternion rotation,
                                      float verticalFovDegrees, float aspect, Rect viewportArea,
                                      float fill);

class ItemStage : public Behaviour {
  BV_COMPONENT(ItemStage, Behaviour)
 public:
  Ref<render::Camera> stageCamera;
  Ref<GameObject> otherCamera;  // off while this stage shows (optional)
  std::vector<Ref<GameObject>> items;
  std::vector<Ref<Transform>> cameraPoints;  // optional, one per item
  float fill = 0.9f;

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<ItemStage>& t);

 private:
  void showCameras(bool stage);
};

}  // namespace bv::menus
