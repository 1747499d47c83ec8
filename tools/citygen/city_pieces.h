// The pieces the city is built of, each a template in content/templates/: road
// markings, pavement slabs, buildings, trees, street furniture, fuel stations and the
// bounding walls. Every piece that stands in the way carries a static box collider.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/scene_object.h"

namespace citygen {

struct Piece {
  /// Template name (and file name under content/templates/).
  std::string name;
  /// What it is, for the comment at the top of its file.
  std::string description;
  SceneObject root;
};

/// Every piece template, in a fixed order.
std::vector<Piece> CityPieces();

/// The road lit ahead of a car whose front bumper is at `front` metres along its +Z, on
/// the road the car stands on; drawn only when the weather look shows "HeadBeam".
SceneObject HeadlightBeams(double front);

/// `local` turned by `yawDegrees` about +Y, as a yaw rotation places it.
V3 RotateY(V3 local, double yawDegrees);

// Where the fuel-station template puts things, in its own space (+Z towards the road).
/// Centre of the fuel pump trigger: the island and the bays on both sides of it.
inline constexpr V3 kFuelPumpCentre{0, 0, 4};
/// Size of that trigger, metres.
inline constexpr V3 kFuelPumpTrigger{9, 3, 7};
/// The bay on the station's right-hand side: where a car stops to fill up.
inline constexpr V3 kFuelBay{2.5, 0, 4};

}  // namespace citygen
