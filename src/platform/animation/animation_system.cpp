/*
 * Keeps the lists of enabled animators and clip players and steps their members on each animate
 * call.
 */
#include "platform/animation/animation_system.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"

namespace bv::animation {

void AnimationSystem::add(Animator& animator) {
  animators_.add(&animator);
}
void AnimationSystem::remove(Animator& animator) {
  animators_.remove(&animator);
}
void AnimationSystem::add(Animation& animation) {
  animations_.add(&animation);
}
void AnimationSystem::remove(Animation& animation) {
  animations_.remove(&animation);
}

// Animators step before clip players. The delta is unused, since Animator::step reads its own
// clock.
void AnimationSystem::animate(float) {
  animators_.forEach([](Animator& animator) { animator.step(); });
  animations_.forEach([](Animation& animation) { animation.step(); });
}

}  // namespace bv::animation
