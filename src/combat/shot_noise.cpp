#include "combat/shot_noise.h"

#include "platform/core/reflect.h"

namespace bv {

void ShotNoise::start() { Quiet(); }

void ShotNoise::Heard() {
  if (Collider* noise = volume.get()) noise->setEnabled(true);
  cancelInvoke("Quiet");
  invoke("Quiet", seconds);
}

void ShotNoise::Quiet() {
  if (Collider* noise = volume.get()) noise->setEnabled(false);
}

void ShotNoise::reflect(TypeBuilder<ShotNoise>& t) {
  t.field("volume", &ShotNoise::volume)
      .field("seconds", &ShotNoise::seconds)
      .method("Heard", &ShotNoise::Heard)
      .method("Quiet", &ShotNoise::Quiet);
}

}  // namespace bv
