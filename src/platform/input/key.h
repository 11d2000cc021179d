#pragma once
// Keys of a keyboard (or the phone's back key, which reads as Escape). Names are the
// enumerator names ("Escape", "Space", "A", "Alpha1", "LeftArrow"); configuration and
// scripts name keys this way.

#include <cstddef>
#include <optional>
#include <string_view>

namespace bv::input {

enum class Key {
  None,
  Escape, Space, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  // not a key
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

std::string_view keyName(Key key);
// Exact, case-sensitive name; nothing for an unknown name (and for "None" and "Count").
std::optional<Key> keyFromName(std::string_view name);

}  // namespace bv::input
