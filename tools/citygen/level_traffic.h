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
#pragma once

#include <string>

#include "tools/citygen/level_plans.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

/// At most this many block circuits per level, no two sharing a junction (traffic on
/// two circuits through one junction could halt each other for good).
inline constexpr int kTrafficCircuits = 3;

/// The "Traffic" object of level `number` (1-based) whose object path in its file is
/// `levelPath`.
SceneObject LevelTraffic(const LevelPlan& plan, int number, const std::string& levelPath);

}  // namespace citygen
