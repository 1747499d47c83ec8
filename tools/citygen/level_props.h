// The props a career level is made of, each a template in content/templates/: the
// passenger with its walk, the ring and the star to collect, the obstacles and the
// beacons over the pick-up and the destination.
#pragma once

#include <vector>

#include "tools/citygen/city_pieces.h"

namespace citygen {

/// Every level prop template, in a fixed order.
std::vector<Piece> LevelProps();

// Sizes the level builder relies on, metres.
/// A ring's trigger: one lane wide, tall enough for the tallest limousine.
inline constexpr V3 kRingTrigger{4.6, 3.6, 1.0};
/// The trigger of the star inside its group, which stands on the road.
inline constexpr V3 kStarTrigger{2.4, 2.4, 1.2};
/// A road barrier's size (across the road, high, along it).
inline constexpr V3 kBarrierSize{3.0, 1.1, 0.6};
/// A pedestrian's solid body, and how near (metres) the player's car comes before the
/// pedestrian's walk runs.
inline constexpr V3 kPedestrianBody{0.6, 1.8, 0.5};
inline constexpr double kPedestrianNear = 30;
/// Metres to the right of a beacon's disc where its post stands (on the pavement when
/// the disc is on the lane's centre line).
inline constexpr double kBeaconPostX = 3.3;

}  // namespace citygen
