#pragma once
// The shooter on every gun of the player: turns the fire, aim, reload, grenade and melee buttons
// into shots, reloads, throws and swings while its gun is shown; keeps the magazine and the
// reserve; moves the gun model between its rest, aim, run and put-away poses and zooms the view
// and gun cameras when aiming; plays the gun's sounds and clips. The rate of fire is the length
// of the fire clip: no shot while any clip of the gun plays. The shot itself is the ray firer's.

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"

namespace bv {

class playercontroller;
class raycastfire;
class weaponselector;

class genericShooter : public Behaviour {
  BV_COMPONENT(genericShooter, Behaviour)
 public:
  Vector3 normalposition;
  Vector3 aimposition;
  Vector3 retractPos;
  Vector3 runposition;
  float runXrotation = 20.0f;
  float runYrotation = 0.0f;
  float speed = 1.0f;
  float aimFOV = 45.0f;
  float normalFOV = 65.0f;
  float weaponaimFOV = 20.0f;
  float weaponnormalFOV = 32.0f;
  Ref<render::Camera> weaponcamera;
  Ref<audio::AudioSource> myAudioSource;
  Ref<audio::AudioSource> fireAudioSource;
  AssetRef<audio::AudioClip> emptySound;
  AssetRef<audio::AudioClip> fireSound;
  AssetRef<audio::AudioClip> readySound;
  AssetRef<audio::AudioClip> reloadSound;
  int projectilecount = 1;
  float spreadNormal = 0.08f;
  float spreadAim = 0.02f;
  float force = 500.0f;
  float damage = 50.0f;
  float range = 100.0f;
  AssetRef<animation::AnimationClip> fireAnim;
  AssetRef<animation::AnimationClip> reloadAnim;
  AssetRef<animation::AnimationClip> readyAnim;
  AssetRef<animation::AnimationClip> hideAnim;
  float fireAnimSpeed = 1.1f;
  Ref<GameObject> shell;  // template
  Ref<Transform> shellPos;
  float shellejectdelay = 0.0f;
  float shellLifetime = 3.0f;  // a spent case is removed this long after it appears
  // Degrees the view kicks up per shot; the look settles back from it, so aim is not lost.
  float recoilKick = 0.6f;
  int ammo = 200;
  int currentammo = 20;
  int clipSize = 20;
  Ref<Transform> muzzle;
  Ref<Transform> muzzlesmoke;
  Ref<Transform> clipShell;
  Ref<Transform> recoilCamera;
  Ref<Transform> grenadethrower;
  Ref<Transform> meleeweapon;
  Ref<Transform> rayfirer;
  Ref<Transform> player;

  // ---- run-time state
  float inaccuracy = 0.02f;
  float nextField = 0.0f;
  float weaponnextfield = 0.0f;
  Vector3 wantedrotation;
  bool canaim = true;
  bool canfire = true;
  bool canreload = true;
  bool retract = false;
  bool isreloading = false;

  void doRetract();
  void doNormal();
  void pickAmmo(int inventoryAmmo);
  void Aim();
  void DisableAim();
  void fire();
  void reload();

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;

  static void reflect(TypeBuilder<genericShooter>& t);

 private:
  void ready();
  void handOverBallistics();
  [[nodiscard]] bool anyClipPlaying() const;
  void play(const AssetRef<animation::AnimationClip>& clip);
  void playSound(audio::AudioSource* source, const AssetRef<audio::AudioClip>& clip);
  void pose(float d, bool aimHeld);
  void aimAt(bool aiming);
  void releaseReloadLocks();
  Routine reloadSequence(float length);
  Routine magazineSequence(float length);
  Routine muzzleFlash();
  Routine ejectShell();
  Routine throwSequence();
  Routine meleeSequence();

  raycastfire* weaponfirer_ = nullptr;
  playercontroller* playercontrol_ = nullptr;
  weaponselector* inventory_ = nullptr;
  animation::Animation* myanimation_ = nullptr;
  bool firstReady_ = true;
};

}  // namespace bv
