// bv_effects_gallery OUT WxH: pictures of the fight's feedback in the shipped gameplay level
// (mode 1 level 1, past its opening) in a window of WxH: a shot landing on a body, a head shot
// and a kill (the reticle's markers over a blood strike), damage from the left and from the
// right, an enemy's shot passing close, and a car's fresh skid marks with their smoke. Each is
// set up in front of the level's camera and pictured a few frames later; scripts/screens adds
// them to the screen gallery as OUT/19e_fx_*.png and on. Needs a display.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "combat/enemy_fire_feedback.h"
#include "combat/hit_feedback.h"
#include "combat/incoming_damage.h"
#include "combat/playercontroller.h"
#include "enemies/enemy_ai_agent.h"
#include "frontend/frontend.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace {

using namespace bv;

struct Gallery {
  Runtime& runtime;
  frontend::Frontend& window;
  std::filesystem::path out;
  Vector3 eye, forward, right;
  int failures = 0;
  float creatureAhead = 12.0f;
  std::vector<EnemyAIAgent*> held;

  // A point `x` to the right, `y` up from the eye and `z` ahead.
  Vector3 at(float x, float y, float z) const { return eye + right * x + Vector3::up() * y + forward * z; }

  void place(const char* prefab, Vector3 where, Quaternion turn = Quaternion::identity()) {
    if (GameObject* effect = runtime.prefab(prefab)) runtime.destroy(&runtime.instantiate(*effect, where, turn), 3.0f);
  }
  void picture(const char* name, int frames) {
    runtime.advanceFrames(frames);
    std::string error = window.screenshot(out / name);
    if (!error.empty()) {
      std::fprintf(stderr, "bv_effects_gallery: %s: %s\n", name, error.c_str());
      ++failures;
    }
    // Every marker, edge and effect has faded before the next picture.
    runtime.advance(2.0);
  }
  // The level's creatures stand still, the first one `ahead` metres in front of the player,
  // so every picture shows the same moment of the hunt.
  Transform* holdCreatures(float ahead) {
    Transform* first = nullptr;
    if (held.empty()) held = runtime.findObjectsOfType<EnemyAIAgent>();
    for (EnemyAIAgent* creature : held) {
      creature->setEnabled(false);
      if (navigation::NavMeshAgent* walker = creature->navMesh.get()) walker->setEnabled(false);
      if (!first) {
        first = &creature->transform();
        first->setPosition(at(0.0f, -1.75f, ahead));
      }
    }
    return first;
  }
  // A shot of the player's landing on the creature ahead, as the player sees it: the blood
  // where a ray at its chest strikes it.
  void shotLanding(ShotResult result, const char* name) {
    Vector3 chest = at(0.0f, -1.2f, creatureAhead);
    Vector3 where = chest, normal = -forward;
    RaycastHit hit;
    if (!held.empty() && Physics::of(*held.front()).raycast(eye, (chest - eye).normalized(), hit, 100.0f)) {
      // The creature's model reaches far ahead of its body's collider: the strike is shown
      // where the shot meets the model, not inside it.
      where = hit.point - forward * 3.5f;
      normal = hit.normal;
    }
    place("prefabs/player_impact_blood.json", where, Quaternion::fromToRotation(Vector3::up(), normal));
    if (HitFeedback* hud = HitFeedback::Instance(runtime)) hud->shotLanded(result);
    picture(name, 5);
  }
  // A hit on the player from a gun `side` metres to the right (negative: left).
  void damageFrom(float side, const char* name) {
    auto* player = runtime.findObjectOfType<playercontroller>();
    if (!player) return;
    IncomingDamage::report(runtime, at(side, 0.0f, 1.0f));
    player->Damage(60.0f);
    picture(name, 6);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bv_effects_gallery OUT WxH\n");
    return 2;
  }
  int width = 0, height = 0;
  if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 16 || height < 16) {
    std::fprintf(stderr, "bv_effects_gallery: the size is WxH, as 1280x720\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bv_effects_gallery";
  std::filesystem::remove_all(dir);
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dir;
  options.quiet = true;
  auto runtime = app::makeGameRuntime(options);
  if (!runtime) return 1;
  app::selectLevel(*runtime, 1, 1);
  if (!runtime->loadSceneNow(2)) return 1;
  runtime->advance(2.0);
  frontend::FrontendOptions look;
  look.width = width;
  look.height = height;
  look.audio = false;
  std::string error;
  auto window = frontend::Frontend::open(*runtime, look, error);
  render::Camera* camera = render::Camera::main(*runtime);
  if (!window || !camera) {
    std::fprintf(stderr, "bv_effects_gallery: %s\n", window ? "the level shows no camera" : error.c_str());
    return 1;
  }
  const Transform& view = camera->transform();
  Vector3 forward = Vector3::projectOnPlane(view.forward(), Vector3::up());
  forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward();
  Gallery g{*runtime, *window, argv[1], view.position(), forward, Vector3::cross(Vector3::up(), forward)};

  g.holdCreatures(g.creatureAhead);
  runtime->advanceFrames(1);  // the creature's collider follows it
  g.shotLanding(ShotResult::Body, "19e_fx_body_hit.png");
  g.shotLanding(ShotResult::Head, "19f_fx_head_shot.png");
  g.shotLanding(ShotResult::Kill, "19g_fx_kill.png");
  g.damageFrom(-8.0f, "19h_fx_damage_left.png");
  g.damageFrom(8.0f, "19i_fx_damage_right.png");

  // A gunman 14 m ahead and to the left whose shot passes just right of the player's head.
  EnemyFireFeedback::shot(*runtime, g.at(-3.0f, -0.3f, 14.0f), g.at(0.9f, 0.0f, -2.0f), nullptr);
  g.picture("19j_fx_enemy_fire.png", 1);

  // A car sliding across the road ahead: four wheels' fresh marks and their smoke (the
  // creature out of the way).
  for (EnemyAIAgent* creature : g.held) creature->gameObject().setActive(false);
  auto& marks = kits::SkidmarksManager::ensure(*runtime);
  const float feet = -1.74f;
  for (int i = 0; i < 120; ++i) {
    float along = static_cast<float>(i / 4) * 0.25f;
    float wheel = static_cast<float>(i % 4);
    marks.addMark(g.at(-3.0f + along + (wheel < 2 ? 0.0f : 0.4f), feet, 7.0f + (wheel == 0 || wheel == 2 ? 0.0f : 1.5f) + along * 0.3f),
                  Vector3::up());
  }
  g.picture("19k_fx_skid.png", 12);

  std::printf("bv_effects_gallery: %d pictures in %s\n", 7 - g.failures, argv[1]);
  runtime->quit();
  window.reset();
  runtime.reset();
  std::filesystem::remove_all(dir);
  return g.failures ? 1 : 0;
}
