#pragma once
// VehicleLevelsList: the list that opens the levels of the vehicle modes (3 boat, 5 truck,
// 6 helicopter, 7 bike), which the mode screen does not lead to. It is the menu scene of its
// own build list (data/build_vehicle_levels.json, after the start-up scene): a mode button
// picks the mode, a level button the level, Play starts it in the gameplay scene as the
// menus start a level (the choices carried by GameManager, vehicle and character 1).
// As on the menus' level list, a mode's levels beyond its progress key ("UnlockLevels" +
// (mode - 1), absent: 1) are locked while `Locked` is set: not selectable, their "Lock" child
// shown; choosing a mode selects its highest open level.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bv {

class VehicleLevelsList : public Behaviour {
  BV_COMPONENT(VehicleLevelsList, Behaviour)
 public:
  static constexpr int kGameplayScene = 2;
  static constexpr int kLevels = 20;  // per mode

  Ref<GameObject> Loading;    // shown from Play until the gameplay scene is up
  Ref<ui::Text> Selection;    // says which mode and level Play starts
  bool Locked = true;
  std::vector<Ref<ui::Button>> LevelButtons;  // level n at n - 1

  // ---- run-time state
  int selectedMode = 3;
  int selectedLevel = 1;

  void SelectMode(int mode);
  void SelectLevel(int level);
  void Play();

  void start() override;

  static void reflect(TypeBuilder<VehicleLevelsList>& t);

 private:
  void showSelection();
  // The highest open level of the selected mode; the level buttons show which are open.
  int showLocks();

  bool loading_ = false;
};

}  // namespace bv
