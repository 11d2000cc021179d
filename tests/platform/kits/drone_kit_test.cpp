/*
 * Tests drone flight, propeller speeds and the camera rig, on top of the car kit's fixture for its
 * runtime, sticks and ground. The flight test steers through scripted axes and lets the runtime do
 * the work. The propeller and camera tests call the components' methods by hand, in the order set
 * up, read inputs, apply, so results can be checked between the steps.
 */
#include <gtest/gtest.h>

#include "car_kit_fixture.h"
#include "platform/kits/drone_camera_rig.h"
#include "platform/kits/drone_controller.h"
#include "platform/kits/drone_propellers.h"
#include "platform/physics/sphere_collider.h"

namespace bv::kits {
namespace {

class DroneKitTest : public testing::CarKitTest {
 protected:
  // The fixture configures four axes, so the drone's lift and pitch are mapped onto two of those.
  DroneController& drone(Vector3 at) {
    GameObject& d = runtime.createObject("Drone");
    d.transform().setPosition(at);
    d.addComponent<Rigidbody>()->setMass(2.0f);
    d.addComponent<BoxCollider>()->setSize({0.8f, 0.2f, 0.8f});
    auto* controller = d.addComponent<DroneController>();
    controller->liftAxis = "Vertical";  // the test's sticks: Vertical lifts, Mouse Y unused
    controller->pitchAxis = "Mouse Y";
    return *controller;
  }
};

TEST_F(DroneKitTest, DroneHoldsItsHeightClimbsMovesAlongItsHeadingAndLands) {
  ground();
  // The collider is 0.2 high, so at y 0.1 the drone starts out just touching the ground.
  DroneController& d = drone({0, 0.1f, 0});
  runtime.advance(2.0);
  EXPECT_NEAR(d.transform().position().y, 0.1f, 0.05f);  // on the ground with no lift

  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(3.0);
  float climbed = d.transform().position().y;
  EXPECT_GT(climbed, 8.0f);
  sticks().setAxis("Vertical", 0.0f);
  // Leaves a second for the climb to end before the height to be held is recorded.
  runtime.advance(1.0);
  float held = d.transform().position().y;
  runtime.advance(4.0);
  EXPECT_NEAR(d.transform().position().y, held, 0.2f);  // hovers with the sticks released

  sticks().setAxis("Mouse X", 5.0f);  // yaw, clamped to full stick
  runtime.advance(1.0);
  sticks().setAxis("Mouse X", 0.0f);
  // One second at full stick turns by yawSpeed degrees. With a yawSpeed of 90 the heading must be
  // 85 to 95; an unclamped 5 would ask for 450.
  EXPECT_NEAR(d.heading(), d.yawSpeed * 1.0f, 5.0f);
  sticks().setAxis("Mouse Y", 1.0f);  // forward, along the new heading
  runtime.advance(0.5);
  EXPECT_GT(d.transform().eulerAngles().x, 1.0f);  // leans into the motion
  runtime.advance(2.5);
  Vector3 v = d.getComponent<Rigidbody>()->velocity();
  // Built from the yaw alone, so the drone's lean does not tilt the direction that the velocity is
  // measured along.
  Vector3 along = Quaternion::euler(0, d.heading(), 0) * Vector3::forward();
  EXPECT_GT(Vector3::dot(v, along), d.moveSpeed * 0.8f);
  sticks().setAxis("Mouse Y", 0.0f);

  sticks().setAxis("Vertical", -1.0f);
  runtime.advance(8.0);
  EXPECT_LT(d.transform().position().y, 0.3f);
}

TEST_F(DroneKitTest, PropellersIdleSpinFasterToClimbAndDifferToLean) {
  DroneController& d = drone({0, 5, 0});
  auto* props = d.gameObject().addComponent<DronePropellerSet>();
  for (int i = 0; i < 4; ++i) {
    props->propellers.push_back(
        Ref<Transform>(&runtime.createObject("Prop", &d.transform()).transform()));
  }
  props->setUpPropellers();
  props->rotationInputs();
  props->rotationDifferentials();
  // Lift from -1 to 1 maps onto the range from idle to maximum, so no lift gives the midpoint:
  // with 100 and 300 that is 200, and full lift gives 300.
  EXPECT_FLOAT_EQ(props->commonSpeed(), mathf::lerp(props->idleSpeed, props->maxSpeed, 0.5f));
  for (float s : props->speeds()) EXPECT_FLOAT_EQ(s, props->commonSpeed());

  d.lift = 1.0f;
  props->rotationInputs();
  EXPECT_FLOAT_EQ(props->commonSpeed(), props->maxSpeed);
  d.lift = 0.0f;
  d.pitch = 1.0f;  // forward: the rear pair works harder
  props->rotationInputs();
  runtime.advanceFrames(1);
  props->rotationDifferentials();
  const auto& s = props->speeds();
  // Propellers 0 and 1 are the front pair, 2 and 3 the rear; each front one is compared with the
  // rear one two places on.
  EXPECT_LT(s[0], s[2]);
  EXPECT_LT(s[1], s[3]);
  // The speeds alone do not show that anything moves, so the rotation is compared across one more
  // call.
  Quaternion before = props->propellers[0]->localRotation();
  props->rotationDifferentials();
  EXPECT_GT(Quaternion::angle(before, props->propellers[0]->localRotation()), 1.0f);
}

TEST_F(DroneKitTest, CameraPicksTheActiveDroneFollowsBehindAndSwitchesToFirstPerson) {
  ground();
  DroneController& d = drone({0, 0.1f, 0});
  GameObject& cam = runtime.createObject("DroneCam");
  auto* rig = cam.addComponent<DroneCameraRig>();
  rig->setUpCamera();
  ASSERT_EQ(rig->drone.get(), &d);
  // The camera eases towards its place, so it is given 200 frames to arrive, updated after each
  // frame once the drone has moved.
  for (int i = 0; i < 200; ++i) {
    runtime.advanceFrames(1);
    rig->cameraView();
  }
  // The drone has not turned, so the offset can be added in world axes.
  Vector3 expected = d.transform().position() + rig->thirdPersonOffset;
  EXPECT_LT(Vector3::distance(cam.transform().position(), expected), 0.1f);
  EXPECT_GT(Vector3::dot(cam.transform().forward(),
                         (d.transform().position() - cam.transform().position()).normalized()),
            0.99f);

  rig->switchView();
  // A single call has to be enough here: the first-person view sits on the drone without easing.
  rig->cameraView();
  EXPECT_LT(Vector3::distance(cam.transform().position(),
                              d.transform().transformPoint(rig->firstPersonOffset)),
            1e-3f);

  // An inactive drone must be passed over, which leaves the new one as the choice.
  d.gameObject().setActive(false);
  DroneController& other = drone({5, 0.1f, 0});
  rig->pickDrone();
  EXPECT_EQ(rig->drone.get(), &other);
}

}  // namespace
}  // namespace bv::kits
