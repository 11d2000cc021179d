/*
 * Finds the vehicle a level is played with, passes it to the ChangePlayerMode on the same object,
 * and looks after it until the first ride. The work runs as a routine because the level's content
 * may still be inactive at start. A vehicle found in the content is boarded at once. One taken
 * from the garage lists is parked kinematic and sets parked_, which makes update watch the player
 * until the body is parented to the vehicle; from then on update returns at once.
 */
#include "vehicles/level_vehicle.h"

#include <string>

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "vehicles/change_player_mode.h"
#include "vehicles/level_links.h"

namespace bv {

GameObject* LevelVehicle::garageVehicle(int mode, int item) const {
  const std::vector<Ref<GameObject>>* kind = nullptr;
  switch (mode) {
    case 1: case 7: kind = &bikes; break;
    case 2: kind = &cars; break;
    case 3: kind = &boats; break;
    case 5: kind = &trucks; break;
    case 6: kind = &helicopters; break;
    default: return nullptr;
  }
  // Items count from 1: with three cars, item 3 reads index 2, while 0 and 4 give null. An empty
  // list rejects every item.
  if (item < 1 || item > static_cast<int>(kind->size())) return nullptr;
  return (*kind)[static_cast<size_t>(item - 1)].get();
}

bool LevelVehicle::isCarCameraActive() const {
  if (level::isActive(camera)) return true;
  LevelManager* lm = LevelManager::Instance(runtime());
  return lm && level::isActive(lm->carControlls);
}

void LevelVehicle::start() { startRoutine(HandOver(), "HandOver"); }

Routine LevelVehicle::HandOver() {
  LevelManager* lm = LevelManager::Instance(runtime());
  Level_Data* record = lm ? lm->currentRecord() : nullptr;
  auto* switcher = getComponent<ChangePlayerMode>();
  if (!record || !record->LevelObject || !switcher) co_return;
  // Mode 2 switches its content on after the opening cut-scene.
  Ref<GameObject> content = record->LevelObject;
  while (content && !content->activeInHierarchy()) co_await nextFrame();
  // The wait also ends when content turns null, so it is tested again before use.
  if (!content) co_return;

  const GameManager& game = GameManager::Instance(runtime());
  GameObject* chosen = nullptr;
  bool aboard = false;
  if (Transform* own = content->transform().find(kOwnVehicleName)) {
    chosen = &own->gameObject();
    aboard = true;
  } else if (Transform* spot = content->transform().find(kSpotName)) {
    chosen = garageVehicle(game.currentMode, game.CurrentBike);
    // An item number outside the list, or an empty slot, falls back to the first vehicle of the
    // kind; null is left only when the mode has no list or its first entry is missing.
    if (!chosen) chosen = garageVehicle(game.currentMode, 1);
    if (!chosen) {
      logWarning("LevelVehicle: no vehicle for mode " + std::to_string(game.currentMode));
      co_return;
    }
    // The pose is set before the vehicle is switched on, so it does not become active at its old
    // place.
    chosen->transform().setPositionAndRotation(spot->position(), spot->rotation());
    chosen->setActive(true);
    level::setKinematic(chosen, true);  // parked: it reads no sticks while the player walks
    parked_ = true;
  } else {
    co_return;
  }
  // No co_await lies between setting parked_ and this assignment, so update cannot see the flag
  // without its vehicle; watchParked would take that as a lost vehicle and clear the flag.
  vehicle = Ref<GameObject>(chosen);
  // The switch buttons' canvas: mode 2's opening puts it away with the jeep's controls.
  level::setActive(lm->runUi, true);
  GameObject* sticks = game.currentMode == ChangePlayerMode::kHelicopterMode ? flightControls.get()
                                                                              : controls.get();
  switcher->SetItems(camera.get(), sticks, chosen);
  if (aboard) switcher->GetIn();
}

void LevelVehicle::update() {
  if (!parked_) return;
  if (auto* switcher = getComponent<ChangePlayerMode>()) watchParked(*switcher);
}

void LevelVehicle::watchParked(ChangePlayerMode& switcher) {
  LevelManager* lm = LevelManager::Instance(runtime());
  if (!lm || !vehicle) {
    parked_ = false;
    return;
  }
  // The parent test tells a finished boarding from one still under way: until the body hangs below
  // the vehicle, the brake stays on and this is checked again on the next update.
  if (!lm->IsEqipedMode) {
    // Getting in: once the body rides in the vehicle, the brake comes off for good.
    if (switcher.player && switcher.player->transform().parent() == &vehicle->transform()) {
      level::setKinematic(vehicle.get(), false);
      parked_ = false;
    }
    return;
  }
  if (switcher.switching()) return;
  Transform* body = vehicles::standingBody(*lm);
  const bool near = body && vehicle->activeInHierarchy() &&
                    Vector3::distance(body->position(), vehicle->transform().position()) < reach;
  // The button is written only when its state differs from the wanted one. With reach 5, a body
  // 4.9 away shows it and one at exactly 5 hides it.
  if (level::isActive(lm->convertToVehicalbtn) != near) level::setActive(lm->convertToVehicalbtn, near);
}

void LevelVehicle::reflect(TypeBuilder<LevelVehicle>& t) {
  t.field("bikes", &LevelVehicle::bikes)
      .field("cars", &LevelVehicle::cars)
      .field("boats", &LevelVehicle::boats)
      .field("trucks", &LevelVehicle::trucks)
      .field("helicopters", &LevelVehicle::helicopters)
      .field("camera", &LevelVehicle::camera)
      .field("controls", &LevelVehicle::controls)
      .field("flightControls", &LevelVehicle::flightControls)
      .field("reach", &LevelVehicle::reach)
      .method("HandOver", &LevelVehicle::HandOver);
}

}  // namespace bv
