// An object that slides from a start offset back to its place along a curve, once, and
// then switches itself off.
//
// Before the first frame the object's place is kept as `target`, the object is moved by
// `startFrom` in its own axes, and `startFrom` becomes that world start point. Each frame
// the progress is the curve read at (previous progress + frame time) × `transSpeed`: the
// progress feeds back into the curve's input, so with y = x and `transSpeed` 1 it grows by
// the frame time, and with `transSpeed` 2 it doubles and adds twice the frame time. Once
// the progress reaches 1 the object stands at `target` and the component disables itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"

namespace limo {

class curveExample : public engine::Behaviour {
  LIMO_COMPONENT(curveExample, engine::Behaviour);

 public:
  /// The object's place (the end point), world metres, set before the first frame.
  engine::Vec3 target;
  /// The start offset in the object's own axes; the world start point once started.
  engine::Vec3 startFrom;
  /// Progress input to progress value; without keys it reads 0 and the object stays at
  /// the start.
  engine::Curve speed;
  /// Scale of the curve's input.
  float transSpeed = 1.0f;
  /// Progress, 0 at the start point and 1 at `target` (values outside hold the ends).
  float ticks = 0.0f;

  void Start() override;
  void Update() override;
};

}  // namespace limo
