#pragma once
// What the play mode decides on the vehicle screen: the kind shown, its unlock and
// last-selected keys, and the paint kind given to the customisation screen.

#include "menus/item_type.h"

namespace bv::menus {

struct VehicleRules {
  const char* unlockPrefix = nullptr;  // null: no lock test
  const char* rewardPrefix = nullptr;  // written by a completed rewarded ad; null: nothing
  const char* lastSelectedKey = nullptr;  // null: the choice is not stored
  bool setsPaintKind = false;
  ItemType paintKind = ItemType::Bike;
  bool offersPaint = true;
};

inline VehicleRules vehicleRulesOf(int mode) {
  switch (mode) {
    case 1:
    case 7: return {"Bikes", "Bikes", "lastBike", true, ItemType::Bike, true};
    case 2: return {"Cars", "Cars", "lastCar", true, ItemType::Car, true};
    case 3: return {"Boats", "Boats", "lastBoat", true, ItemType::Boat, true};
    case 5: return {"Prados", "Prados", "lastTruck", true, ItemType::Truck, true};
    case 6: return {"Heli", "Heli", "lastHele", true, ItemType::Truck, false};
    case 4: return {nullptr, "Bikes", nullptr, false, ItemType::Bike, true};
    default: return {nullptr, nullptr, nullptr, false, ItemType::Bike, true};
  }
}

}  // namespace bv::menus
