#pragma once
// The player on foot: walking, running, crouching with a headroom check, jumping, gravity,
// footstep and landing sounds and the eye height, on the body's character controller; and the
// player's health: damage with hurt sounds and effect, the HUD health bar, regeneration and the
// level's failure on death.

#include <vector>

#include "level/links/on_foot_player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/render/particle_system.h"

namespace bv {

class playerrotate;
class weaponselector;

// The health display hook of the run: raised with hitpoints / 100 after every health change.
struct PlayerHealthEvents {
  Event OnHit;
};

class playercontroller : public Behaviour, public OnFootPlayer {
  BV_COMPONENT(playercontroller, Behaviour)
 public:
  // ---- movement settings
  bool respondstoInput = true;
  Ref<Transform> mycamera;
  float jumpHeight = 2.0f;
  float jumpinterval = 1.5f;
  float nextjump = 1.2f;
  float gravity = 20.0f;
  float normalspeed = 4.0f;
  float runspeed = 8.0f;
  float crouchspeed = 1.0f;
  float normalHeight = 2.0f;
  float crouchHeight = 1.0f;
  float camerahighposition = 1.75f;
  float cameralowposition = 0.9f;
  bool crouching = false;
  bool climbladder = false;
  Vector3 ladderposition;
  Vector3 ladderforward;
  Vector3 climbdirection;
  float climbspeed = 2.0f;
  bool canclimb = true;
  bool canrun = true;
  bool running = false;
  std::uint32_t mask = kDefaultRaycastLayers;
  Ref<audio::AudioSource> myAudioSource;
  Ref<audio::AudioSource> myAudioSource2;
  AssetRef<audio::AudioClip> walkloop;
  AssetRef<audio::AudioClip> runloop;
  AssetRef<audio::AudioClip> crouchloop;
  AssetRef<audio::AudioClip> climbloop;
  AssetRef<audio::AudioClip> jumpclip;
  AssetRef<audio::AudioClip> landclip;

  // ---- health settings
  float hitpoints = 900.0f;
  float maxhitpoints = 900.0f;  // fixed, not a scene setting
  bool testing = false;
  float regen = 100.0f;
  AssetRef<audio::AudioClip> deathSound;
  std::vector<AssetRef<audio::AudioClip>> hurtsounds;
  Ref<Transform> recoilCamera;
  Ref<render::ParticleSystem> DamageParticals;

  // ---- run-time state others read
  Vector3 moveDirection;
  float speed = 0.0f;
  float airTime = 0.0f;
  float cameranextposition = 0.0f;

  static Event& OnHit(Runtime& runtime);

  void crouchcheck();
  void Damage(float damage);
  void AddHealth(int amount);
  [[nodiscard]] bool dead() const { return hitpoints <= 0.0f; }

  void setCameraHighPosition(float height) override { camerahighposition = height; }

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(TypeBuilder<playercontroller>& t);

 private:
  void ladderStep(float v);
  void groundedStep();
  void footsteps(bool moving);
  void airborneStep(float dt);
  void runningStep();
  void die();
  void eyeHeight(float dt);
  void groundSounds(bool grounded);
  void playHurtSound();

  Ref<CharacterController> controller_;
  playerrotate* rotatescript_ = nullptr;
  weaponselector* inventory_ = nullptr;
  Vector3 forward_;
  Vector3 right_;
  Vector3 targetDirection_;
  Vector3 targetVelocity_;
  Vector3 localvelocity_;
  Vector3 addVector_;
  bool canrun2_ = true;
  bool prevGrounded_ = false;
  float nextcheck_ = 0.0f;
  bool deathReported_ = false;
};

}  // namespace bv
