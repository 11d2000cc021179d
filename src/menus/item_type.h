#pragma once
// The item kinds of the selection and paint screens. The names are also the prefixes of the
// paint keys ("Bike" + vehicle number), so they are spelled as stored.

#include <array>

namespace bv::menus {

enum class ItemType { Bike = 0, Car = 1, Boat = 2, Truck = 3, Charactor = 4, Gun = 5, hele = 6 };

inline std::array<const char*, 7> bvEnumNames(ItemType) {
  return {"Bike", "Car", "Boat", "Truck", "Charactor", "Gun", "hele"};
}

inline const char* nameOf(ItemType type) { return bvEnumNames(type)[static_cast<int>(type)]; }

}  // namespace bv::menus
