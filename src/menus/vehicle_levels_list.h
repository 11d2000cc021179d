#pragma once
// VehicleLevelsList: the list that opens the levels of the vehicle modes (3 boat, 5 truck,
// 6 helicopter, 7 bike), which the mode screen does not lead to. It is the menu scene of its
// own build list (data/build_vehicle_levels.json, after the start-up scene): a mode button
// picks the mode, a level button the level, Play starts it in the gameplay scene as the
// menus start a level (the choices carried by GameManager, vehicle and character 1).

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class VehicleLevelsList : public Behaviour {
  BV_COMPONENT(VehicleLevelsList, Behaviour)
 public:
  static constexpr int kGameplayScene = 2;

  Ref<GameObject> Loading;  // shown from Play until the gameplay scene is up

  // ---- run-time state
  int selectedMode = 3;
  int selectedLevel = 1;

  void SelectMode(int mode);
  void SelectLevel(int level);
  void Play();

  static void reflect(TypeBuilder<VehicleLevelsList>& t);

 private:
  bool loading_ = false;
};

}  // namespace bv
