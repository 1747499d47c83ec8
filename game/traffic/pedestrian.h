// A pedestrian on the pavement: walks a loop of corners round its block and waits at
// each corner a while, as if for the lights, then walks on. Its object is named "Male"
// or "Female" and carries an animator whose controller is "Civilian", a trigger that
// tells the player's car it is near, and a solid collider tagged "Hurdles": the car's
// contacts switch the animator on as the car comes near and off as it goes, and a car
// that runs into a pedestrian is wrecked.
//
// The pedestrian walks only while its animator is enabled, so only those around the
// player's car move (and cost anything); the others stand where they are.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/animator.h"

namespace limo {

class Pedestrian : public engine::Behaviour {
  LIMO_COMPONENT(Pedestrian, engine::Behaviour);

 public:
  /// The animator parameter set while walking (false while waiting at a corner).
  static constexpr const char* kWalking = "CanWalk";

  /// Corners of the walk in the parent's space (metres), in walking order; after the
  /// last comes the first again. The height of each is ignored: the walker keeps its own.
  std::vector<engine::Vec3> route;
  /// The corner walked to first.
  int nextCorner = 0;
  /// Metres per second.
  float speed = 1.3f;
  /// Seconds spent at each corner.
  float waitAtCorner = 3.0f;
  /// The legs, swung `stride` metres forward and back of where they stand while walking.
  engine::Ref<engine::GameObject> legLeft;
  engine::Ref<engine::GameObject> legRight;
  float stride = 0.15f;

  void Awake() override;
  void Update() override;

  /// True while standing at a corner.
  bool waiting() const { return waited_ >= 0; }

 private:
  void SwingLegs(float amount);

  engine::Animator* animator_ = nullptr;
  /// Seconds waited at the corner reached, or −1 while walking.
  float waited_ = -1;
  /// Radians of the stride cycle.
  float phase_ = 0;
  engine::Vec3 leftRest_, rightRest_;
};

}  // namespace limo
