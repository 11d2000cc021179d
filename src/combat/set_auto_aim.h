#pragma once
// Marks an enemy for the aim assist: each frame measures the distance to the player's body and
// joins the assist's list when it comes within `AimDistance` (45 in play mode 3), leaving it when
// it goes beyond, or when it is switched off or removed.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class AutoAim;

class SetAutoAim : public Behaviour {
  BV_COMPONENT(SetAutoAim, Behaviour)
 public:
  float AimDistance = 20.0f;

  float Distance = 0.0f;
  bool isadd = false;

  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

  // The assist was removed: forget it without touching it.
  void forgetAssist() { autoAim_.reset(); isadd = false; }

  static void reflect(TypeBuilder<SetAutoAim>& t);

 private:
  bool findAssist();
  void leaveList();

  Ref<Transform> target_;
  Ref<AutoAim> autoAim_;
};

}  // namespace bv
