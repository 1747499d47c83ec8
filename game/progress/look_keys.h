// Saved keys of the limousines' looks that the career menus offer beyond the body
// colour.
#pragma once

#include <string_view>

namespace limo {

/// int, default 0: the sticker look picked in the vehicle selection (0: none), worn by
/// every limousine in the showroom and in play.
inline constexpr std::string_view kSelectedSticker = "SelectedSticker";

}  // namespace limo
