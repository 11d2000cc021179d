/*
 * Gives each combat test a fresh runtime with the component types registered, and builders that
 * put objects into it. The runtime owns what they make; the structs and references handed back
 * just point into it. A player's body and guns get their components while switched off, so a test
 * can finish the wiring, call activate and then let time run. The creature and scenery doubles
 * store what the guns tell them, for the test to read afterwards.
 */
#pragma once
// A gameplay scene built in code for the combat tests: flat ground, the player's root with its
// body (character controller, movement, turning, inventory) and the view camera, guns with their
// clips and ray firers, and a hunted creature double. Input goes through the scripted source.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/generic_shooter.h"
#include "combat/playercontroller.h"
#include "combat/playerrotate.h"
#include "combat/raycastfire.h"
#include "combat/register_combat_types.h"
#include "combat/weaponselector.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/links/hunted_creature.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/register_render_types.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/ui_types.h"

namespace bv::combat::testing {

inline std::filesystem::path dataRoot() {
  // Unset, this falls back to the working directory; "data" is appended in both cases, so /src
  // gives /src/data.
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return (dir ? std::filesystem::path(dir) : std::filesystem::path(".")) / "data";
}

// Records what hit resolution tells a creature.
class EnemyAIAgent : public Behaviour, public HuntedCreature {
  BV_COMPONENT(EnemyAIAgent, Behaviour)
 public:
  std::vector<Vector3> hits;
  int headScores = 0;
  int bodyScores = 0;
  float damageTaken = 0.0f;
  bool alive = true;
  bool lastOfLevel = false;  // hands the kill to the bullet camera, as the real agent does

  void TakeDamage(Vector3 point) override {
    hits.push_back(point);
    if (!lastOfLevel) return;
    if (LevelManager* level = LevelManager::Instance(runtime())) {
      level->SwitchToLastBulletEffect(point, getComponent<animation::Animator>());
    }
  }
  void HeadShotScore() override { ++headScores; }
  void BodyShotScore() override { ++bodyScores; }
  [[nodiscard]] bool isAlive() const override { return alive; }
  void Damage(float amount) { damageTaken += amount; }
  // Damage is not part of HuntedCreature; registering it under its name lets it be called by
  // string.
  static void reflect(TypeBuilder<EnemyAIAgent>& t) { t.method("Damage", &EnemyAIAgent::Damage); }
};

// The mark of a creature's head collider.
class EnemyHitBox : public Behaviour {
  BV_COMPONENT(EnemyHitBox, Behaviour)
};

// Counts "Damage" and "HasPlayerFiredGrenade" on scenery.
class DamageProbe : public Behaviour {
  BV_COMPONENT(DamageProbe, Behaviour)
 public:
  // One entry per call, so the size gives the number of projectiles that struck: a blast of five
  // leaves five.
  std::vector<float> damage;
  std::vector<bool> grenadeFlags;
  void Damage(float amount) { damage.push_back(amount); }
  void HasPlayerFiredGrenade(bool fired) { grenadeFlags.push_back(fired); }
  float total() const {
    float sum = 0.0f;
    for (float d : damage) sum += d;
    return sum;
  }
  static void reflect(TypeBuilder<DamageProbe>& t) {
    t.method("Damage", &DamageProbe::Damage).method("HasPlayerFiredGrenade", &DamageProbe::HasPlayerFiredGrenade);
  }
};

inline AssetRef<animation::AnimationClip> clip(const std::string& name, float length) {
  // Each call makes a new clip, so a test can add events to one without touching another.
  auto c = std::make_shared<animation::AnimationClip>();
  c->name = name;
  c->length = length;
  c->wrapMode = animation::WrapMode::Once;
  return c;
}

// Plain pointers into the runtime, null until makePlayer fills them; a copy of the struct still
// refers to the same objects.
struct Player {
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  GameObject* camera = nullptr;
  playercontroller* controller = nullptr;
  playerrotate* rotate = nullptr;
  weaponselector* inventory = nullptr;
};

struct GunSpec {
  float fireClip = 0.25f;
  float reloadClip = 2.0f;
  int magazine = 20;
  int reserve = 200;
  int projectiles = 1;
  float damage = 50.0f;
  // At 0 the projectiles of one shot all follow the same line, so hits can be predicted.
  float spread = 0.0f;
};

class CombatTest : public ::testing::Test {
 protected:
  // options() is static because it runs before the fixture's members exist. The types are
  // registered here, before a test body can add a component.
  CombatTest() : runtime(options()) {
    physics::registerPhysicsTypes();
    ui::registerUiTypes();
    animation::registerAnimationTypes();
    render::registerRenderTypes();
    audio::registerAudioTypes();
    registerCombatTypes();
  }

  static RuntimeOptions options() {
    RuntimeOptions o;
    o.dataRoot = dataRoot();
    o.console = false;
    return o;
  }

  input::ScriptedInput& script() { return runtime.service<input::Input>().scripted(); }
  storage::Settings& settings() { return runtime.service<storage::Settings>(); }
  GameManager& game() { return GameManager::Instance(runtime); }
  // own(0) writes 1 to "Weapon0". The tests do this before activate, so the setting is there when
  // the inventory wakes.
  void own(int weapon) { settings().setInt("Weapon" + std::to_string(weapon), 1); }

