/*
 * Moves the player between walking, the level's vehicle and a city car by timed routines. Each
 * press method calls beginSwitch(), which refuses overlapping switches, and then starts a sequence
 * wrapped in finishSwitch(), which releases the guard at its end. Sequences swap controls and
 * cameras, retarget the map, and either parent the hidden body to the vehicle or detach and place
 * it. `currentVehical` and `currentRccVehical` keep the two kinds of vehicle apart, and the play
 * mode selects the boat and helicopter variations.
 */
#include "vehicles/change_player_mode.h"

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/car_ai_driver.h"
#include "platform/kits/car_camera.h"
#include "platform/kits/car_vehicle_controller.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/ai_driven_car.h"
#include "vehicles/level_links.h"

namespace bv {
namespace {

using vehicles::behindFader;
using vehicles::fadeOnce;
using vehicles::followOnMap;

// Reach of the downward ray that looks for ground under the helicopter; with nothing hit inside
// it, the player's body is not repositioned.
constexpr float kHelicopterDropRay = 100.0f;

// Searches upwards, so the reference may name a part below the object that holds the rigid body.
Rigidbody* bodyOf(const Ref<GameObject>& vehicle) {
  return vehicle ? vehicle->getComponentInParent<Rigidbody>(true) : nullptr;
}

void setKinematic(const Ref<GameObject>& vehicle, bool kinematic) {
  if (Rigidbody* body = bodyOf(vehicle)) body->setKinematic(kinematic);
}

// The kit's chase camera on the object or below it, if it carries one.
kits::VehicleCamera* chaseCamera(const Ref<GameObject>& rig) {
  return rig ? rig->getComponentInChildren<kits::VehicleCamera>(true) : nullptr;
}

void place(Transform& object, Vector3 position, Vector3 eulerAngles) {
  object.setPosition(position);
  object.setEulerAngles(eulerAngles);
}

Transform* standing(LevelManager* lm) { return lm ? vehicles::standingBody(*lm) : nullptr; }

GameObject* standingObject(LevelManager* lm) {
  Transform* body = standing(lm);
  return body ? &body->gameObject() : nullptr;
}

}  // namespace

LevelManager* ChangePlayerMode::level() const { return LevelManager::Instance(runtime()); }
int ChangePlayerMode::mode() const { return GameManager::Instance(runtime()).currentMode; }

// Replaces the level's vehicle together with its camera and controls. With a null vehicle,
// showOnFoot() offers no get-in button.
void ChangePlayerMode::SetItems(GameObject* camera, GameObject* controls, GameObject* vehicle) {
  VehicalCamera = Ref<GameObject>(camera);
  VehicalControlls = Ref<GameObject>(controls);
  currentVehical = Ref<GameObject>(vehicle);
}

bool ChangePlayerMode::beginSwitch(bool entering) {
  LevelManager* lm = level();
  if (switching_ || !lm) return false;
  // Set before any routine starts, so a second press in the same frame is already refused. A false
  // return has changed nothing, and the caller must then start no sequence.
  switching_ = true;
  level::setActive(lm->convertToFPSbtn, false);
  level::setActive(lm->convertToVehicalbtn, false);
  level::setActive(rccCarInbtn, false);
  level::setActive(rccCarOutBtn, false);
  // True on foot, false from the moment an entry begins; backOnFoot() sets it again when an entry
  // is abandoned.
  lm->IsEqipedMode = !entering;
  return true;
}

// Wrapping the whole sequence releases the guard on early exits too, such as the co_return in
// CarPickFromCity().
Routine ChangePlayerMode::finishSwitch(Routine sequence) {
  co_await sequence;
  switching_ = false;
}

// ---- the level's own vehicle

void ChangePlayerMode::GetIn() {
  if (!beginSwitch(true)) return;
  startRoutine(finishSwitch(behindFader(runtime(), 0.1f, In(), 0.3f)), "In");
}

Routine ChangePlayerMode::In() {
  co_await wait(0.3f);
  LevelManager* lm = level();
  level::setActive(VehicalCamera, true);
  if (auto* camera = chaseCamera(VehicalCamera)) camera->setTarget(currentVehical.get());
  level::setActive(FPSControls, false);
  // The vehicle comes to the player: one unit above the walking body, with the body's rotation.
  // This precedes carryPlayer(), after which the body would move along with the vehicle.
  if (Transform* body = standing(lm); currentVehical && body) {
    place(currentVehical->transform(), body->position() + Vector3::up(), body->eulerAngles());
  }
  followOnMap(map, currentVehical.get());
  if (player && currentVehical) carryPlayer(*currentVehical);
  level::setActive(currentVehical, true);
  level::setActive(VehicalControlls, true);
  // Out() leaves the boat kinematic, so it has to be released before it can be driven again.
  if (mode() == kBoatMode) setKinematic(currentVehical, false);
  if (lm) level::setActive(lm->convertToFPSbtn, true);
}

void ChangePlayerMode::GetOut() {
  if (!beginSwitch(false)) return;
  if (mode() == kHelicopterMode) {
    startRoutine(finishSwitch(waitforcurtscene()), "waitforcurtscene");
  } else {
    startRoutine(finishSwitch(behindFader(runtime(), 0.2f, Out(), 1.5f)), "Out");
  }
}

// Fades by itself instead of through behindFader(), since the cut-scene has to be seen. Out()
// follows after 4 s and adds 0.2 s and 0.3 s, so the switch takes about 4.5 s; Out() also turns
// the cut-scene off.
Routine ChangePlayerMode::waitforcurtscene() {
  fadeOnce(*this, 0.2f, 1.5f);
  if (LevelManager* lm = level()) level::setActive(lm->heleCutScene, true);
  co_await wait(4.0f);
  co_await Out();
}

Routine ChangePlayerMode::Out() {
  co_await wait(0.2f);
  LevelManager* lm = level();
  // Read once, so the steps on both sides of the waits agree on the mode.
  const int playMode = mode();
  level::setActive(VehicalControlls, false);
  followOnMap(map, standingObject(lm));
  level::setActive(VehicalCamera, false);
  // Detached before it is placed, and before the vehicle is switched off below, which would keep a
  // body still parented to it inactive.
  dropPlayer();

  if (Transform* body = standing(lm)) {
    if (playMode == kHelicopterMode) {
      RaycastHit hit;
      // Cast from this component's own object, not from `currentVehical`.
      if (Physics::of(*this).raycast(transform().position(), Vector3::down(), hit,
                                     kHelicopterDropRay))
        body->setPosition(hit.point);
    } else if (currentVehical) {
      const Transform& vehicle = currentVehical->transform();
      // A boat at height 1 puts the player at height 11; other vehicles put the player at their
      // own position.
      Vector3 lift = playMode == kBoatMode ? Vector3::up() * 10.0f : Vector3::zero();
      place(*body, vehicle.position() + lift, vehicle.eulerAngles());
    }
  }
  level::setActive(player, true);
  co_await wait(0.3f);
  level::setActive(FPSControls, true);
  // The boat stays in the scene, held still; any other vehicle is switched off until In() brings
  // it back to the player.
  if (playMode == kBoatMode) {
    setKinematic(currentVehical, true);
  } else {
    level::setActive(currentVehical, false);
  }
  if (playMode == kHelicopterMode) {
    if (lm) level::setActive(lm->heleCutScene, false);
    fadeOnce(*this, 0.2f, 1.5f);
  }
  showOnFoot();
}

// The end of every way back onto foot: the player's root on, and the get-in button, as long
// as there is a level's vehicle to call (free mode has only city cars).
void ChangePlayerMode::showOnFoot() {
  LevelManager* lm = level();
  if (!lm) return;
  level::setActive(lm->PlayerMain, true);
  if (currentVehical) level::setActive(lm->convertToVehicalbtn, true);
}

// The player's body rides hidden in the vehicle. It goes back where it was in the scene (the
// scene root when it had no parent), so the player keeps its place in the hierarchy.
void ChangePlayerMode::carryPlayer(GameObject& vehicle) {
  if (!player) return;
  Transform& body = player->transform();
  // Skipped when the body already rides in this vehicle; otherwise the vehicle would be recorded
  // as home and dropPlayer() would leave the body attached to it.
  if (body.parent() != &vehicle.transform()) playerHome_ = Ref<Transform>(body.parent());
  body.setParent(&vehicle.transform());
  player->setActive(false);
}

// Leaves the body inactive; the callers activate it after placing it, so it does not appear at the
// old spot.
void ChangePlayerMode::dropPlayer() {
  if (player) player->transform().setParent(playerHome_.get());
}

// ---- city cars

void ChangePlayerMode::inRccCar() {
  LevelManager* lm = level();
  // A press in the frame the car left finds no car: nothing to enter, nothing hidden.
  if (!lm || !lm->currentItsCar) return;
  if (!beginSwitch(true)) return;
  startRoutine(finishSwitch(CarPickFromCity()), "CarPickFromCity");
}

// The car drove out of reach during the opening wait: back to the on-foot state.
void ChangePlayerMode::backOnFoot() {
  level::setActive(FPSControls, true);
  if (LevelManager* lm = level()) lm->IsEqipedMode = true;
  showOnFoot();
}

Routine ChangePlayerMode::CarPickFromCity() {
  co_await wait(0.3f);
  level::setActive(FPSControls, false);
  LevelManager* lm = level();
  if (!lm || !lm->currentItsCar) {
    backOnFoot();
    co_return;
  }
  // Kept separately because BikeEnter clears `currentItsCar` when a city car leaves the trigger,
  // while DropCityCar() still needs the car being driven.
  currentRccVehical = lm->currentItsCar;
  GameObject& car = *currentRccVehical;
  // Releases a car that DropCityCar() parked earlier. On such a second entry the AI driver is
  // already gone and the lookup below finds none.
  setKinematic(currentRccVehical, false);
  if (auto* controller = car.getComponentInChildren<kits::VehicleController>(true))
    controller->aiDriven = false;
  if (auto* driver = car.getComponentInChildren<kits::CarAIDriver>(true)) {
    driver->setEnabled(false);  // gone for good: the restart below must not wake it
    runtime().destroy(driver);
  }
  // No longer one of the AI's cars: the gates and finish lines count it as the player's.
  if (auto* link = car.getComponentInChildren<AiDrivenCar>(true)) runtime().destroy(link);
  followOnMap(map, &car);
  carryPlayer(car);
  level::setActive(FPSControls, false);
  // Restarts the car with its changed components, so it must follow their removal. The body stays
  // hidden throughout, as carryPlayer() switched off the player object itself.
  car.setActive(false);
  car.setActive(true);
  level::setActive(lm->carControlls, true);
  if (auto* camera = chaseCamera(lm->carControlls)) camera->setTarget(&car);
  level::setActive(rccCarOutBtn, true);
}

void ChangePlayerMode::OutFromRcc() {
  if (!beginSwitch(false)) return;
  startRoutine(finishSwitch(behindFader(runtime(), 0.2f, DropCityCar(), 1.5f)), "DropCityCar");
}

Routine ChangePlayerMode::DropCityCar() {
  co_await wait(0.2f);
  LevelManager* lm = level();
  if (lm) level::setActive(lm->carControlls, false);
  followOnMap(map, standingObject(lm));
  dropPlayer();
  if (Transform* body = standing(lm); body && currentRccVehical) {
    const Transform& car = currentRccVehical->transform();
    // Five units along a fixed direction, whatever the car's heading, so the player does not
    // appear inside the car.
    place(*body, car.position() + Vector3::right() * 5.0f, car.eulerAngles());
  }
  level::setActive(player, true);
  co_await wait(0.3f);
  level::setActive(FPSControls, true);
  // Unlike the level's vehicle, the city car stays active where it was left; being kinematic, it
  // is not moved by forces.
  setKinematic(currentRccVehical, true);
  showOnFoot();
}

// ---- level start

void ChangePlayerMode::start() { startRoutine(LevelStart(), "LevelStart"); }

// Switching the object off ends a running switch with its routines; the next press starts anew.
void ChangePlayerMode::onDisable() {
  // If only this component is disabled, the object is still active and the guard is left for
  // finishSwitch() to release.
  if (!gameObject().activeInHierarchy()) switching_ = false;
}

Routine ChangePlayerMode::LevelStart() {
  co_await wait(1.0f);
  // Checked after the wait, so a mode set during the first second still counts.
  if (mode() != kBoatMode) co_return;
  if (player) player->transform().setLocalScale({5, 5, 5});
  if (GameObject* marks = runtime().find(kits::SkidmarksManager::kObjectName))
    marks->setActive(false);
}

// `currentRccVehical` and `playerHome_` are not registered: CarPickFromCity() and carryPlayer()
// fill them during play.
void ChangePlayerMode::reflect(TypeBuilder<ChangePlayerMode>& t) {
  t.field("VehicalCamera", &ChangePlayerMode::VehicalCamera)
      .field("player", &ChangePlayerMode::player)
      .field("VehicalControlls", &ChangePlayerMode::VehicalControlls)
      .field("FPSControls", &ChangePlayerMode::FPSControls)
      .field("map", &ChangePlayerMode::map)
      .field("currentVehical", &ChangePlayerMode::currentVehical)
      .field("rccCarInbtn", &ChangePlayerMode::rccCarInbtn)
      .field("rccCarOutBtn", &ChangePlayerMode::rccCarOutBtn)
      .method("GetIn", &ChangePlayerMode::GetIn)
      .method("GetOut", &ChangePlayerMode::GetOut)
      .method("inRccCar", &ChangePlayerMode::inRccCar)
      .method("OutFromRcc", &ChangePlayerMode::OutFromRcc)
      .method("In", &ChangePlayerMode::In)
      .method("Out", &ChangePlayerMode::Out)
      .method("waitforcurtscene", &ChangePlayerMode::waitforcurtscene)
      .method("CarPickFromCity", &ChangePlayerMode::CarPickFromCity)
      .method("DropCityCar", &ChangePlayerMode::DropCityCar);
}

}  // namespace bv
