#pragma once
// The stationary gunman: while the player's body is within `RemainingDistance` it turns to
// the body, plays its attack, shoots one ray from its gun at the body's chest (missing by up to
// `spread` degrees; at most one shot per 4 s) and flashes its muzzle. It takes between 0 and
// `reactionTime` seconds to fire once it has turned.
// It carries a floating health bar, takes "Damage", dies with a sound and an animation,
// reports the kill to the mission script and removes itself 2 s later.

#include "level/links/shot_target.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

namespace bv {

class EnemyAi : public Behaviour, public ShotTarget {
  BV_COMPONENT(EnemyAi, Behaviour)
 public:
  [[nodiscard]] bool isAlive() const override { return !isDie; }
  static constexpr float kShotDamage = 20.0f;
  static constexpr float kLockOutSeconds = 4.0f;
  static constexpr float kGunHeight = 1.4f;

  // ---- designer settings
  float RemainingDistance = 70.0f;
  float hitPoints = 100.0f;
  float rayLength = 200.0f;
  AssetRef<audio::AudioClip> die;
  float shotDamage = kShotDamage;
  float spread = 4.0f;          // degrees off the line to the chest, at most
  float reactionTime = 2.0f;    // the longest wait between turning and firing

  // ---- run-time state
  float distance = 0.0f;
  Ref<Transform> myTransform;
  Ref<Transform> target;  // the player's walking body
  Ref<render::MeshRenderer> muzzleFlash;
  float starting_HP = 0.0f;
  bool isDie = false;
  RaycastHit hit;
  Ref<ui::Image> healthFillHUD;
  Ref<GameObject> HealthCanves;
  Ref<animation::Animator> animator;
  bool ishit = false;

  void Damage(float damage);
  void HitPlayer(float damage);
  Routine CheckTarget();
  Routine DelayPlayerDamage();
  Routine LevelCheck();

  void start() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<EnemyAi>& t);

 private:
  void showMuzzleFlash(bool on);
  [[nodiscard]] Vector3 muzzlePosition() const;
  void setAnimatorBool(const char* name, bool value);
};

}  // namespace bv
