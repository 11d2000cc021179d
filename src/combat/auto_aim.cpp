/*
 * Keeps the view turned to one listed enemy while it is in sight. Checkmindistance chooses the
 * target and stores it in ObjectEnemy; update chooses again only when that target is hidden or no
 * longer listed, so a nearer enemy does not take over a visible one. While a target is held, c_r
 * is switched off, and it is switched on again when the target is lost.
 */
#include "combat/auto_aim.h"

#include <algorithm>

#include "combat/set_auto_aim.h"
#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace bv {

namespace {

// An object counts as below itself; a null object is below nothing.
bool autoAimIsBelow(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parentObject()) {
    if (o == root) return true;
  }
  return false;
}

}  // namespace

void AutoAim::start() { Checkmindistance(); }

void AutoAim::freeLook(bool on) {
  if (c_r && c_r->enabled() != on) c_r->setEnabled(on);
}

void AutoAim::add(SetAutoAim& enemy) {
  if (std::find(EnemiesList.begin(), EnemiesList.end(), &enemy) == EnemiesList.end()) {
    EnemiesList.push_back(&enemy);
  }
}

void AutoAim::remove(SetAutoAim& enemy) {
  EnemiesList.erase(std::remove(EnemiesList.begin(), EnemiesList.end(), &enemy), EnemiesList.end());
}

bool AutoAim::inSight(const SetAutoAim& enemy) const {
  const Vector3 from = transform().position();
  const Vector3 to = enemy.transform().position() + Vector3::up() * kAimHeight;
  const Vector3 line = to - from;
  const float distance = line.magnitude();
  // Also keeps the division by distance below away from zero.
  if (distance < 0.01f) return true;
  const LevelManager* level = LevelManager::Instance(runtime());
  const Transform* body = level ? level->playerBody() : nullptr;
  const GameObject* player = body ? &body->gameObject() : nullptr;
  const GameObject* target = &enemy.gameObject();
  // Hits come nearest first: the first one that is neither the player nor the enemy blocks.
  for (const RaycastHit& hit : Physics::of(*this).raycastAll(from, line / distance, distance,
                                                            kDefaultRaycastLayers,
                                                            QueryTriggerInteraction::Ignore)) {
    const GameObject* hitObject = hit.gameObject();
    if (!hitObject || (player && autoAimIsBelow(hitObject, player))) continue;
    // Tested both ways, because the collider may sit on a child of the enemy or on one of its
    // parents.
    if (autoAimIsBelow(hitObject, target) || autoAimIsBelow(target, hitObject)) return true;
    return false;
  }
  return true;
}

// The nearest listed enemy in sight; the first listed among equals.
void AutoAim::Checkmindistance() {
  SetAutoAim* nearest = nullptr;
  for (SetAutoAim* enemy : EnemiesList) {
    // Distance is compared first, which spares a raycast for enemies that could not win. With A at
    // 8 in sight, B at 5 hidden and C at 6 in sight, A is taken, B fails the sight test and C
    // replaces A.
    if (nearest && enemy->Distance >= nearest->Distance) continue;
    if (inSight(*enemy)) nearest = enemy;
  }
  if (!nearest) {
    freeLook(true);
    ObjectEnemy.reset();
    return;
  }
  ObjectEnemy = Ref<GameObject>(&nearest->gameObject());
}

SetAutoAim* AutoAim::aimed() const {
  for (SetAutoAim* enemy : EnemiesList) {
    if (ObjectEnemy.get() == &enemy->gameObject()) return enemy;
  }
  return nullptr;
}

void AutoAim::update() {
  SetAutoAim* enemy = aimed();
  // The enemy aimed at went behind something, or enemies are listed and none was in sight:
  // choose again.
  if ((enemy && !inSight(*enemy)) || (!enemy && !EnemiesList.empty())) Checkmindistance();
  holdView();
}

// Again after every update: the body's turn this frame moves the view with it.
void AutoAim::lateUpdate() { holdView(); }

void AutoAim::holdView() {
  if (!ObjectEnemy) return;
  freeLook(false);
  transform().lookAt(ObjectEnemy->transform().position() + Vector3::up() * kAimHeight);
}

void AutoAim::OnEnemyDead(SetAutoAim* enemy) {
  // The death of an enemy that is not the target changes nothing. The list is left as it is; a new
  // target is chosen in update.
  if (!enemy || ObjectEnemy.get() != &enemy->gameObject()) return;
  ObjectEnemy.reset();
  freeLook(true);
}

void AutoAim::onDestroy() {
  // The list is walked directly, so forgetAssist must not call add or remove on this object.
  for (SetAutoAim* enemy : EnemiesList) enemy->forgetAssist();
  EnemiesList.clear();
}

void AutoAim::reflect(TypeBuilder<AutoAim>& t) { t.field("c_r", &AutoAim::c_r); }

}  // namespace bv
