#include "enemies/enemy_shot.h"

#include <cmath>

#include "combat/incoming_damage.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"

namespace bv::enemies {

int EnemyShotEvents::addListener(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void EnemyShotEvents::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void EnemyShotEvents::raise(const EnemyShotFired& shot) const {
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener(shot);
}

Vector3 chestOf(const Transform& body) { return body.position() + Vector3::up() * kChestHeight; }

bool shootAtBody(Component& shooter, Vector3 muzzle, const Transform& body, float spreadDegrees,
                 float range, float damage, RaycastHit& hit) {
  Vector3 line = chestOf(body) - muzzle;
  if (line.sqrMagnitude() < 1e-6f) return false;
  Vector3 direction = line.normalized();
  if (spreadDegrees > 0.0f) {
    // A uniform point in the disc of the spread, across the line of fire.
    auto& random = shooter.runtime().service<kits::RandomSource>();
    Vector3 side = Vector3::cross(Vector3::up(), direction);
    if (side.sqrMagnitude() < 1e-6f) side = Vector3::right();
    side = side.normalized();
    Vector3 lift = Vector3::cross(direction, side).normalized();
    const float angle = random.range(0.0f, 2.0f * 3.14159265f);
    const float radius = std::tan(spreadDegrees * 3.14159265f / 180.0f) * std::sqrt(random.value());
    direction = (direction + side * (std::cos(angle) * radius) + lift * (std::sin(angle) * radius))
                    .normalized();
  }
  // Shots pass through trigger volumes (pick-ups, gates, the sound of the player's shots).
  const bool landed = Physics::of(shooter).raycast(muzzle, direction, hit, range, kAllLayers,
                                                  QueryTriggerInteraction::Ignore);
  shooter.runtime().service<EnemyShotEvents>().raise(
      {&shooter, muzzle, landed ? hit.point : muzzle + direction * range, landed});
  if (!landed) return false;
  // The player's HUD shows where the shot came from, if it is the player it hurts.
  IncomingDamage::report(shooter.runtime(), muzzle);
  if (GameObject* struck = hit.gameObject()) struck->sendMessageUpwards("Damage", damage);
  return true;
}

void faceFlat(Transform& self, Vector3 point) {
  Vector3 flat = point - self.position();
  flat.y = 0.0f;
  if (flat.sqrMagnitude() < 1e-6f) return;
  self.setRotation(Quaternion::lookRotation(flat));
}

}  // namespace bv::enemies
