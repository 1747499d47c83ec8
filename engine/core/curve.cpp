#include "engine/core/curve.h"

namespace engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{t0, v0, slope, slope, CurveInterpolation::Linear}, {t1, v1, slope, slope, CurveInterpolation::Linear}};
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  // Curves have a handful of keys: a forward scan finds the segment and stays well
  // defined even if a file lists its keys out of order.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const CurveKey& a = keys[i];
    const CurveKey& b = keys[i + 1];
    if (t >= b.time) continue;
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (t - a.time) / span;
    switch (a.interpolation) {
      case CurveInterpolation::Constant:
        return a.value;
      case CurveInterpolation::Linear:
        return a.value + (b.value - a.value) * s;
      case CurveInterpolation::Smooth: {
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2 * s3 - 3 * s2 + 1;
        float h10 = s3 - 2 * s2 + s;
        float h01 = -2 * s3 + 3 * s2;
        float h11 = s3 - s2;
        return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
      }
    }
  }
  return keys.back().value;
}

}  // namespace engine
