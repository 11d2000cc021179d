#include "combat/set_auto_aim.h"

#include "combat/auto_aim.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

namespace {
constexpr float kMode3AimDistance = 45.0f;
}

void SetAutoAim::start() {
  // Measured to the walking body: the root `PlayerMain` stays where the level put it.
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    target_ = Ref<Transform>(level->playerBody());
  }
  autoAim_ = Ref<AutoAim>(runtime().findObjectOfType<AutoAim>());
  if (GameManager::Instance(runtime()).currentMode == 3) AimDistance = kMode3AimDistance;
}

// Tries again each frame while no assist is known, but searches the scene only once the player's
// object is active.
bool SetAutoAim::findAssist() {
  if (autoAim_) return true;
  LevelManager* level = LevelManager::Instance(runtime());
  if (level && level->PlayerMain && level->PlayerMain->activeInHierarchy()) {
    autoAim_ = Ref<AutoAim>(runtime().findObjectOfType<AutoAim>());
  }
  return static_cast<bool>(autoAim_);
}

void SetAutoAim::update() {
  if (!findAssist() || !target_) return;
  Distance = Vector3::distance(target_->position(), transform().position());
  // A distance equal to AimDistance still counts as inside; isadd stops a second add on later
  // frames.
  if (Distance <= AimDistance && !isadd) {
    autoAim_->add(*this);
    isadd = true;
    autoAim_->Checkmindistance();
  } else if (Distance > AimDistance && isadd) {
    leaveList();
  }
}

void SetAutoAim::leaveList() {
  if (!isadd) return;
  // Cleared before the assist is checked, so onDestroy after onDisable finds nothing left to do,
  // even when the assist is gone.
  isadd = false;
  if (!autoAim_) return;
  autoAim_->remove(*this);
  autoAim_->Checkmindistance();
}

void SetAutoAim::onDisable() { leaveList(); }
void SetAutoAim::onDestroy() { leaveList(); }

void SetAutoAim::reflect(TypeBuilder<SetAutoAim>& t) {
  t.field("AimDistance", &SetAutoAim::AimDistance);
}

}  // namespace bv
