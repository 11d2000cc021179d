#pragma once
// What the player sees and hears of an enemy's shot: the flash and report at the gun, a streak
// along the shot, and the crack of a bullet passing close by when it missed the player. The
// shots of gunmen and guards report here (enemies::shootAtBody). One per runtime
// (runtime.service<EnemyFireFeedback>()); the effects are the content's prefabs unless set.

#include <string>

#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace bv {

class GameObject;
class Runtime;

class EnemyFireFeedback {
 public:
  static constexpr const char* kShotPrefab = "prefabs/effects/enemy_shot.json";
  static constexpr const char* kTracerPrefab = "prefabs/effects/enemy_tracer.json";
  static constexpr const char* kNearMissPrefab = "prefabs/effects/near_miss.json";
  // A shot that passes the player's ears closer than this, without hitting, cracks by them.
  static constexpr float kNearMissDistance = 2.0f;
  static constexpr float kShotSeconds = 0.6f;    // the flash is out well before; its report rings on
  static constexpr float kTracerSeconds = 0.08f;
  static constexpr float kNearMissSeconds = 0.5f;

  explicit EnemyFireFeedback(Runtime& runtime) : runtime_(runtime) {}

  // A shot fired from `from` that ended at `to` (what it struck, or the end of its range);
  // `struck` is what it hit, if anything.
  static void shot(Runtime& runtime, Vector3 from, Vector3 to, const GameObject* struck);

  // The effects' templates; left empty, each is loaded from its prefab on first use (once:
  // without the content's data there is no effect, and no error on every shot).
  Ref<GameObject> shotEffect, tracer, nearMiss;

 private:
  GameObject* templateFor(Ref<GameObject>& slot, bool& tried, const char* prefab);
  void show(Vector3 from, Vector3 to, const GameObject* struck);

  Runtime& runtime_;
  bool shotTried_ = false, tracerTried_ = false, nearMissTried_ = false;
};

}  // namespace bv
