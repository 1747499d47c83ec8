// JSON text for content files that people read and diff: short objects and arrays on one
// line, longer ones one member per line, numbers with at most three decimals. The same
// value always gives the same bytes.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace citygen {

using Json = nlohmann::ordered_json;

/// `value` as text, lines at most about `width` characters where a value allows it,
/// indented by two spaces a level, ending with a line break.
std::string ToText(const Json& value, int width = 110);

/// A number as written: integers without a fraction, others rounded to 0.001 with
/// trailing zeros dropped ("-0" is written "0").
std::string NumberText(double value);

}  // namespace citygen
