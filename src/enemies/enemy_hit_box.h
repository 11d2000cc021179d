#pragma once
// A trigger on a creature's head or jaws. A player who touches it is hurt (10) and hears
// `clip`; a player still inside at a later physics step is caught: the player is switched off,
// the death camera placed, and the level fails after a short black-screen sequence (real
// time). A collider carrying this component also counts as a head for hit resolution.
//
// The catch happens once. Every step of the fail sequence is skipped when its object is
// missing, so the failure always lands; the sequence runs on the level controller, so it goes
// on even when the creature is removed meanwhile.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bv {

class playercontroller;

class EnemyHitBox : public Behaviour {
  BV_COMPONENT(EnemyHitBox, Behaviour)
 public:
  static constexpr float kTouchDamage = 10.0f;

  // ---- designer settings
  Ref<GameObject> femaleEnd;
  Ref<GameObject> Cam;
  Ref<audio::AudioSource> clip;
  Ref<GameObject> blackScreen;

  // ---- run-time state
  Ref<playercontroller> playercontrol;

  Routine GameFail();

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

  static void reflect(TypeBuilder<EnemyHitBox>& t);

 private:
  void catchPlayer();
  bool caught_ = false;
};

}  // namespace bv
