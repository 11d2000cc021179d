/*
 * Finds the cameras in use and converts points between screen, viewport, camera and world space.
 * Cameras register in a runtime service when attached; main and allCameras filter that list afresh
 * on every call. Conversions chain through pixelRect, projectionMatrix and the transform, all
 * recomputed per call, so a changed field takes effect at once with nothing to invalidate. The
 * forward path and viewportToCamera are inverses, so a change to the projection must be made in
 * both.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"

namespace bv::render {

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("rect", &Camera::rect)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("targetTexture", &Camera::targetTexture);
}

namespace {

// Every camera put on an object, templates and switched-off ones included.
struct CameraRegistry {
  // Entries leave only through activeCamerasInSceneOrder, so empty refs can linger here between
  // queries.
  std::vector<Ref<Camera>> cameras;
};

// The active and enabled cameras of the loaded scenes, in scene (creation) order: the same
// answer as a search of the whole scene, from the few cameras there are.
std::vector<Camera*> activeCamerasInSceneOrder(Runtime& runtime) {
  std::vector<Camera*> result;
  auto* registry = runtime.findService<CameraRegistry>();
  if (!registry) return result;
  // Has to come before the loop, which dereferences every remaining ref.
  std::erase_if(registry->cameras, [](const Ref<Camera>& camera) { return !camera; });
  for (const Ref<Camera>& ref : registry->cameras) {
    Camera* camera = ref.get();
    GameObject& object = camera->gameObject();
    if (runtime.inScenes(&object) && object.activeInHierarchy() && camera->enabled()) {
      result.push_back(camera);
    }
  }
  // The registry is in order of attachment, which can differ from the order in which the objects
  // were created.
  std::sort(result.begin(), result.end(), [](const Camera* a, const Camera* b) {
    return a->gameObject().creationIndex() < b->gameObject().creationIndex();
  });
  return result;
}

}  // namespace

void Camera::attached() { runtime().service<CameraRegistry>().cameras.emplace_back(this); }

Camera* Camera::main(Runtime& runtime) {
  std::vector<Camera*> cameras = activeCamerasInSceneOrder(runtime);
  // Filtered before the tag search, so a tagged camera that draws into a texture cannot win.
  std::erase_if(cameras, [](const Camera* camera) { return camera->targetTexture != nullptr; });
  for (Camera* camera : cameras) {
    if (camera->compareTag(kMainCameraTag)) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras(Runtime& runtime) {
  std::vector<Camera*> cameras = activeCamerasInSceneOrder(runtime);
  // The sort must be stable to keep scene order among equal depths: depths 1, 0, 0 for A, B, C
  // give B, C, A.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

int Camera::screenWidth() const {
  if (targetTexture) return targetTexture->width;
  // A device that reports a size of 0 counts as no device, and the default is used.
  if (auto* d = runtime().findService<device::Device>(); d && d->screenWidth() > 0) {
    return d->screenWidth();
  }
  return kDefaultScreenWidth;
}

int Camera::screenHeight() const {
  if (targetTexture) return targetTexture->height;
  if (auto* d = runtime().findService<device::Device>(); d && d->screenHeight() > 0) {
    return d->screenHeight();
  }
  return kDefaultScreenHeight;
}

Rect Camera::pixelRect() const {
  auto w = static_cast<float>(screenWidth());
  auto h = static_cast<float>(screenHeight());
  // A rect of {0.5, 0, 0.5, 1} on 1920 x 1080 gives x 960, width 960 and height 1080.
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  // Zero means no override; setAspect stores 0 for anything not positive.
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  Rect r = pixelRect();
  // An empty rect yields 1, so the projection never divides by a zero aspect from here.
  return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  float zNear = nearClipPlane;
  // Keeps the depth range from being zero or reversed: near 0.3 with far 0.1 projects with far
  // 0.301.
  float zFar = farClipPlane > zNear ? farClipPlane : zNear + 1e-3f;
  if (!orthographic) {
    return Matrix4x4::perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect(), zNear, zFar);
  }
  // Left-handed, depth to [-1, 1] like the perspective one.
  float size = orthographicSize != 0.0f ? orthographicSize : 1e-3f;
  Matrix4x4 m;
  // With size 5 and aspect 2, x = 10 and y = 5 land on 1, the view's edge. The two depth terms
  // send z = zNear to -1 and z = zFar to 1.
  m.at(0, 0) = 1.0f / (size * aspect());
  m.at(1, 1) = 1.0f / size;
  m.at(2, 2) = 2.0f / (zFar - zNear);
  m.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // Unit scale keeps camera-space distances equal to world distances, which the z of viewport and
  // screen points relies on.
  return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return cameraToWorldMatrix().inverse();
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
  Vector3 local = worldToCameraMatrix().multiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(local, 1.0f);
  float w = clip.w;
  // Keeps the sign while avoiding a division by zero, so a point on the camera plane gets very
  // large coordinates instead of infinite ones.
  if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;  // on the camera plane
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::viewportToCamera(Vector3 viewport) const {
  Matrix4x4 p = projectionMatrix();
  float ndcX = viewport.x * 2.0f - 1.0f;
  float ndcY = viewport.y * 2.0f - 1.0f;
  // Undoes the perspective divide, where a point's offset shrinks with its depth; an orthographic
  // view has none. For a 60 degree view, p(1, 1) is about 1.732, so viewport y = 1 at z = 10 gives
  // a camera-space y of about 5.77.
  float scale = orthographic ? 1.0f : viewport.z;
  return {ndcX * scale / p.at(0, 0), ndcY * scale / p.at(1, 1), viewport.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
  return cameraToWorldMatrix().multiplyPoint3x4(viewportToCamera(viewport));
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
  Rect r = pixelRect();
  // A rect without width or height gives 0 on that axis instead of dividing by zero.
  return {r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f,
          r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(Vector3 viewport) const {
  // Any positive depth gives the same perspective direction; a depth of 0 would give a zero
  // vector. Orthographic rays are all parallel to the forward axis and differ only in origin.
  viewport.z = 1.0f;
  Vector3 direction = orthographic ? Vector3::forward() : viewportToCamera(viewport).normalized();
  // The depth is replaced only after the direction is taken, and puts the origin on the near
  // plane.
  viewport.z = nearClipPlane;
  return {viewportToWorldPoint(viewport), transform().rotation() * direction};
}

Ray Camera::screenPointToRay(Vector3 screen) const {
  return viewportPointToRay(screenToViewportPoint(screen));
}

}  // namespace bv::render
