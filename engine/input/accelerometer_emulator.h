// A phone's accelerometer, emulated on a desktop: the left/right arrow keys (or A/D) and
// a game controller's left stick tilt the device sideways; let go, it eases back to
// level. Readings are in g along the device's axes, held in landscape: x is the sideways
// tilt (−1 full left … +1 full right) and a level device reads (0, 0, −1).
#pragma once

#include "engine/core/math.h"

namespace engine {

class AccelerometerEmulator {
 public:
  /// Seconds for the tilt to cover 63 % of the way to its target while a key or the
  /// stick is held.
  float tiltTime = 0.15f;
  /// Seconds for the tilt to cover 63 % of the way back to level once let go.
  float levelTime = 0.25f;
  /// Stick readings smaller than this count as a centred stick.
  float stickDeadZone = 0.15f;

  /// Eases the tilt for `seconds` towards `keys` (−1, 0 or +1 from the keys held) plus
  /// `stick` (the stick's x, −1 … +1), together clamped to −1 … +1.
  void Advance(float seconds, float keys, float stick);
  /// Sideways tilt, −1 … +1.
  float tilt() const { return tilt_; }
  /// The emulated reading in g: (tilt, 0, −√(1 − tilt²)).
  Vec3 reading() const;
  /// Back to level at once.
  void Reset() { tilt_ = 0; }

 private:
  float tilt_ = 0;
};

}  // namespace engine
