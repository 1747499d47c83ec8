// An on-screen joystick: a round pad on the canvas. A finger (or the mouse) that goes
// down on the pad holds it until it lifts; while held, the offset of the finger from the
// pad's centre over the pad's radius, clamped to the unit circle, is the reading, and
// the knob (the first child) follows the finger. Released, the reading is (0, 0) and the
// knob returns to the centre.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace limo {

class OnScreenJoystick : public engine::Behaviour {
  LIMO_COMPONENT(OnScreenJoystick, engine::Behaviour);

 public:
  /// Holder of the mouse pointer; fingers use their own ids.
  static constexpr int kMouseHolder = -1;
  static constexpr int kNobody = -2;

  /// Share of the radius around the centre that reads as 0 on each axis.
  float deadZone = 0.12f;

  /// −1 … +1 on each axis: x right, y up (push up to drive on).
  engine::Vec2 value() const { return value_; }
  bool held() const { return holder_ != kNobody; }

  void Update() override;
  void OnDisable() override;

 private:
  void Follow(engine::Vec2 canvasPoint);
  void LetGo();

  int holder_ = kNobody;
  engine::Vec2 value_;
};

}  // namespace limo
