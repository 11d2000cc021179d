/*
 * Places a camera so that the item on show fills the free area of its screen whichever way it is
 * turned. lateUpdate takes the first active item, turntableCylinderOf wraps its meshes in an
 * upright cylinder, and framingPosition searches for the closest spot from which that cylinder
 * still fits the area. The result goes to the item's camera point or, without one, to the camera
 * itself. onEnable and onDisable swap the stage camera with the menu's other one.
 */
#include "menus/item_stage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/kits/fps_touch_area.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace bv::menus {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Widens the vertical span and the largest distance from the axis by the mesh's box corners.
void addMesh(const render::Mesh& mesh, const Transform& at, Vector3 axis, float& reach, float& low,
             float& high, bool& any) {
  if (mesh.vertices.empty()) return;
  render::Bounds box = mesh.bounds();
  // The three bits of corner pick max or min per axis: corner 5 (binary 101) is max x, min y, max
  // z.
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 local{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                  corner & 4 ? box.max.z : box.min.z};
    Vector3 world = at.transformPoint(local);
    float dx = world.x - axis.x;
    float dz = world.z - axis.z;
    reach = std::max(reach, std::sqrt(dx * dx + dz * dz));
    // The first corner sets both limits; starting from 0 would stretch the span to the world
    // origin's height.
    low = any ? std::min(low, world.y) : world.y;
    high = any ? std::max(high, world.y) : world.y;
    any = true;
  }
}

}  // namespace

// Box corners are taken in each mesh's own space and then transformed, so turning the item about
// its axis changes neither reach nor height.
std::optional<ItemCylinder> turntableCylinderOf(const GameObject& item) {
  Vector3 axis = item.transform().position();
  float reach = 0.0f;
  float low = 0.0f;
  float high = 0.0f;
  bool any = false;
  for (auto* renderer : item.getComponentsInChildren<render::MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    render::MeshFilter* filter = renderer->meshFilter();
    if (filter && filter->drawnMesh()) {
      addMesh(*filter->drawnMesh(), renderer->transform(), axis, reach, low, high, any);
    }
  }
  // Skinned meshes are measured by sharedMesh and not by their current pose, so a moving limb does
  // not shift the framing.
  for (auto* skinned : item.getComponentsInChildren<render::SkinnedMeshRenderer>()) {
    if (skinned->enabled() && skinned->sharedMesh) {
      addMesh(*skinned->sharedMesh, skinned->transform(), axis, reach, low, high, any);
    }
  }
  if (!any) return std::nullopt;
  float halfHeight = (high - low) * 0.5f;
  return ItemCylinder{{axis.x, (low + high) * 0.5f, axis.z}, reach, halfHeight};
}

