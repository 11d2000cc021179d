/*
 * Each physics step matches this object's colliders to whether the player's standing body is
 * active, then moves the object to that body.
 */
#include "vehicles/player_reach.h"

#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/level_links.h"

namespace bv {

void PlayerReach::fixedUpdate() {
  LevelManager* lm = LevelManager::Instance(runtime());
  Transform* body = lm ? vehicles::standingBody(*lm) : nullptr;
  const bool onFoot = body && body->gameObject().activeInHierarchy();
  for (Collider* collider : gameObject().getComponents<Collider>()) {
    if (collider->enabled() != onFoot) collider->setEnabled(onFoot);
  }
  // Off foot, the object stays at the last position it followed, with its colliders already
  // switched off above.
  if (!onFoot) return;
  if (auto* rigidbody = getComponent<Rigidbody>()) {
    rigidbody->movePosition(body->position());
  } else {
    transform().setPosition(body->position());
  }
}

void PlayerReach::reflect(TypeBuilder<PlayerReach>&) {}

}  // namespace bv
