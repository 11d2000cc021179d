#include "combat/view_shake.h"

#include <algorithm>

#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/kits/fps_camera_shake.h"

namespace bv {

bool bulletCameraFlying(Runtime& runtime) {
  LevelManager* level = LevelManager::Instance(runtime);
  return level && level->LastBullet && level->LastBullet->activeInHierarchy();
}

void shakeViewNear(Runtime& runtime, Vector3 centre) {
  if (bulletCameraFlying(runtime)) return;
  auto* shake = runtime.findObjectOfType<kits::FpsCameraShake>();
  if (!shake) return;
  float distance = (shake->transform().position() - centre).magnitude();
  float nearness = 1.0f - std::clamp(distance / kBlastShakeReach, 0.0f, 1.0f);
  if (nearness <= 0.0f) return;
  shake->shake(kBlastShakeStrength * nearness * nearness, kBlastShakeSeconds * (0.4f + 0.6f * nearness));
}

}  // namespace bv
