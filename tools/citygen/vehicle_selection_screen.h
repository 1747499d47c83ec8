// The career menu's limousine showroom and its vehicle selection screen, laid out from
// the limousine list (vehicles.h) and the shop's price tables:
//
//   templates/Limo_Showroom.json      the turntable with every limousine's display model
//                                     (only the first shown) and the stickers they wear
//   templates/Vehicle_Selection.json  the screen over it: the shown limousine's panel
//                                     (title, top speed, power, handling), stickers,
//                                     arrows, the lock and BUY, the body colours, a button
//                                     per limousine, BACK and CONTINUE
//
// The menu scene places the showroom at its top and the screen in its canvas, and wires
// what lies outside the screen: the display models and bodies the screen shows and
// paints, the loading panel, the hub, the purchase pop-up, where BACK goes and the
// showroom's stickers that the sticker buttons change.
#pragma once

#include <string>

#include "tools/citygen/scene_object.h"

namespace citygen {

inline constexpr const char* kShowroom = "Limo_Showroom";
inline constexpr const char* kVehicleSelection = "Vehicle_Selection";

/// Name of limousine `index`'s objects in the screen ("Stats/<name>", "Names/<name>").
std::string SelectionEntryName(std::size_t index);

SceneObject LimoShowroomTemplate();
SceneObject VehicleSelectionTemplate();

}  // namespace citygen
