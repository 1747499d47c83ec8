// Turns SDL's events into the engine's input events: keys by their label, the mouse as
// the pointer, fingers as touches with small stable ids, in the window's drawable
// pixels (origin top left, y down), and a game controller's sticks, triggers and buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace engine {

/// The engine's key for an SDL key code, Key::None for keys the game does not know.
Key KeyFromSdl(SDL_Keycode code);
/// The engine's controller button for SDL's game-controller button, or nothing.
std::optional<ControllerButton> ControllerButtonFromSdl(int button);

class SdlInputTranslator {
 public:
  /// The input event for `event`, or nothing for events input does not take (window
  /// events are the loop's; mouse events SDL makes up from touches are dropped, so that
  /// a finger is not also the mouse). `pixelScale` is drawable pixels per window
  /// coordinate; `drawable` the drawable size that touches' 0..1 positions span.
  std::optional<InputEvent> Translate(const SDL_Event& event, Vec2 pixelScale, Vec2 drawable);

 private:
  /// Our id for SDL's finger: the lowest not in use while it is down.
  int FingerId(SDL_FingerID finger, bool lifting);

  std::vector<SDL_FingerID> fingers_;  // SDL's finger at each of our ids
  std::vector<bool> used_;             // the id is held by a finger that is down
};

}  // namespace engine
