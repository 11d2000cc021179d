#pragma once
// The blast of a grenade or any other explosion, once, when it starts: pushes every rigid body
// within `radius`, and sends "Damage" and "HasPlayerFiredGrenade" up from every collider inside
// it (an object with several colliders is damaged once per collider). It plays one of its
// explosion sounds and removes itself after `waitTime`.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/kits/fps_blast.h"
#include "platform/math/vector3.h"

namespace bv {

class explosionForce : public Behaviour, public kits::Blast {
  BV_COMPONENT(explosionForce, Behaviour)
 public:
  float radius = 5.0f;
  float power = 200.0f;
  float waitTime = 5.0f;
  float damage = 150.0f;
  std::vector<AssetRef<audio::AudioClip>> explodeSounds;
  Vector3 myrotation;
  bool isPlayerFired = false;

  void setBlast(float blastPower, float blastRadius, float blastDamage, bool playerFired) override;

  void start() override;

  static void reflect(TypeBuilder<explosionForce>& t);

 private:
  void playSound();
};

}  // namespace bv
