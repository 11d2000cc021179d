#pragma once
// ChangePlayerMode: the player's switches between on foot, the level's own vehicle and a
// city car. Each switch hides the four switch buttons, sets the level's equipped-mode flag,
// then, as a timed sequence (behind the screen fader where it says so), swaps the control
// sets and cameras, moves the mini-map's target, carries the hidden player body with the
// vehicle and puts it back beside the vehicle on leaving; the sequence ends by showing the
// button of the new state. A press while a switch is under way (a second press in the same
// frame, a mission pressing get-out mid-switch) is ignored.
// Play modes 3 (boat: the boat stays on the water, kinematic, and the player lands 10 units
// above it) and 6 (helicopter: a landing cut-scene, the player dropped onto the ground
// below) change the sequences.
// Where the steps read or move the player's position, they use the body below the player's
// root (the root's first child, which walks), so `player` may be the root itself.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/kits/minimap.h"

namespace bv {

class LevelManager;

class ChangePlayerMode : public Behaviour {
  BV_COMPONENT(ChangePlayerMode, Behaviour)
 public:
  static constexpr int kBoatMode = 3;
  static constexpr int kHelicopterMode = 6;

  Ref<GameObject> VehicalCamera;
  Ref<GameObject> player;
  Ref<GameObject> VehicalControlls;
  Ref<GameObject> FPSControls;
  Ref<kits::MiniMap> map;
  Ref<GameObject> currentVehical;
  Ref<GameObject> rccCarInbtn;
  Ref<GameObject> rccCarOutBtn;

  // ---- run-time state
  Ref<GameObject> currentRccVehical;  // the city car being driven

  void GetIn();
  void GetOut();
  void inRccCar();
  void OutFromRcc();
  void SetItems(GameObject* camera, GameObject* controls, GameObject* vehicle);

  Routine In();
  Routine Out();
  Routine waitforcurtscene();
  Routine CarPickFromCity();
  Routine DropCityCar();
  Routine LevelStart();

  // A switch sequence is running.
  [[nodiscard]] bool switching() const { return switching_; }

  void start() override;
  void onDisable() override;

  static void reflect(TypeBuilder<ChangePlayerMode>& t);

 private:
  LevelManager* level() const;
  int mode() const;
  // The common opening of every switch; false when a switch is already under way.
  bool beginSwitch(bool entering);
  Routine finishSwitch(Routine sequence);
  void backOnFoot();
  void showOnFoot();
  void carryPlayer(GameObject& vehicle);
  void dropPlayer();

  bool switching_ = false;
  Ref<Transform> playerHome_;  // the player's parent before the ride
};

}  // namespace bv
