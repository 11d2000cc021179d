/*
 * Maps keys to their names and back through one table indexed by enumerator value, so kNames and
 * Key must change together.
 */
#include "platform/input/key.h"

#include <array>

namespace bv::input {

namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// A missing name leaves the last element empty and fails here; a surplus one does not fit the
// array.
static_assert(kNames.back() == "F12", "one name per key, in enumerator order");

}  // namespace

std::string_view keyName(Key key) {
  auto index = static_cast<std::size_t>(key);
  return index < kKeyCount ? kNames[index] : std::string_view("Count");
}

std::optional<Key> keyFromName(std::string_view name) {
  // Starting at 1 keeps "None" from matching; "Space" is found at index 2.
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace bv::input
