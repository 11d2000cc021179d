#pragma once
// SwitchMainCam: the showcase's two cameras take turns every 5 s of real time (bike camera
// first). The last one created is the instance `playaudioBike` asks which camera is live.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class SwitchMainCam : public Behaviour {
  BV_COMPONENT(SwitchMainCam, Behaviour)
 public:
  static constexpr float kTurnSeconds = 5.0f;

  Ref<GameObject> carCam;
  Ref<GameObject> bikeCam;

  static SwitchMainCam* instance(Runtime& runtime);

  void awake() override;
  void start() override;
  Routine Alternate();

  static void reflect(TypeBuilder<SwitchMainCam>& t);
};

}  // namespace bv
