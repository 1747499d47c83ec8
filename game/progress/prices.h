// The cash prices of the career game's shop: limousines by vehicle index and body
// colours by colour index. The vehicle selection charges these, and the content
// generator writes them into the selection screen it lays out, so the screen's labels
// and the charge cannot disagree.
//
// Constants only: the generator includes this header without linking the game.
#pragma once

#include <array>

namespace limo::prices {

/// Vehicle 0 is owned from the first start, so its price is never charged. At most
/// this many vehicles can be offered.
inline constexpr std::array<int, 8> kVehicles{5000, 6000, 7000, 8000, 10000, 13000, 15000, 20000};
/// At most this many colours can be offered.
inline constexpr std::array<int, 5> kColours{1000, 1500, 2000, 2500, 3000};

}  // namespace limo::prices
