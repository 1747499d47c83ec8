#include "engine/input/accelerometer_emulator.h"

#include <cmath>

namespace engine {

void AccelerometerEmulator::Advance(float seconds, float keys, float stick) {
  if (std::fabs(stick) < stickDeadZone) stick = 0;
  float target = Clamp(keys + stick, -1.0f, 1.0f);
  // Exponential easing is independent of the frame rate: two half frames cover the same
  // way as one whole frame.
  float timeConstant = target != 0 ? tiltTime : levelTime;
  if (seconds <= 0) return;
  float k = timeConstant > 0 ? 1.0f - std::exp(-seconds / timeConstant) : 1.0f;
  tilt_ += (target - tilt_) * k;
}

Vec3 AccelerometerEmulator::reading() const {
  float x = Clamp(tilt_, -1.0f, 1.0f);
  return {x, 0, -std::sqrt(1.0f - x * x)};
}

}  // namespace engine
