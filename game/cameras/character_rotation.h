// A showroom model turned by dragging a finger across the screen, spinning slowly on its
// own while no finger drags it.
//
// Only the first touch counts, and only in a frame in which it moved: a finger that has
// just touched, rests or lifts leaves the model to its idle spin. Both turns are about
// the model's own vertical axis; a drag to the right turns it the negative way.
#pragma once

#include "engine/core/component.h"

namespace limo {

class CharacterRotation : public engine::Behaviour {
  LIMO_COMPONENT(CharacterRotation, engine::Behaviour);

 public:
  /// Drag turn: degrees per pixel the finger moved this frame, per unit of `speed`,
  /// scaled by the frame time.
  static constexpr float kDragDegreesPerPixel = -0.8f;
  /// Idle spin: degrees per second per unit of `speed` (−0.2 per second at speed 2).
  static constexpr float kIdleDegrees = -0.1f;

  /// Turn rate factor of both the drag and the idle spin.
  float speed = 2.0f;

  void Update() override;
};

}  // namespace limo
