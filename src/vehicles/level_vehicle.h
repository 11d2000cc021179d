#pragma once
// LevelVehicle: hands the level its vehicle. It sits beside ChangePlayerMode and, once the
// level's content is switched on, gives the switcher its camera, controls and vehicle
// (`SetItems`):
// - a level with a vehicle of its own (a child "Vehicle" of the content: the boat, truck,
//   helicopter and street-race levels) starts with the player in it;
// - a level with a parking spot (a child "VehicleSpot": modes 1 and 2) gets the vehicle
//   chosen in the garage (`GameManager::CurrentBike` of the mode's kind, in its paint, with
//   its rider), parked there with the brake on. While it stands parked the get-in button shows
//   only when the player on foot is within `reach`; the first ride releases the brake, and
//   from then on the switcher's own rules show the buttons.
// Modes with neither (free mode, the puzzle) are left alone.
// For the level's passing-vehicle sounds it is the car camera's view: the chase camera is in
// use while the player rides the level's vehicle or a city car.

#include <vector>

#include "level/links/car_camera_view.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class ChangePlayerMode;

class LevelVehicle : public Behaviour, public CarCameraView {
  BV_COMPONENT(LevelVehicle, Behaviour)
 public:
  static constexpr const char* kOwnVehicleName = "Vehicle";
  static constexpr const char* kSpotName = "VehicleSpot";

  // The garage's vehicles of each kind, in item order (item 1 first), all switched off.
  std::vector<Ref<GameObject>> bikes;
  std::vector<Ref<GameObject>> cars;
  std::vector<Ref<GameObject>> boats;
  std::vector<Ref<GameObject>> trucks;
  std::vector<Ref<GameObject>> helicopters;
  Ref<GameObject> camera;          // the chase camera rig used in any vehicle
  Ref<GameObject> controls;        // on-screen throttle and steering
  Ref<GameObject> flightControls;  // on-screen sticks of the helicopter
  float reach = 5.0f;              // m from the parked vehicle at which get-in shows

  // ---- run-time state
  Ref<GameObject> vehicle;  // the level's vehicle, once handed over

  // The garage's vehicle for a play mode and item number (from 1); none for a mode without
  // one or an item the garage does not hold.
  [[nodiscard]] GameObject* garageVehicle(int mode, int item) const;
  [[nodiscard]] bool parked() const { return parked_; }
  [[nodiscard]] bool isCarCameraActive() const override;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<LevelVehicle>& t);

 private:
  Routine HandOver();
  void watchParked(ChangePlayerMode& switcher);

  bool parked_ = false;
};

}  // namespace bv
