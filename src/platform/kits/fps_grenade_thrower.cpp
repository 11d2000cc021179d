/*
 * Splits a throw into two steps: `throwstuff` checks and pays for the grenade, and the delayed
 * `Release` creates and launches it. The delay leaves time for the hand to move in the clip before
 * the grenade appears.
 */
#include "platform/kits/fps_grenade_thrower.h"

#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps_grenade_pouch.h"
#include "platform/physics/rigidbody.h"

namespace bv::kits {

void FpsGrenadeThrower::throwstuff() {
  if (auto* clip = getComponent<animation::Animation>()) clip->play();
  auto* pouch = getComponentInParent<GrenadePouch>(true);
  // The count is checked before spending, so the pouch is never asked to give a grenade it reports
  // it lacks.
  if (!pouch || pouch->grenadeCount() < 1 || !grenade) return;
  pouch->spendGrenade();
  invoke("Release", releaseDelay);
}

void FpsGrenadeThrower::Release() {
  if (!grenade) return;
  // Read at release time, so the grenade leaves from where the hand is after the delay.
  Transform& from = throwPoint ? *throwPoint : transform();
  GameObject& thrown = runtime().instantiate(*grenade, from.position(), from.rotation());
  if (auto* body = thrown.getComponent<Rigidbody>()) {
    // A negative turn about the right axis tips forward upwards. With a level throw point, 10
    // degrees at speed 15 gives about 14.8 forward and 2.6 up.
    Vector3 direction = Quaternion::angleAxis(-upwardAngle, from.right()) * from.forward();
    body->setVelocity(direction * throwSpeed);
  }
}

void FpsGrenadeThrower::reflect(TypeBuilder<FpsGrenadeThrower>& t) {
  t.field("grenade", &FpsGrenadeThrower::grenade)
      .field("throwPoint", &FpsGrenadeThrower::throwPoint)
      .field("throwSpeed", &FpsGrenadeThrower::throwSpeed)
      .field("upwardAngle", &FpsGrenadeThrower::upwardAngle)
      .field("releaseDelay", &FpsGrenadeThrower::releaseDelay)
      .method("throwstuff", &FpsGrenadeThrower::throwstuff)
      .method("Release", &FpsGrenadeThrower::Release);
}

}  // namespace bv::kits
