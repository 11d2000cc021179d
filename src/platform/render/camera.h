#pragma once
// Camera: what a front end looks through, and the conversions between world, viewport and
// screen space that game code uses for aiming and tapping.
//
// Conventions: the camera looks along its transform's +Z with +Y up (left-handed); its
// scale is ignored. Screen points are in pixels with (0, 0) at the bottom-left of the
// screen; viewport points are 0..1 over the camera's `rect`. The z of a screen or
// viewport point is the distance in front of the camera along its forward axis (negative
// behind it). The screen size is the device's when a device::Device service exists, else
// 1920 x 1080; the aspect follows the camera's pixel rect unless set with setAspect().
// A camera with a `targetTexture` draws into that texture instead of the screen: its
// "screen" is then the texture, and it is never the main camera. Main thread only.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/rect.h"
#include "platform/render/ray.h"
#include "platform/render/render_texture.h"

namespace bv {
class Runtime;
}

namespace bv::render {

class Camera : public Behaviour {
  BV_COMPONENT(Camera, Behaviour)
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  static constexpr int kDefaultScreenWidth = 1920;
  static constexpr int kDefaultScreenHeight = 1080;

  float fieldOfView = 60.0f;  // vertical, degrees; kept within [0.01, 179] when projecting
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order: higher draws later, on top
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  AssetRef<RenderTexture> targetTexture;  // none: the screen

  // The first active and enabled camera tagged "MainCamera", else the first active and
  // enabled camera, in scene order; null when there is none. Cameras that draw into a
  // texture are left out.
  static Camera* main(Runtime& runtime);
  // Active and enabled cameras by depth (scene order among equals).
  static std::vector<Camera*> allCameras(Runtime& runtime);

  // The size of what it draws into: the target texture's, else the screen's.
  int screenWidth() const;
  int screenHeight() const;
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  void setAspect(float aspect) { aspectOverride_ = aspect > 0.0f ? aspect : 0.0f; }
  void resetAspect() { aspectOverride_ = 0.0f; }

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  Vector3 worldToScreenPoint(Vector3 world) const;
  Vector3 screenToWorldPoint(Vector3 screen) const;
  Vector3 worldToViewportPoint(Vector3 world) const;
  Vector3 viewportToWorldPoint(Vector3 viewport) const;
  Vector3 screenToViewportPoint(Vector3 screen) const;
  Vector3 viewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point, normalised direction; z of the input is ignored.
  Ray screenPointToRay(Vector3 screen) const;
  Ray viewportPointToRay(Vector3 viewport) const;

  static void reflect(TypeBuilder<Camera>& t);

  // Every camera is listed with the runtime, so finding the main camera does not walk the
  // whole scene every frame.
  void attached() override;

 private:
  // Camera-space point for a viewport point at depth z.
  Vector3 viewportToCamera(Vector3 viewport) const;
  float aspectOverride_ = 0.0f;
};

}  // namespace bv::render
