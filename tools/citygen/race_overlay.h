// The race overlay, templates/Race_UI.json: race time, best time, checkpoints, chances,
// coins and the ghost's gap at the top; the pause button; the on-screen joystick and the
// on-screen buttons (one set shows, as the player chose); the pause, end and finish
// menus of the race overlay component on its root.
#pragma once

#include "tools/citygen/scene_object.h"

namespace citygen {

/// The template's name, and the paths of its objects that the race scene wires to.
inline constexpr const char* kRaceUi = "Race_UI";

SceneObject RaceOverlayTemplate();

}  // namespace citygen
