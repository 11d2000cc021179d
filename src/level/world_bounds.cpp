/*
 * Checks the player's body every frame against a minimum height and then against water, and on the
 * first hit reports the loss and has the level manager check the level.
 */
#include "level/world_bounds.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace bv {

void WorldBounds::update() {
  if (failed_) return;
  LevelManager* level = LevelManager::Instance(runtime());
  const Transform* body = level ? level->playerBody() : nullptr;
  if (!body || !body->gameObject().activeInHierarchy() || level->isComplete) return;
  const Vector3 feet = body->position();
  bool out = feet.y < fallBelow;
  if (!out) {
    const Vector3 waist = feet + Vector3::up() * waterDepth;
    // With feet at height 1 and waterDepth 0.8 the probe is centred at 1.8; Collide makes trigger
    // colliders count too.
    out = !Physics::of(*this)
               .overlapSphere(waist, 0.1f, 1u << kWaterLayer, QueryTriggerInteraction::Collide)
               .empty();
  }
  if (!out) return;
  // Set once and not reset here, so the loss is reported a single time.
  failed_ = true;
  GameManager::Instance(runtime()).lose(GameManager::kFell);
  level->OnLevelCheck();
}

void WorldBounds::reflect(TypeBuilder<WorldBounds>& t) {
  t.field("fallBelow", &WorldBounds::fallBelow).field("waterDepth", &WorldBounds::waterDepth);
}

}  // namespace bv
