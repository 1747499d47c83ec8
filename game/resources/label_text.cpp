/*
 * Turns a float into label text, rounding 33.333332 to 33.33333.
 */
#include "game/resources/label_text.h"

#include <cstdio>

namespace limo {

std::string FloatText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace limo
