#pragma once
// AnimationSystem: steps every active animator and clip player once per frame, in the
// animate step (after update, routines and tweens; before lateUpdate). Components join
// when enabled and leave when disabled. Main thread only.

#include "platform/core/component_list.h"
#include "platform/core/subsystem.h"

namespace bv::animation {

class Animator;
class Animation;

class AnimationSystem : public Subsystem {
 public:
  // After tweens (100), before effects (300).
  int order() const override { return 200; }
  void animate(float deltaTime) override;

  void add(Animator& animator);
  void remove(Animator& animator);
  void add(Animation& animation);
  void remove(Animation& animation);

 private:
  ComponentList<Animator> animators_;
  ComponentList<Animation> animations_;
};

}  // namespace bv::animation
