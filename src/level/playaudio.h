#pragma once
// Plays the audio source on its own object when a vehicle passes while the car camera is the
// one in use.

#include "platform/core/component.h"

namespace bv {

class Playaudio : public Behaviour {
  BV_COMPONENT(Playaudio, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<Playaudio>& t);
};

}  // namespace bv
