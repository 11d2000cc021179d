/*
 * Filters trigger entries in two steps, first by who enters and then by whether the car camera is
 * active, and only then plays the source found on its own object.
 */
#include "level/playaudio.h"

#include "level/level_helpers.h"
#include "level/links/car_camera_view.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void Playaudio::onTriggerEnter(Collider& other) {
  if (!level::isPlayerOrVehicle(other.gameObject())) return;
  CarCameraView* cameras = level::findInterface<CarCameraView>(runtime());
  if (!cameras || !cameras->isCarCameraActive()) return;
  level::playSource(gameObject().getComponent<audio::AudioSource>());
}

void Playaudio::reflect(TypeBuilder<Playaudio>&) {}

}  // namespace bv
