// Numbers as the gameplay labels show them.
#pragma once

#include <string>

namespace limo {

/// A float in general format with up to 7 significant digits, as a single-precision
/// value prints by default: 60 → "60", 59.5 → "59.5", -1 → "-1".
std::string FloatText(float value);

}  // namespace limo
