/*
 * Lets a trigger entry through by tag, then by the camera on show, before it plays the sound.
 */
#include "vehicles/playaudio_bike.h"

#include "level/level_helpers.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "vehicles/switch_main_cam.h"

namespace bv {

void playaudioBike::onTriggerEnter(Collider& other) {
  if (!other.compareTag("Player") && !other.compareTag("Bike")) return;
  SwitchMainCam* cams = SwitchMainCam::instance(runtime());
  // Without a showcase instance no camera counts as live and the sound stays off.
  if (!cams || !level::isActive(cams->bikeCam)) return;
  if (auto* source = getComponent<audio::AudioSource>()) source->play();
}

}  // namespace bv