  GameObject& box(const std::string& name, Vector3 at, Vector3 size, const std::string& tag = "Untagged") {
    GameObject& o = runtime.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize(size);
    return o;
  }
  // The box is centred on its position: 1 high at y = -0.5 puts the walking surface at y = 0.
  GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {200, 1, 200}, "Ground"); }

  // The player's root with its body standing at `at`; guns are added inactive by addGun and
  // the body goes live with `activate`.
  Player makePlayer(Vector3 at = {}) {
    Player p;
    p.root = &runtime.createObject("PlayerMain");
    p.body = &runtime.createObject("Body", &p.root->transform());
    // Off before anything is added, so no component here wakes until activate, when the guns are
    // in the inventory too.
    p.body->setActive(false);
    p.body->setTag("Player");
    p.body->setLayer(9);
    p.body->transform().setPosition(at);
    auto* capsule = p.body->addComponent<CharacterController>();
    capsule->setHeight(2.0f);
    // Half the height, which puts the feet at the body's own origin.
    capsule->setCenter({0, 1, 0});
    p.camera = &runtime.createObject("MainCamera", &p.body->transform());
    p.camera->setTag(render::Camera::kMainCameraTag);
    // A body at y = 0.1 has its eye at 1.85, the height at which wall() and a creature's head are
    // centred.
    p.camera->transform().setLocalPosition({0, 1.75f, 0});
    p.camera->addComponent<render::Camera>();
    p.rotate = p.body->addComponent<playerrotate>();
    p.inventory = p.body->addComponent<weaponselector>();
    p.controller = p.body->addComponent<playercontroller>();
    p.controller->mycamera = Ref<Transform>(&p.camera->transform());
    return p;
  }

  // A gun under the camera whose ray firer points along the view.
  genericShooter& addGun(Player& p, const std::string& name, const GunSpec& spec = {}) {
    GameObject& gun = runtime.createObject(name, &p.camera->transform());
    gun.setActive(false);
    auto* anim = gun.addComponent<animation::Animation>();
    anim->playAutomatically = false;
    AssetRef<animation::AnimationClip> fire = clip(name + "_fire", spec.fireClip);
    AssetRef<animation::AnimationClip> reload = clip(name + "_reload", spec.reloadClip);
    anim->addClip(fire);
    anim->addClip(reload);
    GameObject& firer = runtime.createObject(name + "_firer", &gun.transform());
    auto* ray = firer.addComponent<raycastfire>();
    ray->inaccuracy = spec.spread;
    auto* shooter = gun.addComponent<genericShooter>();
    shooter->fireAnim = fire;
    shooter->reloadAnim = reload;
    shooter->fireAnimSpeed = 1.0f;
    shooter->currentammo = spec.magazine;
    shooter->ammo = spec.reserve;
    shooter->projectilecount = spec.projectiles;
    shooter->damage = spec.damage;
    // Equal values, so aiming does not change the spread in these tests.
    shooter->spreadNormal = shooter->spreadAim = spec.spread;
    shooter->rayfirer = Ref<Transform>(&firer.transform());
    shooter->player = Ref<Transform>(&p.body->transform());
    // Order counts: the first gun added takes index 0, the number that own(0) marks.
    p.inventory->Weapons.emplace_back(&gun.transform());
    return *shooter;
  }

  // Guns keep their own inactive flag; this turns on the body and leaves choosing a gun to the
  // inventory.
  void activate(Player& p) { p.body->setActive(true); }

  // A creature standing at `at`: a body collider tagged "Flesh" with the agent, and a head
  // collider above it (tagged "Flesh" too) carrying the hit-box mark.
  EnemyAIAgent& creature(const std::string& name, Vector3 at) {
    // For a creature at ground level the body box spans y 0 to 1.6. The head's centre is at 0.8 +
    // 1.05 = 1.85 and it is 0.5 high, so it spans 1.6 to 2.1. The two meet without overlap, and a
    // level shot from the eye strikes the head.
    GameObject& body = box(name, at + Vector3{0, 0.8f, 0}, {0.8f, 1.6f, 0.8f}, "Flesh");
    auto* agent = body.addComponent<EnemyAIAgent>();
    GameObject& head = runtime.createObject(name + "_head", &body.transform());
    head.setTag("Flesh");
    head.transform().setLocalPosition({0, 1.05f, 0});
    head.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    head.addComponent<EnemyHitBox>();
    return *agent;
  }

  LevelManager& levelManager(int objectives) {
    GameObject& o = runtime.createObject("LevelManager");
    auto* level = o.addComponent<LevelManager>();
    level->Objectives = objectives;
    return *level;
  }

  // A template (never live, never found): what instantiate copies.
  GameObject& makeTemplate(const std::string& name, Transform* parent = nullptr) {
    GameObject& o = runtime.createDetached(name, &runtime.templateScene());
    if (parent) o.transform().setParent(parent, false);
    return o;
  }

  // Scenery the guns shoot at, `distance` ahead of the player's view.
  DamageProbe& wall(float distance = 10.0f, const std::string& tag = "Untagged") {
    // Half a unit deep, so with the default distance of 10 the face towards the player is at z =
    // 9.75.
    GameObject& w = box("Wall", {0, 1.85f, distance}, {10, 10, 0.5f}, tag);
    return *w.addComponent<DamageProbe>();
  }

  void frames(int n) { runtime.advanceFrames(n); }
  void seconds(double s) { runtime.advance(s); }

  Runtime runtime;
};

}  // namespace bv::combat::testing
