/*
 * Turns collider entries into mission progress. A fleeing vehicle crossing a gate disables the
 * gate's box and shows its markers; the player crossing a marker gives feedback, may re-arm the
 * parent gate and hides the marker. The finish line and the end of the escape path both finish
 * through the controller's OnLevelCheck, after first setting the state that describes the outcome.
 */
#include "level/mission_triggers.h"

#include "level/check_distance.h"
#include "level/emojis_and_voices.h"
#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "level/links/ai_car_driver.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"

namespace bv {

namespace {
constexpr int kBoatMode = 3;

void enableBox(GameObject& object, bool enabled) {
  if (auto* box = object.getComponent<BoxCollider>()) box->setEnabled(enabled);
}
void childOn(GameObject& object, int child) {
  if (Transform* t = object.transform().getChild(child)) t->gameObject().setActive(true);
}
}  // namespace

// The entering object needs both a CheckDistance and an AI driver on itself or its parents, so the
// player's own car does not open the gate. Disabling the box keeps the gate from firing again
// until a marker re-enables it.
void CheckEnemyCarCrossTrigger::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!entering.getComponentInParent<CheckDistance>(true)) return;
  if (!entering.getComponentInParent<AiCarDriver>(true)) return;
  enableBox(gameObject(), false);
  childOn(gameObject(), 0);
  childOn(gameObject(), 1);
}

void CheckEnemyCarCrossTriggerForCheckPoints::start() {
  if (!isChild) return;
  if (LevelManager* level = LevelManager::Instance(runtime())) level->setCheckPoint(&transform());
  // In mode 3 the marker's box is set to 1 by 2 by 1, whatever size it had before.
  if (GameManager::Instance(runtime()).currentMode == kBoatMode) {
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setSize({1, 2, 1});
  }
}

void CheckEnemyCarCrossTriggerForCheckPoints::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  // The gate role asks only for a CheckDistance, not an AI driver, and opens child 0 alone.
  if (!isChild) {
    if (!entering.getComponentInParent<CheckDistance>(true)) return;
    enableBox(gameObject(), false);
    childOn(gameObject(), 0);
    return;
  }
  if (!level::isPlayerOrOwnVehicle(entering)) return;
  if (EmojisAndVoices* emojis = EmojisAndVoices::instance(runtime())) emojis->GoodEmoji();
  if (GameObject* parent = gameObject().parentObject()) {
    // Re-arms only a parent of the other gate class. A gate of this class keeps its box disabled
    // after its first crossing.
    if (parent->getComponent<CheckEnemyCarCrossTrigger>()) enableBox(*parent, true);
  }
  LevelManager* level = LevelManager::Instance(runtime());
  if (level && level->TrigerAudio) {
    level->TrigerAudio->setEnabled(true);
    level->TrigerAudio->play();
  }
  LevelsScript* script = LevelsScript::Instance(runtime());
  // Points are hidden only for markers whose topmost object has exactly this name, so renaming it
  // in the scene stops the hiding.
  if (script && !script->isMissionPointsOff && transform().root().gameObject().name() == "AI_Car_Points") {
    script->OffMissionPoints();
  }
  gameObject().setActive(false);
}

void NextMisson::onTriggerEnter(Collider& other) {
  if (level::isPlayerOrOwnVehicle(other.gameObject())) level::setActive(onNextCheckPoint, true);
}

void CheckPointLevelComplete::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  level::setKinematic(PlayerBike.get(), true);
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    // OnLevelCheck is called with no objectives left, which is how a finished mission list reports
    // too.
    level->Objectives = 0;
    level->OnLevelCheck();
  }
}

void LastPathTrigger::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("EndGame")) return;
  // The status must be set before OnLevelCheck runs, since it is what marks this ending as lost.
  GameManager::Instance(runtime()).GameStatus = GameManager::kLoose;
  if (LevelManager* level = LevelManager::Instance(runtime())) level->OnLevelCheck();
}

void CheckEnemyCarCrossTrigger::reflect(TypeBuilder<CheckEnemyCarCrossTrigger>&) {}
void CheckEnemyCarCrossTriggerForCheckPoints::reflect(
    TypeBuilder<CheckEnemyCarCrossTriggerForCheckPoints>& t) {
  t.field("isChild", &CheckEnemyCarCrossTriggerForCheckPoints::isChild);
}
void NextMisson::reflect(TypeBuilder<NextMisson>& t) {
  t.field("onNextCheckPoint", &NextMisson::onNextCheckPoint);
}
void CheckPointLevelComplete::reflect(TypeBuilder<CheckPointLevelComplete>& t) {
  t.field("PlayerBike", &CheckPointLevelComplete::PlayerBike);
}
void LastPathTrigger::reflect(TypeBuilder<LastPathTrigger>&) {}

}  // namespace bv
