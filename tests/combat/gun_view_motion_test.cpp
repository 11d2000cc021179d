// The gun in the player's hands, on the real player prefab: where each gun sits in view, and
// how the view of the gun moves with a shot, a reload and a gun change.
#include "combat/gun_view_motion.h"

#include <gtest/gtest.h>

#include "combat/generic_shooter.h"
#include "combat/weaponselector.h"
#include "combat_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"

namespace bv::combat::testing {
namespace {

constexpr const char* kWeapons = "PlayerMain/Body/MainCamera/Weapons/";
// The order matters: gun number n, counted from 1 as in CurrentGun, has its name at index n - 1,
// so spawn(2) brings up the AssaultRifle.
constexpr const char* kGuns[] = {"Pistol",      "AssaultRifle", "Shotgun", "SubMachineGun",
                                 "SniperRifle", "MachineGun",   "Revolver"};

// Spawns the player prefab with a chosen gun and reads the local pose of that gun's View node, the
// part that moves with shots, steps, reloads and changes.
class GunViewMotionTest : public CombatTest {
 protected:
  // Ownership and the current gun are set before the prefab is instantiated, so the player starts
  // with the chosen gun. The wait at the end lets the raising motion finish, because the tests
  // take the pose after it as the rest pose.
  void spawn(int gun) {
    ground();
    for (int i = 0; i < 7; ++i) own(i);
    game().CurrentGun = gun;
    GameObject* prefab = runtime.prefab("prefabs/player.json");
    ASSERT_NE(prefab, nullptr);
    runtime.instantiate(*prefab, Vector3{0, 0.1f, 0}, Quaternion::identity());
    seconds(1.5);  // shown and raised
  }
  // Inactive objects are searched too, so a gun that is put away can still be read. The path must
  // exist, as the result is dereferenced unchecked.
  Transform& view(const char* gun) {
    return runtime.findIncludingInactive(std::string(kWeapons) + gun + "/View")->transform();
  }
};

TEST_F(GunViewMotionTest, EveryGunIsHeldInTheLowerRightWithItsMuzzleInView) {
  for (int n = 1; n <= 7; ++n) {
    const char* name = kGuns[n - 1];
    SCOPED_TRACE(name);
    spawn(n);
    GameObject* body = runtime.find(std::string(kWeapons) + name + "/View/Model/Body");
    GameObject* arms = runtime.find(std::string(kWeapons) + name + "/View/Model/Arms");
    ASSERT_TRUE(body && arms);
    EXPECT_NE(body->getComponent<render::MeshFilter>()->drawnMesh(), nullptr);
    EXPECT_NE(arms->getComponent<render::MeshFilter>()->drawnMesh(), nullptr);
    render::Camera* camera = render::Camera::main(runtime);
    ASSERT_NE(camera, nullptr);
    // Viewport coordinates run from 0 to 1 starting at the bottom left, so the bounds below
    // describe the lower right of the picture.
    Vector3 grip = camera->worldToViewportPoint(body->transform().position());
    Vector3 muzzle = camera->worldToViewportPoint(view(name).find("Muzzle")->position());
    EXPECT_GT(grip.x, 0.55f);
    EXPECT_LT(grip.x, 0.85f);
    EXPECT_GT(grip.y, 0.0f);
    EXPECT_LT(grip.y, 0.35f);
    // The muzzle is on screen, nearer the reticle than the grip: the gun points into the view.
    EXPECT_GT(muzzle.z, camera->nearClipPlane);
    EXPECT_GT(muzzle.x, 0.5f);
    EXPECT_LT(muzzle.x, grip.x);
    EXPECT_GT(muzzle.y, grip.y);
    EXPECT_LT(muzzle.y, 0.5f);
    // The next round looks its objects up by the same paths, so this player has to be gone before
    // another is spawned.
    runtime.destroy(runtime.find("PlayerMain"));
    frames(1);
  }
}

TEST_F(GunViewMotionTest, AShotKicksTheGunBackAndUpAndItSettlesIntoTheHands) {
  spawn(2);
  Transform& rifle = view("AssaultRifle");
  const Vector3 rest = rifle.localPosition();
  script().hold("Fire1");
  frames(3);
  script().release("Fire1");
  EXPECT_LT(rifle.localPosition().z, rest.z - 0.02f);
  // Angles are read in the range 0 to 360, so a kick of 5 degrees upwards shows as 355. The two
  // bounds together accept a kick of between 1 and 60 degrees.
  EXPECT_LT(rifle.localRotation().eulerAngles().x, 359.0f);  // muzzle up: a negative pitch
  EXPECT_GT(rifle.localRotation().eulerAngles().x, 300.0f);
  seconds(1.0);
  // Not compared for equality, because the gun may still sway slightly at rest.
  EXPECT_LT((rifle.localPosition() - rest).magnitude(), 0.006f);

  // Turned a little at rest to show its side, straight behind the sights when aiming.
  auto turn = [&] { return Quaternion::angle(rifle.localRotation(), Quaternion::identity()); };
  EXPECT_GT(turn(), 4.0f);
  script().hold("Aim");
  seconds(2.0);
  EXPECT_LT(turn(), 1.0f);
  script().release("Aim");
}

TEST_F(GunViewMotionTest, TheGunBobsWithTheStepsAndBarelyMovesAtRest) {
  spawn(2);
  Transform& rifle = view("AssaultRifle");
  Transform& body = runtime.find("PlayerMain/Body")->transform();
  // Returns the height between the lowest and highest point over 120 frames, which is 2 s and 8 m
  // of walking. The body is moved directly with no input held, so the bob has to follow from its
  // actual movement.
  auto swing = [&](bool walking) {
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 120; ++frame) {
      if (walking) body.setPosition(body.position() + Vector3{0, 0, 4.0f / 60.0f});  // 4 m/s
      frames(1);
      low = std::min(low, rifle.localPosition().y);
      high = std::max(high, rifle.localPosition().y);
    }
    return high - low;
  };
  EXPECT_LT(swing(false), 0.006f);
  EXPECT_GT(swing(true), 0.008f);
}

TEST_F(GunViewMotionTest, AReloadTiltsTheGunAndAGunChangeLowersOneAndRaisesTheOther) {
  spawn(2);
  Transform& rifle = view("AssaultRifle");
  const Vector3 rest = rifle.localPosition();
  auto* shooter =
      runtime.find(std::string(kWeapons) + "AssaultRifle")->getComponent<genericShooter>();
  shooter->currentammo = 5;
  shooter->reload();
  // Half the length of the reload clip, where the tilt should be clearly visible. The second wait
  // brings the total to one and a half lengths, past the end, so the gun must be back at rest.
  seconds(shooter->reloadAnim->length * 0.5);
  float roll = rifle.localRotation().eulerAngles().z;
  EXPECT_GT(roll, 20.0f);
  EXPECT_LT(roll, 60.0f);
  seconds(shooter->reloadAnim->length);
  EXPECT_LT((rifle.localPosition() - rest).magnitude(), 0.006f);

  auto* inventory = runtime.findObjectOfType<weaponselector>();
  ASSERT_NE(inventory, nullptr);
  inventory->NextWeapons();
  frames(10);
  EXPECT_LT(rifle.localPosition().y, rest.y - 0.05f);  // going down out of view
  seconds(1.5);
  GameObject* next = nullptr;
  // The lookup returns only active objects, so this finds the gun now in hand without assuming
  // which one comes after the rifle.
  for (const char* name : kGuns) {
    GameObject* gun = runtime.find(std::string(kWeapons) + name);
    if (gun && std::string(name) != "AssaultRifle") next = gun;
  }
  ASSERT_NE(next, nullptr);
  Transform& shown = next->transform().find("View")->gameObject().transform();
  EXPECT_LT(shown.localPosition().magnitude(), 0.006f);  // up in the hands
  EXPECT_EQ(runtime.log().errorCount(), 0u);
}

}  // namespace
}  // namespace bv::combat::testing
