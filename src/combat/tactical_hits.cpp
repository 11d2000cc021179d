#include "combat/tactical_hits.h"

#include "platform/core/game_object.h"

#if __has_include("platform/kits/tactical_hit_box.h")
#include "platform/kits/tactical_hit_box.h"
#define BV_HAS_TACTICAL_KIT 1
#endif

namespace bv {

#ifdef BV_HAS_TACTICAL_KIT

bool hitBoxIgnoresPlayerShots(const GameObject& object) {
  auto* box = object.getComponent<kits::HitBox>();
  return box && box->ignoresPlayerShots();
}

bool hitBoxAgentAlive(const GameObject& object) {
  auto* box = object.getComponentInParent<kits::HitBox>();
  kits::Health* agent = box ? box->agent() : nullptr;
  return agent && agent->health > 0.0f;
}

bool hitBoxMarksEnemy(const GameObject& object) {
  auto* box = object.getComponent<kits::HitBox>();
  kits::Health* agent = box ? box->agent() : nullptr;
  return agent && agent->gameObject().getComponent("EnemyHealthFiller") != nullptr;
}

#else

bool hitBoxIgnoresPlayerShots(const GameObject&) { return false; }
bool hitBoxAgentAlive(const GameObject&) { return false; }
bool hitBoxMarksEnemy(const GameObject&) { return false; }

#endif

}  // namespace bv
