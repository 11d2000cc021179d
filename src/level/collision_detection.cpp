/*
 * Filters trigger entries by tag and layer and asks the scene's emoji component for a bad reaction
 * to whatever is left.
 */
#include "level/collision_detection.h"

#include "level/emojis_and_voices.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

namespace bv {

void CollisionDetection::onTriggerEnter(Collider& other) {
  const GameObject& hit = other.gameObject();
  if (hit.compareTag("Road")) return;
  // The default mask of -1 converts to 32 set bits, so no layer is filtered out until the field is
  // narrowed.
  if (!physics::layerInMask(static_cast<std::uint32_t>(collisionLayer), hit.layer())) return;
  if (EmojisAndVoices* emojis = EmojisAndVoices::instance(runtime())) emojis->BadEmoji();
}

void CollisionDetection::reflect(TypeBuilder<CollisionDetection>& t) {
  t.field("collisionLayer", &CollisionDetection::collisionLayer);
}

}  // namespace bv
