// Watches a vehicle's four wheels each frame: shows the skid marks while all four touch
// the ground, and puts a vehicle that stays off the ground (flipped, stuck on a kerb,
// fallen off the road) back at the level's start point.
//
// It sits on a child object of the vehicle; the vehicle is that parent object. The
// off-ground count is per frame, not per second: it grows by 0.3 in each frame in which
// any of the first four wheels is in the air and passes 100 on the 334th such frame in a
// row. From then on the vehicle is put back in every frame until all four wheels touch
// again (the move leaves the count as it is). A vehicle put back stands still: its rigid
// body, if it has one, loses its velocity and spin.
//
// Needs the object tagged "StartPoint" (found once at start) and four wheel colliders at
// the front of `colliders`; without either it does nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class WheelCollider;
}

namespace limo {

class IsWheelsOnGround : public engine::Behaviour {
  LIMO_COMPONENT(IsWheelsOnGround, engine::Behaviour);

 public:
  /// Added to `timeTicks` in each frame with a wheel off the ground.
  static constexpr float kTicksPerFrame = 0.3f;
  /// `timeTicks` above which the vehicle is put back at the start point.
  static constexpr float kTicksToReset = 100.0f;

  /// The vehicle's wheels; the first four are checked.
  std::vector<engine::Ref<engine::WheelCollider>> colliders;
  /// Off-ground count (see the top of this file); 0 while all four wheels touch.
  float timeTicks = 0.0f;
  /// The object tagged "StartPoint", found at start.
  engine::Ref<engine::GameObject> StartPoin;
  /// The skid-mark effect, active only while all four wheels touch.
  engine::Ref<engine::GameObject> Skidmarks;
  /// Request to put the vehicle back at the start point this frame.
  bool isstartpointonce = false;

  void Start() override;
  void Update() override;

 private:
  /// The first four entries of `colliders` are wheels that still exist.
  bool HasFourWheels() const;
  void PutBackAtStart();
};

}  // namespace limo
