/*
 * Converts between keys and their names through one table, EnumNames<Key>::names, in which a
 * name's position is its key's enum value.
 */
#include "engine/input/key.h"

#include <cctype>

namespace engine {

std::string_view KeyName(Key key) {
  auto index = static_cast<std::size_t>(key);
  // A value outside the table, Key::Count included, reads as "None".
  return index < kKeyCount ? EnumNames<Key>::names[index] : EnumNames<Key>::names[0];
}

Key KeyFromName(std::string_view name) {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  };
  // Starts past "None", which reaches Key::None through the fallback instead.
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    if (same(name, EnumNames<Key>::names[i])) return static_cast<Key>(i);
  }
  return Key::None;
}

}  // namespace engine
