// Keys of a hardware keyboard, by name. Scene files name keys by the strings of
// `EnumNames<Key>` ("W", "Space", "LeftShift", "F1", ...).
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/script/reflection.h"

namespace engine {

enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

template <>
struct EnumNames<Key> {
  static constexpr std::string_view names[] = {
      "None",
      "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
      "Up", "Down", "Left", "Right",
      "Space", "Enter", "Escape", "Tab", "Backspace",
      "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
  };
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
static_assert(std::size(EnumNames<Key>::names) == kKeyCount, "every key has a name");

/// The key's name as scene files and recordings write it ("W", "Space", "F1").
std::string_view KeyName(Key key);
/// The key of `name`, ignoring letter case; Key::None when no key has that name.
Key KeyFromName(std::string_view name);

}  // namespace engine
