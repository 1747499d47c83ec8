/*
 * Eases angles in degrees and rotations one step at a time, keeping no state: SmoothDampAngle
 * takes its goal from DeltaAngle and updates the caller's velocity.
 */
#include "game/vehicle/angle_smoothing.h"

#include <algorithm>
#include <cmath>

namespace limo {

float DeltaAngle(float current, float target) {
  // fmod keeps the sign of the difference: 350 to 10 gives -340, which becomes 20.
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0) delta += 360.0f;
  return delta > 180.0f ? delta - 360.0f : delta;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  if (deltaTime <= 0) return current;
  // The goal may pass 360: 350 to 10 aims at 370.
  const float goal = current + DeltaAngle(current, target);
  const float time = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / time;
  const float x = omega * deltaTime;
  // Padé approximation of exp(-x): exact enough for any frame much shorter than `time`.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - goal;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = goal + (change + temp) * decay;
  // Both tests agree when the step has passed the goal, so it stops there.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    velocity = 0.0f;
  }
  return output;
}

engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
  t = engine::Clamp01(t);
  // Negating a quaternion keeps its rotation, so a negative dot flips b to the nearer form.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  const float sign = dot < 0 ? -1.0f : 1.0f;
  const engine::Quat blend{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                           a.w + (sign * b.w - a.w) * t};
  return blend.Normalized();
}

}  // namespace limo
