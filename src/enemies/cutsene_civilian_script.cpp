/*
 * Filters each collision down to those with an AI-driven car and then fires one animator trigger.
 */
#include "enemies/cutsene_civilian_script.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace bv {

namespace {

// Walks from the given object up to the root, so a hit on a child collider below the driver
// component still counts.
bool drivenByAI(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    if (o->getComponent("CarAIDriver")) return true;
  }
  return false;
}

}  // namespace

void CutseneCivilianScript::onCollisionEnter(const Collision& collision) {
  const Collider* other = collision.collider.get();
  if (!other) return;
  log(other->gameObject().name());
  if (!drivenByAI(other->gameObject())) return;
  if (auto* animator = getComponent<animation::Animator>()) animator->setTrigger("dead");
}

void CutseneCivilianScript::reflect(TypeBuilder<CutseneCivilianScript>&) {}

}  // namespace bv
