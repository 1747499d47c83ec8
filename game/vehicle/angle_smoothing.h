// Angle and rotation easing for the cockpit camera.
#pragma once

#include "engine/core/math.h"

namespace limo {

/// Signed shortest turn from `current` to `target`, degrees in (-180, 180].
float DeltaAngle(float current, float target);

/// One step of a critically damped spring from `current` toward `target` (degrees, the
/// shorter way around), with no speed limit. `velocity` (degrees per second) is kept by
/// the caller between steps; `smoothTime` is roughly the seconds to reach the target
/// (at least 0.0001). A step of 0 seconds (a paused game) changes nothing. Never
/// overshoots the target.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

/// Normalised linear blend from `a` toward `b` along the shorter way; `t` clamped to 0 … 1.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t);

}  // namespace limo
