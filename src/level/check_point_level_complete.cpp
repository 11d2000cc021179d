#include "level/check_point_level_complete.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void CheckPointLevelComplete::onTriggerEnter(Collider& other) {
  // The player on foot, or in the level's vehicle or a city car; not an AI's car.
  if (!level::isPlayerOrOwnVehicle(other.gameObject())) return;
  GameObject* stopped = PlayerBike ? PlayerBike.get() : level::vehicleCarryingPlayer(other.gameObject());
  level::setKinematic(stopped, true);
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    level->Objectives = 0;
    level->OnLevelCheck();
  }
}

void CheckPointLevelComplete::reflect(TypeBuilder<CheckPointLevelComplete>& t) {
  t.field("PlayerBike", &CheckPointLevelComplete::PlayerBike);
}

}  // namespace bv
