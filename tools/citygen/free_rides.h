// The free-mode rides and their markers: content/templates/Free_Rides.json, and the
// marker template Ride_Marker.json.
//
//   Free_Rides        FreeModeLevelActivation: the markers grouped by vehicle index
//     Rides           Ride 1 … Ride N, inactive; each a whole ride (levelLimoSimulator)
//                     as a career level has it: pick-up trigger in Task/PickUp, the
//                     "FinalDestination" trigger in Task, car spots, passengers
//     Markers         the free-mode world content (hidden in career mode): one marker
//                     per ride, inactive until lit, a few metres before its pick-up;
//                     the Start Point the ground watch puts a stuck car back at
//     Call Start      where a vehicle answering a call starts its ride
//
// One marker group per limousine of the limousine list (vehicles.h), group k holding the
// rides that need vehicle k or better. A gameplay scene places the template as a child
// of the level root that carries LevelManager and the level timer: a ride finds them on
// the root of its hierarchy.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/city_pieces.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

/// A place in one lane: the road line (a column for north-south roads, a row for
/// east-west ones), the block `segment` along it, the way the lane runs and the metres
/// from the segment's first junction in that direction.
struct LaneSpot {
  bool northSouth = true;
  int line = 0;
  int segment = 0;
  /// +1 north or east, −1 south or west.
  int way = 1;
  double metres = 0;
};

/// One free-mode ride as planned.
struct FreeRidePlan {
  LaneSpot pickUp;
  LaneSpot destination;
  int passengers = 1;
  /// The lowest vehicle index that may take it (its marker group).
  int minimumVehicle = 0;
  /// Seconds.
  double timeLimit = 60;
};

/// Rides (and markers) of group 0, which every vehicle may take: the first vehicle has
/// these alone, so there are enough that a session rarely repeats one.
inline constexpr int kRidesForEveryVehicle = 12;
/// Rides of each further group (those that need vehicle k or better).
inline constexpr int kRidesPerBetterVehicle = 4;

/// Every ride; the groups interleave, so that each group's pick-ups spread over the town.
std::vector<FreeRidePlan> FreeRidePlans();
/// World position (y 0) of `spot`, `lateral` metres from the lane's centre line
/// towards the kerb.
V3 SpotPosition(const LaneSpot& spot, double lateral = 0);
/// Yaw (degrees) of driving along the spot's lane.
double SpotYaw(const LaneSpot& spot);

/// The template's root object.
SceneObject FreeRidesTemplate();
/// The ride marker template.
Piece RideMarker();

}  // namespace citygen
