/*
 * Camera projection and camera selection are tested through a Runtime with real objects. The
 * projection tests map world points to pixels and back, with the default 1920 x 1080 screen, a
 * device's screen, a viewport rect or a texture as the target. The selection tests change tags,
 * enabled states, depth and scene order, then ask for the main camera and the full list. Cameras
 * belong to objects in the fixture's runtime, so those made within one test can affect each
 * other's selection.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/device/device.h"

namespace bv::render {
namespace {

void expectNear(Vector3 expected, Vector3 actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  Runtime runtime;
  // Returns a reference to a component that belongs to the runtime's new object; the caller
  // doesn't own it.
  Camera& makeCamera(const std::string& name = "Camera") {
    return *runtime.createObject(name).addComponent<Camera>();
  }
};

TEST_F(CameraTest, PerspectiveMapsTheViewEdgesToTheScreenEdges) {
  Camera& camera = makeCamera();  // at the origin looking along +Z, 1920 x 1080
  // Half of the vertical 60 degree view at depth 10: tan(30) * 10 = 5.77 up, and 5.77 * 16 / 9 =
  // 10.26 sideways. Points at these offsets must land exactly on the screen's edges, with y
  // growing upwards.
  float halfHeight = 10.0f * std::tan(30.0f * mathf::kDeg2Rad);
  float halfWidth = halfHeight * 1920.0f / 1080.0f;

  expectNear({960, 540, 10}, camera.worldToScreenPoint({0, 0, 10}));
  expectNear({960, 1080, 10}, camera.worldToScreenPoint({0, halfHeight, 10}));
  expectNear({0, 540, 10}, camera.worldToScreenPoint({-halfWidth, 0, 10}));
  expectNear({1, 0.5f, 10}, camera.worldToViewportPoint({halfWidth, 0, 10}), 1e-5f);
  // Behind the camera the depth is negative.
  EXPECT_LT(camera.worldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
  struct Case {
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float fov;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, false, 60},
      {{3, 2, -7}, {20, 45, 0}, false, 40},
      {{-4, 10, 1}, {60, -120, 15}, false, 90},
      {{1, 1, 1}, {0, 30, 0}, true, 60},
  };
  const Vector3 points[] = {{0, 0, 10}, {5, -3, 12}, {-2, 4, 4}, {0.5f, 8, 30}};
  for (const Case& c : cases) {
    Camera& camera = makeCamera();
    camera.transform().setPosition(c.position);
    camera.transform().setEulerAngles(c.euler);
    camera.orthographic = c.orthographic;
    camera.fieldOfView = c.fov;
    for (Vector3 world : points) {
      Vector3 screen = camera.worldToScreenPoint(world);
      if (screen.z <= 0.0f) continue;  // behind this pose
      expectNear(world, camera.screenToWorldPoint(screen));
      // The ray through the same pixel passes through the point.
      Ray ray = camera.screenPointToRay(screen);
      EXPECT_NEAR(1.0f, ray.direction.magnitude(), 1e-5f);
      Vector3 toPoint = world - ray.origin;
      // The dot product gives the distance along the ray to the spot nearest the point. Only if
      // the point really lies on the ray does getPoint return the point itself.
      expectNear(world, ray.getPoint(Vector3::dot(toPoint, ray.direction)));
    }
  }
}

TEST_F(CameraTest, ScreenSizeComesFromTheDeviceAndTheViewportRect) {
  auto& device = runtime.setService(std::make_unique<device::Device>());
  device.setScreen(800, 400, 160);
  Camera& camera = makeCamera();
  EXPECT_FLOAT_EQ(2.0f, camera.aspect());
  expectNear({400, 200, 5}, camera.worldToScreenPoint({0, 0, 5}));

  // The rect is in fractions of the screen: x runs from 400 to 800, so the width is 400, the
  // aspect 400 / 400 = 1 and the centre pixel 400 + 200 = 600.
  camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
  EXPECT_EQ(400, camera.pixelWidth());
  EXPECT_FLOAT_EQ(1.0f, camera.aspect());
  expectNear({600, 200, 5}, camera.worldToScreenPoint({0, 0, 5}));
  // Viewport coordinates are relative to the rect, not the screen: (600 - 400) / 400 = 0.5.
  expectNear({0.5f, 0.5f, 5}, camera.screenToViewportPoint({600, 200, 5}));

  camera.setAspect(3.0f);
  EXPECT_FLOAT_EQ(3.0f, camera.aspect());
  // Goes back to the aspect of the current rect, 1, and not to the whole screen's 2.
  camera.resetAspect();
  EXPECT_FLOAT_EQ(1.0f, camera.aspect());
}

// A camera that draws into a texture sees the texture as its screen and is never the main one.
TEST_F(CameraTest, ATargetTextureIsTheCamerasScreenAndKeepsItFromBeingMain) {
  auto& device = runtime.setService(std::make_unique<device::Device>());
  device.setScreen(800, 400, 160);
  Camera& map = makeCamera("Map");
  map.gameObject().setTag(Camera::kMainCameraTag);
  map.targetTexture = std::make_shared<RenderTexture>();
  map.targetTexture->width = 256;
  map.targetTexture->height = 128;
  EXPECT_EQ(256, map.pixelWidth());
  EXPECT_FLOAT_EQ(2.0f, map.aspect());
  expectNear({128, 64, 5}, map.worldToScreenPoint({0, 0, 5}));
  // The tag would normally win, and there is no other camera, yet a camera with a target texture
  // is not even used as a fallback.
  EXPECT_EQ(nullptr, Camera::main(runtime));
  Camera& eye = makeCamera("Eye");
  EXPECT_EQ(&eye, Camera::main(runtime));
  EXPECT_EQ(800, eye.pixelWidth());
  // The texture camera is only barred from being main; it is still listed with the others.
  EXPECT_EQ((std::vector<Camera*>{&map, &eye}), Camera::allCameras(runtime));
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(nullptr, Camera::main(runtime));
  Camera& plain = makeCamera("Plain");
  Camera& tagged = makeCamera("Tagged");
  tagged.gameObject().setTag(Camera::kMainCameraTag);
  EXPECT_EQ(&tagged, Camera::main(runtime));

  tagged.setEnabled(false);
  EXPECT_EQ(&plain, Camera::main(runtime));
  // Enabled again so that the next check depends on the inactive object alone: either switch takes
  // a camera out of the choice.
  tagged.setEnabled(true);
  tagged.gameObject().setActive(false);
  EXPECT_EQ(&plain, Camera::main(runtime));
  plain.setEnabled(false);
  EXPECT_EQ(nullptr, Camera::main(runtime));
}

// The main camera comes from the cameras the runtime lists, so it must follow what a search of
// the scene would find: scene order, cameras added later, copies and removed cameras.
TEST_F(CameraTest, MainFollowsSceneOrderCopiesAndRemovedCameras) {
  GameObject& early = runtime.createObject("Early");
  Camera& later = makeCamera("Later");
  Camera& added = *early.addComponent<Camera>();  // put on an object made before "Later"
  // Neither camera is tagged, so the first in scene order wins. That order follows the objects,
  // not the moment the component was added.
  EXPECT_EQ(&added, Camera::main(runtime));

  Camera& copy = runtime.instantiate(later);
  // The copy comes from an untagged camera and would not be first, so it becomes main through the
  // tag alone. Removing it must bring the earlier choice back.
  copy.gameObject().setTag(Camera::kMainCameraTag);
  EXPECT_EQ(&copy, Camera::main(runtime));
  runtime.destroyImmediate(&copy.gameObject());
  EXPECT_EQ(&added, Camera::main(runtime));
  runtime.destroyImmediate(&early);
  EXPECT_EQ(&later, Camera::main(runtime));
  EXPECT_EQ((std::vector<Camera*>{&later}), Camera::allCameras(runtime));
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepth) {
  Camera& a = makeCamera("A");
  Camera& b = makeCamera("B");
  Camera& c = makeCamera("C");
  a.depth = 2;
  b.depth = -1;
  // Same depth as the first camera: ties keep scene order, so the expected list is -1, then the
  // two 2s as created.
  c.depth = 2;
  EXPECT_EQ((std::vector<Camera*>{&b, &a, &c}), Camera::allCameras(runtime));
}

}  // namespace
}  // namespace bv::render
