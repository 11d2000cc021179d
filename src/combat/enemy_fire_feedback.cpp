/*
 * Shows and sounds one enemy shot from its two end points. The static shot() passes the call to
 * the runtime's one instance, where show() places a flash, a streak and, for a near miss, a crack,
 * each removed after its own time. The templates are loaded on first use and kept in that
 * instance.
 */
#include "combat/enemy_fire_feedback.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"

namespace bv {

namespace {

// The point of the segment from `a` to `b` closest to `p`.
Vector3 closestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float lengthSquared = ab.sqrMagnitude();
  // Avoids a division by zero when both ends coincide.
  if (lengthSquared < 1e-8f) return a;
  // For a = (0,0,0), b = (0,0,10) and p = (1,0,4), t is 40 / 100 = 0.4 and the result (0,0,4). The
  // clamp keeps points beyond the ends on the segment.
  float t = std::clamp(Vector3::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
  return a + ab * t;
}

bool isPlayer(const GameObject* struck) {
  // The collider struck may sit on a child of the tagged object, so its parents count too.
  for (const GameObject* o = struck; o; o = o->parentObject()) {
    if (o->compareTag("Player")) return true;
  }
  return false;
}

}  // namespace

void EnemyFireFeedback::shot(Runtime& runtime, Vector3 from, Vector3 to, const GameObject* struck) {
  runtime.service<EnemyFireFeedback>().show(from, to, struck);
}

GameObject* EnemyFireFeedback::templateFor(Ref<GameObject>& slot, bool& tried, const char* prefab) {
  if (!slot && !tried) {
    tried = true;
    std::string error;
    slot = Ref<GameObject>(runtime_.loadPrefab(prefab, error));
  }
  return slot.get();
}

void EnemyFireFeedback::show(Vector3 from, Vector3 to, const GameObject* struck) {
  Vector3 line = to - from;
  // A shot of almost no length has no direction to turn the effects to.
  if (line.sqrMagnitude() < 1e-6f) return;
  const Quaternion along = Quaternion::lookRotation(line.normalized());
  if (GameObject* flash = templateFor(shotEffect, shotTried_, kShotPrefab)) {
    runtime_.destroy(&runtime_.instantiate(*flash, from, along), kShotSeconds);
  }
  if (GameObject* streak = templateFor(tracer, tracerTried_, kTracerPrefab)) {
    GameObject& copy = runtime_.instantiate(*streak, from, along);
    runtime_.destroy(&copy, kTracerSeconds);
    if (auto* drawn = copy.getComponentInChildren<render::LineRenderer>()) {
      // Both points are in world space; read as local ones they would be shifted and turned by the
      // copy's own placement.
      drawn->useWorldSpace = true;
      drawn->setPositions({from, to});
    }
  }
  // Heard by the player's ears, the main camera, where the shot passed them.
  render::Camera* ears = render::Camera::main(runtime_);
  if (!ears || isPlayer(struck)) return;
  const Vector3 head = ears->transform().position();
  const Vector3 passed = closestOnSegment(from, to, head);
  if (Vector3::distance(passed, head) > kNearMissDistance) return;
  if (GameObject* crack = templateFor(nearMiss, nearMissTried_, kNearMissPrefab)) {
    runtime_.destroy(&runtime_.instantiate(*crack, passed, Quaternion::identity()), kNearMissSeconds);
  }
}

}  // namespace bv
