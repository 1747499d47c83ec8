// Each career level's traffic: a TrafficGenerator with circuits round a few blocks that
// touch the level's route at a corner but use none of its roads, so that traffic crosses
// the drive at junctions and never meets the level's barriers, pick-up or destination.
//
//   Traffic            TrafficGenerator; the vehicles it releases become its children
//     Paths/Block i j Clockwise|Anticlockwise
//
// Settings 0 and 1 (drawn at random in mission modes 1 and 3) send traffic clockwise,
// in the lanes next to each block; the last, which mission mode 2 always uses, sends it
// the other way round.
//
// The heavy-traffic level puts its vehicles on the circuits from the start, spread
// along them, clockwise in every setting, and adds circuits round every further block
// with no corner on its route that shares no junction with another circuit, to hold them
// all apart; the circuits far from the player's car drive without physics.
#pragma once

#include <string>

#include "tools/citygen/level_plans.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

/// At most this many block circuits per level, no two sharing a junction (traffic on
/// two circuits through one junction could halt each other for good).
inline constexpr int kTrafficCircuits = 3;

/// The career level with heavy traffic (the one `limo --benchmark` drives for it), and
/// how many vehicles it puts on its circuits.
inline constexpr int kHeavyTrafficLevel = 10;
inline constexpr int kHeavyTrafficVehicles = 100;
/// Metres from the player's car beyond which a circuit's heavy traffic drives on without
/// rigid bodies or colliders (the player's car covers it in a second or more).
inline constexpr double kHeavyTrafficCullDistance = 30;

/// The "Traffic" object of level `number` (1-based) whose object path in its file is
/// `levelPath`: today's released traffic, or with `vehiclesAlongPaths` above 0 that many
/// vehicles spread along the circuits from the start.
SceneObject LevelTraffic(const LevelPlan& plan, int number, const std::string& levelPath, int vehiclesAlongPaths = 0);

}  // namespace citygen
