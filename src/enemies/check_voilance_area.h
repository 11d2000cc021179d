#pragma once
// A civilian on a spline path who runs while a hit volume (a collider tagged "HitBox") is
// within its trigger: the mover's speed goes to 4 and the animator float "vertical" to 4, and
// back to 2 and 0 when the volume leaves.

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class CheckVoilanceArea : public Behaviour {
  BV_COMPONENT(CheckVoilanceArea, Behaviour)
 public:
  static constexpr float kRunSpeed = 4.0f;
  static constexpr float kWalkSpeed = 2.0f;

  // ---- run-time state
  Ref<animation::Animator> my_Animator;
  bool isEnterInDanger = false;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(TypeBuilder<CheckVoilanceArea>& t);

 private:
  void setPace(float speed, float vertical);
};

}  // namespace bv
