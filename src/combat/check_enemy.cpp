/*
 * Each frame, draws a line between two scene transforms and turns what it hits into crosshair
 * colours, the zoom animation and the fire flag of the `GameManager`. The gun is not called from
 * here: `genericShooter::update` reads that flag like a held fire button. `awake` registers the
 * object that `Instance` hands out.
 */
#include "combat/check_enemy.h"

#include "combat/tactical_hits.h"
#include "level/game_manager.h"
#include "level/links/hunted_creature.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"
#include "platform/storage/settings_service.h"
#include "progress/shared_keys.h"

namespace bv {

// One sign out of three is enough, and life counts only for the last: a dead `HuntedCreature`
// without an enemy hit box is treated as scenery.
bool isEnemyObject(const GameObject& object) {
  if (hitBoxMarksEnemy(object)) return true;
  if (object.getComponent("EnemyHitBox")) return true;
  auto* creature = object.getComponent<HuntedCreature>();
  return creature && creature->isAlive();
}

CheckEnemy* CheckEnemy::Instance(Runtime& runtime) { return runtime.instance<CheckEnemy>(); }

void CheckEnemy::awake() { runtime().registerInstance(this); }

void CheckEnemy::start() {
  if (crossHire) anim_ = crossHire->gameObject().getComponent<animation::Animator>();
  // A request left from the previous level must not fire this one's gun.
  GameManager::Instance(runtime()).isFire = false;
  // Gives `update` a true previous value, so switching the setting off before the first frame
  // still counts as a change.
  autoFireWasOn_ = autoFireOn();
}

bool CheckEnemy::autoFireOn() const {
  return runtime().service<storage::Settings>().getInt(progress::kIsAutoFire, 0) == 1;
}

void CheckEnemy::setZoom(bool on) {
  if (anim_) anim_->setBool("IsZoom", on);
}

void CheckEnemy::update() {
  GameManager& game = GameManager::Instance(runtime());
  bool autoFire = autoFireOn();
  // Acts on the change from on to off, not on every frame with the setting off, so a request set
  // elsewhere is not wiped here.
  if (autoFireWasOn_ && !autoFire) game.isFire = false;
  autoFireWasOn_ = autoFire;
  if (!lineStart || !lineEnd) return;

  RaycastHit hit;
  if (!Physics::of(*this).linecast(lineStart->position(), lineEnd->position(), hit)) {
    if (crossHire) crossHire->color = normalColor;
    setZoom(false);
    return;
  }
  if (isEnemyObject(*hit.gameObject())) {
    if (zoomImage) zoomImage->color = onEnemyColor;
    if (crossHire) crossHire->color = onEnemyColor;
    setZoom(true);
    if (autoFire) game.isFire = true;
  } else {
    if (zoomImage) zoomImage->color = Color::white();
    if (crossHire) crossHire->color = normalColor;
    setZoom(false);
    game.isFire = false;
  }
}

void CheckEnemy::reflect(TypeBuilder<CheckEnemy>& t) {
  t.field("crossHire", &CheckEnemy::crossHire)
      .field("zoomImage", &CheckEnemy::zoomImage)
      .field("start", &CheckEnemy::lineStart)
      .field("end", &CheckEnemy::lineEnd)
      .field("onEnemyColor", &CheckEnemy::onEnemyColor)
      .field("normalColor", &CheckEnemy::normalColor);
}

}  // namespace bv
