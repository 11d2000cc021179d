/*
 * Exposes a clip's data to asset files and checks it after loading, answering a failed check with
 * a message.
 */
#include "platform/animation/animation_clip.h"

#include "platform/core/reflect.h"

namespace bv::animation {

void AnimationClip::reflect(TypeBuilder<AnimationClip>& t) {
  t.field("length", &AnimationClip::length)
      .field("wrapMode", &AnimationClip::wrapMode)
      .field("events", &AnimationClip::events);
}

std::string AnimationClip::afterLoad(const std::filesystem::path&) {
  // Lookup goes by name, so a nameless clip could not be addressed. A length of 0 is accepted.
  if (name.empty()) return "a clip needs a name";
  if (length < 0.0f) return "length cannot be negative";
  return validateEvents(events, length);
}

}  // namespace bv::animation
