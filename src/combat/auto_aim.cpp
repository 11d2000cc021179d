/*
 * Turns the view towards the nearest enemy of a list. add and remove only edit that list;
 * Checkmindistance must follow them to choose the target again. update then tracks the chosen
 * target and holds the free look off until the target is lost.
 */
#include "combat/auto_aim.h"

#include <algorithm>

#include "combat/set_auto_aim.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void AutoAim::start() { Checkmindistance(); }

void AutoAim::freeLook(bool on) {
  // Compares first because update asks on every frame, and setEnabled should run only on a change.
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

void AutoAim::Checkmindistance() {
  if (EnemiesList.empty()) {
    freeLook(true);
    ObjectEnemy.reset();
    return;
  }
  SetAutoAim* nearest = EnemiesList.front();
  for (SetAutoAim* enemy : EnemiesList) {
    if (enemy->Distance < nearest->Distance) nearest = enemy;
  }
  ObjectEnemy = Ref<GameObject>(&nearest->gameObject());
}

void AutoAim::update() {
  if (!ObjectEnemy) return;
  freeLook(false);
  transform().lookAt(ObjectEnemy->transform().position() + Vector3::up() * kAimHeight);
}

void AutoAim::OnEnemyDead(SetAutoAim* enemy) {
  // The death of any other enemy changes nothing. The dead one stays in EnemiesList until remove
  // is called, and a new target waits for the next Checkmindistance.
  if (!enemy || ObjectEnemy.get() != &enemy->gameObject()) return;
  ObjectEnemy.reset();
  freeLook(true);
}

void AutoAim::onDestroy() {
  for (SetAutoAim* enemy : EnemiesList) enemy->forgetAssist();
  EnemiesList.clear();
}

void AutoAim::reflect(TypeBuilder<AutoAim>& t) { t.field("c_r", &AutoAim::c_r); }

}  // namespace bv
