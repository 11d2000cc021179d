/*
 * One component plays two roles, chosen by isChild. A gate responds to a chased vehicle by closing
 * and showing its first child; a marker responds to the player by giving feedback, reopening a
 * suitable parent gate and switching itself off.
 */
#include "level/check_enemy_car_cross_trigger_for_check_points.h"

#include "level/check_distance.h"
#include "level/check_enemy_car_cross_trigger.h"
#include "level/emojis_and_voices.h"
#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"

namespace bv {

namespace {
constexpr int kBoatMode = 3;
}  // namespace

void CheckEnemyCarCrossTriggerForCheckPoints::start() {
  if (!isChild) return;
  // Only markers register their transform with the level; gates leave start() early.
  if (LevelManager* level = LevelManager::Instance(runtime())) level->setCheckPoint(&transform());
  if (GameManager::Instance(runtime()).currentMode == kBoatMode) {
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setSize({1, 2, 1});
  }
}

void CheckEnemyCarCrossTriggerForCheckPoints::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!isChild) {
    if (!entering.getComponentInParent<CheckDistance>(true)) return;
    // Closed first, so the vehicle's other colliders cannot fire it again.
    level::setBoxCollider(gameObject(), false);
    level::childOn(gameObject(), 0);
    return;
  }
  if (!level::isPlayerOrOwnVehicle(entering)) return;
  if (EmojisAndVoices* emojis = EmojisAndVoices::instance(runtime())) emojis->GoodEmoji();
  if (GameObject* parent = gameObject().parentObject()) {
    // Only a parent with CheckEnemyCarCrossTrigger is reopened; a parent gate of this class stays
    // closed.
    if (parent->getComponent<CheckEnemyCarCrossTrigger>()) level::setBoxCollider(*parent, true);
  }
  if (LevelManager* level = LevelManager::Instance(runtime())) level::playSource(level->TrigerAudio.get());
  LevelsScript* script = LevelsScript::Instance(runtime());
  // The mission points are switched off only for markers under this exact root name, so renaming
  // that object changes the behaviour.
  if (script && !script->isMissionPointsOff && transform().root().gameObject().name() == "AI_Car_Points") {
    script->OffMissionPoints();
  }
  gameObject().setActive(false);
}

void CheckEnemyCarCrossTriggerForCheckPoints::reflect(
    TypeBuilder<CheckEnemyCarCrossTriggerForCheckPoints>& t) {
  t.field("isChild", &CheckEnemyCarCrossTriggerForCheckPoints::isChild);
}

}  // namespace bv
