// The nine race scenes "Level1" … "Level9": point-to-point courses on open ground, each
// a chain of straights and bends of its own, harder from race to race (longer, narrower,
// tighter, fewer chances). Each scene holds the course (road, start grid, checkpoints in
// order, the finish gate "LevelFinish", "Bounds" volumes beyond the run-off on both sides
// and at both ends, a reset volume over the whole course that catches a car on its roof,
// coins along the road, scenery beyond the bounds, the racing line), the eight arcade
// cars under a GameController, the race overlay, the chase camera and the effect player.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/materials.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

/// One piece of a course: a straight (`turn` 0) or a bend of `length` metres turning
/// `turn` degrees (positive to the right).
struct CourseSegment {
  double length;
  double turn;
};

struct RacePlan {
  /// What the player reads on the course's banner.
  std::string title;
  /// Road width and grass (or sand) run-off on each side before the bounds, metres.
  double width, runOff;
  /// Road and ground materials, sky material and fog colour.
  std::string road, ground, sky, fog;
  /// "trees", "city", "rocks" or "desert".
  std::string scenery;
  /// Resets the player may use.
  int chances;
  std::vector<CourseSegment> segments;
};

/// The races in order: plan n − 1 is "Level" n.
const std::vector<RacePlan>& RacePlans();

/// What is wrong with `plan` (parts of the course that run into each other's bounds,
/// a bend tighter than the cars can take); empty when it holds.
std::vector<std::string> CheckRacePlan(const RacePlan& plan);

/// Metres of road from the start line to the finish line.
double CourseLength(const RacePlan& plan);

/// The root objects of scenes/level<n>.json, n from 1.
std::vector<SceneObject> RaceScene(int race);

/// The materials the courses add.
std::vector<MaterialLook> RaceMaterials();

/// The template of a coin along a course.
SceneObject RaceCoinTemplate();

}  // namespace citygen
