#pragma once
// SwitchMainCam: the showcase's two cameras take turns every 5 s of real time (bike camera
// first). The last one created is the instance `playaudioBike` asks which camera is live;
// the level's `Playaudio` asks the same through CarCameraView.

#include "level/links/car_camera_view.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class SwitchMainCam : public Behaviour, public CarCameraView {
  BV_COMPONENT(SwitchMainCam, Behaviour)
 public:
  static constexpr float kTurnSeconds = 5.0f;

  Ref<GameObject> carCam;
  Ref<GameObject> bikeCam;

  static SwitchMainCam* instance(Runtime& runtime);

  // The car camera is the one on show (the level's passing-vehicle sounds ask).
  [[nodiscard]] bool isCarCameraActive() const override;

  void awake() override;
  void start() override;
  Routine Alternate();

  static void reflect(TypeBuilder<SwitchMainCam>& t);
};

}  // namespace bv
