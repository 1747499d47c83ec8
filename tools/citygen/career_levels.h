// The career levels of mission mode 1: content/templates/Career_Levels.json, built from
// the level plans (level_plans.h).
//
//   Career_Levels
//     Level 1 … Level 10    inactive; each a whole ride (levelLimoSimulator): the pick-up
//                           trigger ("TargetTask") in Task/PickUp and the destination
//                           trigger "FinalDestination" in Task, car spots, passengers,
//                           rings, the star, obstacles and the Route (DirectionArrow)
//     Start Points          Start 1 … Start 10: where the car starts each level
//
// A gameplay scene places it at its root with the LevelManager (and the level timer) on
// the placed root itself: a ride finds its LevelManager on the root of its hierarchy.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/level_plans.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

/// The template's root object.
SceneObject CareerLevelsTemplate();

/// What is wrong with `plan` (empty when nothing is): a leg that leaves the road grid
/// or doubles back, a place off its leg or too near a junction, a destination before
/// the pick-up, a passenger count outside 1 … 3, a time limit that is not positive.
std::vector<std::string> CheckLevelPlan(const LevelPlan& plan);

/// World position (metres, y 0) of a place on a plan's route, `lateral` metres from the
/// lane's centre line towards the kerb.
V3 RoutePosition(const LevelPlan& plan, OnRoute at, double lateral = 0);
/// Yaw (degrees, 0 … 360) of driving along leg `leg`.
double LegYaw(const LevelPlan& plan, int leg);
/// The route points of a plan: one at each turn, where the lane it arrives in crosses
/// the lane it leaves by.
std::vector<V3> TurnPoints(const LevelPlan& plan);

}  // namespace citygen
