#pragma once
// The bullet-camera rig as the level controller sees it: replays the last shot from the player
// to the creature and declares the level won when the flight ends.

#include "platform/math/vector3.h"

namespace bv {
class GameObject;
namespace animation {
class Animator;
}

class LastBulletShot {
 public:
  // startPostion: the player's root; endPostion: the hit point; anim: the creature's animator.
  virtual void ShootBullet(GameObject* startPostion, Vector3 endPostion,
                           animation::Animator* anim, bool ignoreLastCall) = 0;

 protected:
  ~LastBulletShot() = default;
};

}  // namespace bv
