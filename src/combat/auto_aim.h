#pragma once
// The aim assist, on the view object it turns: while any enemy is within its engagement distance
// the view looks at the nearest one (the one that came into range first among equals) and the
// free look (`c_r`, the camera pitch) is off; with none in range the free look is back on. The
// choice is made again only when an enemy enters or leaves the range, or is removed, and when
// the one aimed at goes out of sight. Only an enemy with a clear line from the view is aimed
// at: the assist never holds the view on a wall with an enemy behind it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kits/fps_camera_pitch.h"

namespace bv {

class SetAutoAim;

class AutoAim : public Behaviour {
  BV_COMPONENT(AutoAim, Behaviour)
 public:
  static constexpr float kAimHeight = 0.7f;

  Ref<kits::FpsCameraPitch> c_r;

  std::vector<SetAutoAim*> EnemiesList;
  Ref<GameObject> ObjectEnemy;

  void Checkmindistance();
  void OnEnemyDead(SetAutoAim* enemy);
  void add(SetAutoAim& enemy);
  void remove(SetAutoAim& enemy);
  // Whether the view has a clear line to the enemy's aim point (its own colliders and the
  // player's do not count).
  [[nodiscard]] bool inSight(const SetAutoAim& enemy) const;

  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<AutoAim>& t);

 private:
  void freeLook(bool on);
  void holdView();
  SetAutoAim* aimed() const;
};

}  // namespace bv