Vector3 framingPosition(const ItemCylinder& item, Quaternion rotation, float verticalFovDegrees,
                        float aspect, Rect viewportArea, float fill) {
  // Directions in the camera's view are measured as tangents: x right, y up, per unit ahead.
  float tanHalf = std::tan(std::clamp(verticalFovDegrees, 1.0f, 170.0f) * 0.5f * kDegrees);
  // Maps a viewport position to a tangent, with 0.5 on the view axis. For a 90 degree field of
  // view and aspect 2, the x values 0.25 and 0.75 give -1 and 1.
  auto toTangentX = [&](float v) { return (2.0f * v - 1.0f) * tanHalf * aspect; };
  auto toTangentY = [&](float v) { return (2.0f * v - 1.0f) * tanHalf; };
  float centerX = toTangentX(viewportArea.x + viewportArea.width * 0.5f);
  float centerY = toTangentY(viewportArea.y + viewportArea.height * 0.5f);
  float k = std::clamp(fill, 0.05f, 1.0f);
  // Half the area's width in tangents, shrunk by fill. The small floor keeps an area of no width
  // from demanding a fit that no distance can give.
  float halfX =
      std::max((toTangentX(viewportArea.xMax()) - toTangentX(viewportArea.x)) * 0.5f * k, 1e-3f);
  float halfY =
      std::max((toTangentY(viewportArea.yMax()) - toTangentY(viewportArea.y)) * 0.5f * k, 1e-3f);
  // The nearest spot along the ray through the area's centre from which the cylinder's rims,
  // seen through the camera's own rotation (its pitch included), keep within the area.
  Vector3 ahead = rotation * Vector3{centerX, centerY, 1.0f};
  Quaternion toCamera = Quaternion::inverse(rotation);
  // ahead has a depth of 1 in the camera's view, so distance is the depth of the cylinder's
  // centre, and that centre stays on centerX, centerY at every distance.
  auto fits = [&](float distance) {
    Vector3 eye = item.center - ahead * distance;
    for (int i = 0; i < 24; ++i) {
      float angle = static_cast<float>(i) / 24.0f * 360.0f * kDegrees;
      for (float up : {-item.halfHeight, item.halfHeight}) {
        Vector3 rim =
            item.center + Vector3{std::cos(angle) * item.reach, up, std::sin(angle) * item.reach};
        Vector3 seen = toCamera * (rim - eye);
        // A rim point level with or behind the camera would divide by zero or come out mirrored,
        // so such a spot counts as too near.
        if (seen.z <= 1e-3f) return false;
        if (std::abs(seen.x / seen.z - centerX) > halfX ||
            std::abs(seen.y / seen.z - centerY) > halfY)
          return false;
      }
    }
    return true;
  };
  // Doubling first looks for a distance that fits and stops at 16384 at the latest. The halving
  // then keeps farthest on the fitting side and nearest on the other, so farthest is the one to
  // return.
  float nearest = 0.0f;
  float farthest = 1.0f;
  while (!fits(farthest) && farthest < 1e4f) farthest *= 2.0f;
  for (int step = 0; step < 40; ++step) {
    float middle = (nearest + farthest) * 0.5f;
    (fits(middle) ? farthest : nearest) = middle;
  }
  return item.center - ahead * farthest;
}

void ItemStage::reflect(TypeBuilder<ItemStage>& t) {
  t.field("stageCamera", &ItemStage::stageCamera)
      .field("otherCamera", &ItemStage::otherCamera)
      .field("items", &ItemStage::items)
      .field("cameraPoints", &ItemStage::cameraPoints)
      .field("fill", &ItemStage::fill);
}

void ItemStage::showCameras(bool stage) {
  GameObject* own = stageCamera ? &stageCamera->gameObject() : nullptr;
  if (own) own->setActive(stage);
  // When both refs lead to one object it is switched once only; otherwise showing the stage would
  // turn its own camera off again.
  if (GameObject* other = otherCamera.get(); other && other != own) other->setActive(!stage);
}

void ItemStage::onEnable() {
  showCameras(true);
}

void ItemStage::onDisable() {
  // The menu's backdrop camera comes back; the stage's own one goes (unless they are one).
  if (stageCamera && otherCamera && &stageCamera->gameObject() == otherCamera.get()) return;
  showCameras(false);
}

void ItemStage::lateUpdate() {
  render::Camera* camera = stageCamera.get();
  if (!camera) return;
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject* item = items[i].get();
    if (!item || !item->activeInHierarchy()) continue;
    std::optional<ItemCylinder> cylinder = turntableCylinderOf(*item);
    if (!cylinder) return;
    Rect pixels = camera->pixelRect();
    Rect area = kits::screenRectOf(gameObject());
    if (pixels.width <= 0.0f || pixels.height <= 0.0f || area.width <= 0.0f || area.height <= 0.0f)
      return;
    // Screen pixels become fractions of the camera's rectangle: an area starting at 480 in a
    // camera 1920 wide from 0 starts at 0.25.
    Rect viewport{(area.x - pixels.x) / pixels.width, (area.y - pixels.y) / pixels.height,
                  area.width / pixels.width, area.height / pixels.height};
    // The rotation used below is that of whichever transform is moved, so a camera point is framed
    // at its own angle.
    Transform* rig =
        i < cameraPoints.size() && cameraPoints[i] ? cameraPoints[i].get() : &camera->transform();
    rig->setPosition(framingPosition(*cylinder, rig->rotation(), camera->fieldOfView,
                                     camera->aspect(), viewport, fill));
    return;
  }
}

}  // namespace bv::menus
