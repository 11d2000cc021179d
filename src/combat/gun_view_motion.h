#pragma once
// GunViewMotion: how the gun in the player's hands moves on top of the pose its shooter gives
// it. A kick back and up with each shot, a tilt and dip through a reload, a drop out of view
// and back up when guns are switched, a slow breathing sway at rest and a bob with the
// player's steps. It moves its own object, the weapon's view (the gun, the arms, the magazine
// and the muzzle together, below the shooter's object), and only reads the shooter's clips
// and the player's speed: the gun logic and the camera's kick stay as they are.

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace bv {

class genericShooter;

namespace animation {
class Animation;
class AnimationClip;
}  // namespace animation

// An offset from the view's rest pose: metres in the weapon's space and degrees (x pitches
// the muzzle down, z rolls).
struct GunViewOffset {
  Vector3 position;
  Vector3 degrees;
};

// The motions over their clip, t from 0 (start) to 1 (end); each is zero at both ends except
// the switch, which starts (raise) or ends (lower) out of view.
[[nodiscard]] GunViewOffset recoilOffset(float t);
[[nodiscard]] GunViewOffset reloadOffset(float t);
[[nodiscard]] GunViewOffset loweredOffset(float lowered);  // 0 in hand .. 1 out of view

class GunViewMotion : public Behaviour {
  BV_COMPONENT(GunViewMotion, Behaviour)
 public:
  Ref<genericShooter> shooter;  // default: the shooter above
  float bobPerMetre = 0.7f;     // step cycles per metre walked
  float bobHeight = 0.012f;
  float swayHeight = 0.0025f;

  void awake() override;
  void onEnable() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<GunViewMotion>& t);

 private:
  // How far through the clip the gun's player is, 0..1, or negative when it is not playing it.
  float progress(const AssetRef<animation::AnimationClip>& clip) const;
  GunViewOffset stepAndSway(float dt);
  // 0 at the rest pose .. 1 at the aim pose of the shooter's gun.
  float aimed() const;

  genericShooter* shooter_ = nullptr;
  animation::Animation* clips_ = nullptr;
  Vector3 restPosition_;
  Quaternion restRotation_;
  Vector3 lastBody_;
  bool hasLastBody_ = false;
  float walkSpeed_ = 0.0f;
  float stepPhase_ = 0.0f;
  float idleTime_ = 0.0f;
  float lowered_ = 1.0f;  // a gun shown comes up from below
  bool putAway_ = false;
};

}  // namespace bv
