// The City template: the whole town as one object that a gameplay scene places once.
//
//   City
//     Static        everything that never moves, combined by a StaticBatch: the ground,
//                   the meadow beyond the walls, road markings, blocks with their
//                   buildings, parks, street furniture and lights, fuel stations, the
//                   edge pavements and the bounding walls "Bounds North|South|East|West"
//     Fuel Pumps    "Fuel Pump k": triggers tagged "Fuel" (outside the batch: the refill
//                   offer hides a pump for a while)
//     RoadGraph     empty marker objects for routes, traffic and an autopilot; see
//                   docs/city.md
#pragma once

#include "tools/citygen/scene_object.h"

namespace citygen {

/// The root object of templates/City.json.
SceneObject CityTemplate();

}  // namespace citygen
