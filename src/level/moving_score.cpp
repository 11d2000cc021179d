/*
 * Each frame turns the object towards whichever of the level's two special cameras is active,
 * asking the level manager afresh, so a camera switch takes effect at the next update.
 */
#include "level/moving_score.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"

namespace bv {

void MovingScore::update() {
  LevelManager* level = LevelManager::Instance(runtime());
  if (!level) return;
  const Ref<GameObject>& camera = level::isActive(level->enemyDeathCam) ? level->enemyDeathCam
                                  : level::isActive(level->bulletCam)   ? level->bulletCam
                                                                         : Ref<GameObject>();
  if (camera) transform().lookAt(camera->transform());
}

void MovingScore::reflect(TypeBuilder<MovingScore>&) {}

}  // namespace bv
