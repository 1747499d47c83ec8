// An animation curve: a function of one variable given by keyframes, as level designers
// write it in scene files (a slide-in's easing, a blend over time).
//
// Keys are kept in increasing order of time. Before the first key the curve holds the
// first key's value and after the last key the last key's value. Between two keys the
// earlier key's interpolation shapes the segment: Smooth is a cubic Hermite spline through
// both values with the earlier key's out-tangent and the later key's in-tangent; Linear is
// a straight line; Constant holds the earlier value up to the later key.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/script/reflection.h"

namespace engine {

enum class CurveInterpolation { Smooth, Linear, Constant };

template <>
struct EnumNames<CurveInterpolation> {
  static constexpr std::string_view names[] = {"Smooth", "Linear", "Constant"};
};

struct CurveKey {
  /// Where the key sits on the curve's input axis (usually seconds or a 0..1 progress).
  float time = 0;
  float value = 0;
  /// Slopes (value per unit of time) arriving at and leaving the key; Smooth segments only.
  float inTangent = 0;
  float outTangent = 0;
  /// Shape of the segment from this key to the next.
  CurveInterpolation interpolation = CurveInterpolation::Smooth;

  bool operator==(const CurveKey&) const = default;

  void VisitFields(FieldVisitor& v) {
    VisitField(v, "time", time);
    VisitField(v, "value", value);
    VisitField(v, "inTangent", inTangent);
    VisitField(v, "outTangent", outTangent);
    VisitField(v, "interpolation", interpolation);
  }
};

class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<CurveKey> k) : keys(k) {}

  /// A straight line from (t0, v0) to (t1, v1), flat outside that span.
  static Curve Linear(float t0, float v0, float t1, float v1);

  /// The curve's value at `t`; 0 for a curve without keys.
  float Evaluate(float t) const;

  /// In increasing order of time.
  std::vector<CurveKey> keys;

  bool operator==(const Curve&) const = default;

  void VisitFields(FieldVisitor& v) { VisitField(v, "keys", keys); }
};

}  // namespace engine
