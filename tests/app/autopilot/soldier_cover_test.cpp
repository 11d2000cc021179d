// The soldier pilot takes cover as a player would: shot at with an empty gun it runs behind the
// nearest wall out of the gunman's sight, where an unhurt one walks up to fight.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot/soldier_pilot.h"
#include "app/game_setup.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv {
namespace {

class SoldierCoverTest : public ::testing::Test {
 protected:
  SoldierCoverTest() : runtime(options()) {
    app::registerAllTypes();
    // Open ground with a wall between the player's right-hand side and a gunman to the north.
    box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    box("Wall", {0, 1.5f, 4}, {6, 3, 0.6f});

    GameObject& root = runtime.createObject("PlayerMain");
    body = &runtime.createObject("Body", &root.transform());
    body->setTag("Player");
    body->transform().setPosition({6, 0, 0});
    GameObject& camera = runtime.createObject("MainCamera", &body->transform());
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 1.6f, 0});
    GameObject& hud = runtime.createObject("FpsHud", &root.transform());
    ammo = runtime.createObject("AmmoText", &hud.transform()).addComponent<ui::Text>();
    ammo->text = "12 / 60";
    GameObject& bars = runtime.createObject("HUD");
    GameObject& controls = runtime.createObject("Controls", &bars.transform());
    health = runtime.createObject("HealthBar", &controls.transform()).addComponent<ui::Image>();
    health->setFillAmount(1.0f);

    GameObject& levels = runtime.createObject("Levels");
    GameObject& mode = runtime.createObject("Mode1", &levels.transform());
    GameObject& level = runtime.createObject("Level1", &mode.transform());
    GameObject& mission = runtime.createObject("Mission1", &level.transform());
    GameObject& gunman = runtime.createObject("Gunman1", &mission.transform());
    gunman.transform().setPosition({0, 0, 12});
    auto* capsule = gunman.addComponent<CapsuleCollider>();
    capsule->setCenter({0, 1, 0});
    runtime.createObject("EnemyHealthBar", &gunman.transform());

    runtime.service<navigation::NavigationSystem>().bake();
    runtime.advanceFrames(1);
  }

  static RuntimeOptions options() {
    RuntimeOptions o;
    o.dataRoot = BV_DATA_ROOT;
    return o;
  }

  void box(const std::string& name, Vector3 at, Vector3 size) {
    GameObject& o = runtime.createObject(name);
    o.transform().setPosition(at);
    o.setStatic(true);
    o.addComponent<BoxCollider>()->setSize(size);
    o.addComponent<navigation::NavMeshSource>()->size = size;
  }

  // The pilot's walk this frame, in the world (the body faces north, +z).
  Vector3 stepAndReadWalk() {
    pilot.step(context);
    runtime.advanceFrames(1);
    auto& input = runtime.service<input::Input>();
    return Vector3{input.getAxisRaw("Horizontal"), 0, input.getAxisRaw("Vertical")}.normalized();
  }

  Runtime runtime;
  GameObject* body = nullptr;
  ui::Text* ammo = nullptr;
  ui::Image* health = nullptr;
  app::ScriptHooks hooks = app::makeScriptHooks(runtime);
  app::autopilot::PilotContext context{runtime, hooks, 1, 1};
  app::autopilot::SoldierPilot pilot;
};

TEST_F(SoldierCoverTest, ShotAtWithAnEmptyGunItRunsBehindTheWallElseItClosesIn) {
  // Unhurt, with rounds: towards the gunman (north-west), to fighting distance.
  Vector3 walk = stepAndReadWalk();
  EXPECT_GT(walk.z, 0.5f);
  EXPECT_LT(walk.x, 0.0f);

  // Hit with the magazine empty: it walks (4 m/s here) to where the wall stands between its
  // chest and the gunman's gun.
  ammo->text = "0 / 60";
  health->setFillAmount(0.8f);
  for (int frame = 0; frame < 60; ++frame) {
    walk = stepAndReadWalk();
    body->transform().setPosition(body->transform().position() + walk * (4.0f / 60.0f));
  }
  const Vector3 chest = body->transform().position() + Vector3{0, 1.3f, 0};
  const Vector3 gun{0, 1.4f, 12};
  RaycastHit hit;
  ASSERT_TRUE(runtime.service<Physics>().linecast(chest, gun, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  EXPECT_LT(Vector3::distance(body->transform().position(), {6, 0, 0}), 4.0f);  // a short dash
}

}  // namespace
}  // namespace bv
