/*
 * Moves one emoji object between cameras, so the camera enabled last holds it.
 */
#include "vehicles/on_camera_enable.h"

#include "level/level_manager.h"
#include "platform/core/runtime.h"

namespace bv {

void OnCameraEnable::onEnable() {
  LevelManager* lm = LevelManager::Instance(runtime());
  if (!lm || !lm->Emoji) return;
  Transform& emoji = lm->Emoji->transform();
  // The parent is set first because the local values below are relative to it.
  emoji.setParent(&transform());
  emoji.setLocalPosition(Vector3::zero());
  emoji.setLocalEulerAngles(Vector3::zero());
}

}  // namespace bv
