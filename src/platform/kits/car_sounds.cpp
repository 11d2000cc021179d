/*
 * Sets engine and tyre sound from the vehicle's speed as a share of its maximum, once per late
 * update. The engine loop is started whenever it can play and is never stopped here, while the
 * tyre loop starts and stops with sliding.
 */
#include "platform/kits/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/kits/car_controller.h"

namespace bv::kits {

void CarSounds::lateUpdate() {
  auto* vehicle = getComponent<VehicleController>();
  // Null for a vehicle of another kind, such as a boat: its engine still sounds but its tyres stay
  // silent.
  auto* car = dynamic_cast<CarController*>(vehicle);
  float share = 0.0f;
  if (vehicle && vehicle->maxSpeed > 0.0f) {
    share = std::clamp(std::fabs(vehicle->speed()) / vehicle->maxSpeed, 0.0f, 1.0f);
  }
  if (audio::AudioSource* e = engine.get()) {
    // A gentle curve: most of the rise comes in the lower gears.
    float rise = std::sqrt(share);
    // At a quarter of top speed the root is 0.5, so pitch and volume are already halfway up.
    e->pitch = idlePitch + (topPitch - idlePitch) * rise;
    e->volume = idleVolume + (topVolume - idleVolume) * rise;
    if (!e->isPlaying() && e->isActiveAndEnabled() && e->clip()) e->play();
  }
  if (audio::AudioSource* t = tyres.get()) {
    bool squealing = car && car->sliding() && share > 0.05f;
    // Full volume is reached at a third of top speed.
    t->volume = squealVolume * std::min(1.0f, share * 3.0f);
    if (squealing && !t->isPlaying() && t->isActiveAndEnabled() && t->clip()) t->play();
    if (!squealing && t->isPlaying()) t->stop();
  }
}

void CarSounds::reflect(TypeBuilder<CarSounds>& t) {
  t.field("engine", &CarSounds::engine)
      .field("tyres", &CarSounds::tyres)
      .field("idlePitch", &CarSounds::idlePitch)
      .field("topPitch", &CarSounds::topPitch)
      .field("idleVolume", &CarSounds::idleVolume)
      .field("topVolume", &CarSounds::topVolume)
      .field("squealVolume", &CarSounds::squealVolume);
}

}  // namespace bv::kits
