#pragma once
// A gameplay scene built in code for the enemy tests: a floor baked into the navigation mesh,
// the level controller with the HUD health bar, the floating health-bar template, the death
// cameras and the player (root, body with character controller and player controller). The
// enemies come from their prefabs in data/prefabs/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/playercontroller.h"
#include "combat/register_combat_types.h"
#include "enemies/enemy_health_canves.h"
#include "enemies/register_enemies_types.h"
#include "level/fill_bar.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/register_level_types.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_render_types.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"

namespace bv::enemies::testing {

inline std::filesystem::path dataRoot() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return (dir ? std::filesystem::path(dir) : std::filesystem::path(".")) / "data";
}

// Counts "Damage" on whatever carries it.
class DamageProbe : public Behaviour {
  BV_COMPONENT(DamageProbe, Behaviour)
 public:
  std::vector<float> damage;
  void Damage(float amount) { damage.push_back(amount); }
  static void reflect(TypeBuilder<DamageProbe>& t) { t.method("Damage", &DamageProbe::Damage); }
};

struct Player {
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  playercontroller* controller = nullptr;
};

class EnemiesTest : public ::testing::Test {
 protected:
  EnemiesTest() : runtime(options()) {
    physics::registerPhysicsTypes();
    navigation::registerNavigationTypes();
    ui::registerUiTypes();
    animation::registerAnimationTypes();
    render::registerRenderTypes();
    audio::registerAudioTypes();
    level::registerLevelTypes();
    combat::registerCombatTypes();
    registerEnemiesTypes();
  }

  static RuntimeOptions options() {
    RuntimeOptions o;
    o.dataRoot = dataRoot();
    return o;
  }

  GameManager& game() { return GameManager::Instance(runtime); }

  GameObject& box(const std::string& name, Vector3 at, Vector3 size, bool navigationStatic) {
    GameObject& o = runtime.createObject(name);
    o.transform().setPosition(at);
    o.setStatic(navigationStatic);
    o.addComponent<BoxCollider>()->setSize(size);
    if (navigationStatic) o.addComponent<navigation::NavMeshSource>()->size = size;
    return o;
  }

  // The floor (80 x 80), the level controller and its scene pieces, the player and the main
  // camera. As in the game, the player's root stays at the world origin while its first
  // child, the body, stands at `playerAt`: enemies must measure to and aim at the body.
  void buildLevel(Vector3 playerAt, int objectives) {
    box("Floor", {0, -0.5f, 0}, {80, 1, 80}, true);

    GameObject& camera = runtime.createObject("MainCamera");
    camera.setTag(render::Camera::kMainCameraTag);
    camera.transform().setPosition({0, 10, -30});
    camera.addComponent<render::Camera>();

    GameObject& hud = runtime.createObject("HUD");
    hudGroup = runtime.createObject("Controls", &hud.transform()).addComponent<ui::CanvasGroup>();
    healthBar = runtime.createObject("HealthBar", &hud.transform()).addComponent<ui::Image>();

    GameObject& bar = runtime.createObject("EnemyBar");
    bar.addComponent<EnemyHealthCanves>();
    GameObject& fill = runtime.createObject("Fill", &bar.transform());
    fill.addComponent<ui::Image>();
    fill.addComponent<FillBAR>();
    bar.setActive(false);

    deathCam = &runtime.createObject("CreatureDeathCam");
    deathCam->setActive(false);
    playerDeathCamPos = &runtime.createObject("PlayerDeathCamPos");
    playerDeathCamPos->transform().setPosition({5, 3, 5});

    player.root = &runtime.createObject("PlayerMain");
    player.body = &runtime.createObject("Body", &player.root->transform());
    player.body->setTag("Player");
    player.body->transform().setPosition(playerAt);
    auto* capsule = player.body->addComponent<CharacterController>();
    capsule->setHeight(2.0f);
    capsule->setCenter({0, 1, 0});
    player.controller = player.body->addComponent<playercontroller>();
    player.controller->respondstoInput = false;

    GameObject& levelObject = runtime.createObject("Level");
    level = levelObject.addComponent<LevelManager>();
    level->PlayerMain = player.root;
    level->EnemyHealthCanves = &bar;
    level->enemyDeathCam = deathCam;
    level->PlayerDethCamPos = &playerDeathCamPos->transform();
    level->Canvas = {hudGroup};
    level->Game_Elements.healthBar = healthBar;
    runtime.advanceFrames(1);
    level->Objectives = objectives;
    runtime.service<navigation::NavigationSystem>().bake();
  }

  // A copy of data/prefabs/<name>.json standing at `at`, facing `yaw` degrees.
  GameObject& spawn(const std::string& name, Vector3 at, float yaw = 0.0f) {
    GameObject* prefab = runtime.prefab("prefabs/" + name + ".json");
    EXPECT_NE(prefab, nullptr) << name;
    return runtime.instantiate(*prefab, at, Quaternion::euler(0, yaw, 0));
  }

  // Moves the player's body to stand at `at` (the root stays where it is).
  void movePlayer(Vector3 at) { player.body->transform().setPosition(at); }

  void frames(int n) { runtime.advanceFrames(n); }
  void seconds(double s) { runtime.advance(s); }
  bool animatorBool(GameObject& o, const char* name) {
    return o.getComponent<animation::Animator>()->getBool(name);
  }

  Runtime runtime;
  Player player;
  LevelManager* level = nullptr;
  ui::CanvasGroup* hudGroup = nullptr;
  ui::Image* healthBar = nullptr;
  GameObject* deathCam = nullptr;
  GameObject* playerDeathCamPos = nullptr;
};

}  // namespace bv::enemies::testing
