#pragma once
// StaticCP: a catalogue-free promotion banner that flips between two designer-made
// pictures every 15 s (game time), picture 1 first; its link follows the picture shown.
// Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class GameObject;

class StaticCP : public Behaviour {
  BV_COMPONENT(StaticCP, Behaviour)
 public:
  static constexpr float kFlipPeriod = 15.0f;

  // ---- settings
  Ref<GameObject> Front1;
  Ref<GameObject> back1;
  Ref<GameObject> front2;
  Ref<GameObject> Back2;
  std::string Link1;
  std::string Link2;

  // ---- run-time state
  bool is2nd = false;

  void start() override;

  void ChangeCP();
  void OpenLink();

  static void reflect(TypeBuilder<StaticCP>& t);
};

}  // namespace bv
