/*
 * Registers the four animation types; has to run before loading the first file that names one of
 * them.
 */
#include "platform/animation/register_animation_types.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/reflect.h"

namespace bv::animation {

void registerAnimationTypes() {
  registerType<AnimatorController>();
  registerType<AnimationClip>();
  registerType<Animator>();
  registerType<Animation>();
}

}  // namespace bv::animation
