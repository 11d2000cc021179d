/*
 * Answers yes-or-no and delay questions about an AI agent from a game object, so callers need not
 * handle the kit's types. Each lookup that finds no component or no agent ends in false or 0.
 */
#include "combat/tactical_hits.h"

#include "platform/core/game_object.h"
#include "platform/kits/tactical_hit_box.h"

namespace bv {

bool hitBoxIgnoresPlayerShots(const GameObject& object) {
  auto* box = object.getComponent<kits::HitBox>();
  return box && box->ignoresPlayerShots();
}

bool hitBoxAgentAlive(const GameObject& object) {
  // Unlike the other queries here, this one also looks at parents, so a child of the hit box's
  // object works.
  auto* box = object.getComponentInParent<kits::HitBox>();
  kits::Health* agent = box ? box->agent() : nullptr;
  return agent && agent->health > 0.0f;
}

bool agentInvincible(const GameObject& object) {
  auto* agent = object.getComponent<kits::Health>();
  return agent && agent->invincible();
}

float agentBodyRemovalDelay(const GameObject& object) {
  auto* agent = object.getComponent<kits::Health>();
  return agent ? agent->bodyRemovalDelay : 0.0f;
}

bool hitBoxMarksEnemy(const GameObject& object) {
  auto* box = object.getComponent<kits::HitBox>();
  kits::Health* agent = box ? box->agent() : nullptr;
  return agent && agent->gameObject().getComponent("EnemyHealthFiller") != nullptr;
}


}  // namespace bv
