// The ten career levels of mission mode 1 as data: where each ride starts, which
// junctions it turns at, where the passengers wait and where they go, what stands on
// the way and how long the player has. docs/levels.md shows the same table for people;
// career_levels.cpp turns it into content/templates/Career_Levels.json.
//
// A level drives along `path`: a list of junctions "J i j" of the city grid (road
// column i, row j, 0 … 6; see city_plan.h), each sharing a road line with the next.
// Leg k is the straight stretch from path[k] to path[k + 1], possibly across several
// junctions; a place on the route is a leg and the metres from that leg's first
// junction. The car keeps to the right-hand lane; `lateral` moves a thing across it
// (positive towards the kerb, metres from the lane's centre line).
#pragma once

#include <vector>

namespace citygen {

struct Junction {
  int i = 0, j = 0;
};

struct OnRoute {
  int leg = 0;
  /// Metres from the leg's first junction (a junction is 10 m across: keep places
  /// 12 m or more from any junction the leg crosses).
  double metres = 0;
};

struct Obstacle {
  OnRoute at;
  /// Metres of the barrier's middle from the lane's centre line, positive towards the
  /// kerb.
  double lateral = 0;
};

struct LevelPlan {
  /// Junctions the drive runs through, first to last; the drive turns at every one but
  /// the first and the last (a straight-on junction is left out).
  std::vector<Junction> path;
  /// Start placement, on leg 0, facing along it.
  double startMetres = 0;
  /// The pick-up (passengers wait on the kerb side) and the destination, which lies
  /// after the pick-up and after the last turn that comes before it.
  OnRoute pickUp;
  OnRoute destination;
  /// 1 to 3.
  int passengers = 1;
  /// Rings across the lane, and the star.
  std::vector<OnRoute> rings;
  OnRoute star;
  /// Metres across the lane of the star, positive towards the kerb.
  double starLateral = 0;
  /// Road barriers ("Hurdles").
  std::vector<Obstacle> obstacles;
  /// The ride's time limit, seconds (how it is set: docs/levels.md).
  double timeLimit = 60;
  /// Cash the ride reports as its reward.
  int reward = 50;
};

/// Level n is entry n − 1.
const std::vector<LevelPlan>& CareerLevelPlans();

}  // namespace citygen
