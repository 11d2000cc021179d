/*
 * Turns contact with a creature's trigger into damage, a catch and a lost level. Entering costs
 * the player health; the first stay step latches caught_, switches the player off and starts the
 * timed fail sequence, which ends in GameManager's lose. That sequence looks the level up for
 * itself after its waits and takes no pointer to it from the hit box.
 */
#include "enemies/enemy_hit_box.h"

#include "combat/incoming_damage.h"
#include "combat/playercontroller.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace bv {

namespace {

// The fail sequence, on its own: it holds references, not the hit box, so it runs to the end
// whatever happens to the creature.
Routine failSequence(Runtime& runtime, Ref<GameObject> blackScreen, Ref<GameObject> femaleEnd) {
  // The black screen shows at 0.5 seconds and goes at 1.5, when femaleEnd appears; the HUD is
  // restored and the loss declared at 3.5.
  co_await waitRealtime(0.5);
  if (blackScreen) blackScreen->setActive(true);
  LevelManager* level = LevelManager::Instance(runtime);
  if (level) level->HideOrActiveCanvas(true);
  co_await waitRealtime(1.0);
  if (blackScreen) blackScreen->setActive(false);
  if (femaleEnd) femaleEnd->setActive(true);
  co_await waitRealtime(2.0);
  level = LevelManager::Instance(runtime);
  if (level && !level->Canvas.empty()) {
    if (ui::CanvasGroup* hud = level->Canvas.front().get()) {
      hud->setAlpha(1.0f);
      hud->blocksRaycasts = true;
      hud->interactable = true;
    }
  }
  GameManager::Instance(runtime).lose(GameManager::kKilled);
  if (level) level->OnLevelCheck();
}

}  // namespace

void EnemyHitBox::start() {
  if (LevelManager* level = LevelManager::Instance(runtime()); level && level->PlayerMain) {
    playercontrol = level->PlayerMain->getComponentInChildren<playercontroller>(true);
  }
  // Only the first box on an object may stay: with two, one touch would cost 20 health instead of
  // 10.
  const std::vector<EnemyHitBox*> boxes = gameObject().getComponents<EnemyHitBox>();
  for (size_t i = 1; i < boxes.size(); ++i) runtime().destroy(boxes[i]);
}

void EnemyHitBox::onTriggerEnter(Collider& other) {
  if (!other.compareTag("Player")) return;
  if (playercontroller* player = playercontrol.get()) {
    IncomingDamage::report(runtime(), transform().position());
    player->Damage(kTouchDamage);
  }
  if (audio::AudioSource* sound = clip.get()) sound->play();
}

void EnemyHitBox::onTriggerStay(Collider& other) {
  if (caught_ || !other.compareTag("Player")) return;
  // Latched before the catch, since this method is called again on later physics steps while
  // contact lasts.
  caught_ = true;
  catchPlayer();
}

// Empties the bar directly and deals no damage. The camera goes one unit above the marker, or
// stays where it is when there is no marker.
void EnemyHitBox::catchPlayer() {
  LevelManager* level = LevelManager::Instance(runtime());
  if (level) {
    if (ui::Image* bar = level->Game_Elements.healthBar.get()) bar->setFillAmount(0.0f);
    if (GameObject* cam = Cam.get()) {
      if (Transform* marker = level->PlayerDethCamPos.get()) {
        cam->transform().setPositionAndRotation(marker->position() + Vector3::up(),
                                                marker->rotation());
      }
      cam->setActive(true);
    }
    if (level->PlayerMain) level->PlayerMain->setActive(false);
  } else if (Cam) {
    Cam->setActive(true);
  }
  startRoutine("GameFail");
}

Routine EnemyHitBox::GameFail() {
  // Run by the level controller when there is one, so the creature's removal cannot cut it.
  Runtime& rt = runtime();
  // A level controller that is missing or switched off cannot carry the routine, so the hit box
  // then runs it itself.
  if (LevelManager* level = LevelManager::Instance(rt); level && level->isActiveAndEnabled()) {
    level->startRoutine(failSequence(rt, blackScreen, femaleEnd), "GameFail");
    co_return;
  }
  co_await failSequence(rt, blackScreen, femaleEnd);
}

void EnemyHitBox::reflect(TypeBuilder<EnemyHitBox>& t) {
  t.field("femaleEnd", &EnemyHitBox::femaleEnd)
      .field("Cam", &EnemyHitBox::Cam)
      .field("clip", &EnemyHitBox::clip)
      .field("blackScreen", &EnemyHitBox::blackScreen)
      .method("GameFail", &EnemyHitBox::GameFail);
}

}  // namespace bv
