// An object that slides in from a displacement to its place along a curve, once, and then
// removes this component.
//
// Before the first frame the object's place is kept as `targetToReach` and, when
// `QuickSlideOnEnable` is set, the object is moved by `quickSlideDistance` in its own
// axes (once, not on later enablings). Each frame the object closes the fraction
// `curve`(`incrementStep`), clamped to 0 … 1, of its remaining gap to the place — a
// curve of 1 everywhere lands it in the first frame — and the step then grows by
// `speed` × frame time. The frame the step reaches 1 the component is destroyed at the
// end of the frame; the object keeps its last position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class curveMove : public engine::Behaviour {
  LIMO_COMPONENT(curveMove, engine::Behaviour);

 public:
  /// Step to the fraction of the remaining gap closed in a frame; without keys it reads
  /// 0 and the object stays displaced.
  engine::Curve curve;
  /// Growth of the step per second (at 1 the slide lasts about a second).
  float speed = 1.0f;
  /// The object's place, world metres, set before the first frame.
  engine::Vec3 targetToReach;
  /// Progress of the slide, 0 … 1.
  float incrementStep = 0.0f;
  /// The object itself, set before the first frame.
  engine::Ref<engine::GameObject> thisTransform;
  /// Whether the object starts displaced by `quickSlideDistance`.
  bool QuickSlideOnEnable = true;
  /// Starting displacement in the object's own axes (canvas units on a panel).
  engine::Vec3 quickSlideDistance{-200.0f, 0.0f, 0.0f};

  void Start() override;
  void Update() override;
};

}  // namespace limo
