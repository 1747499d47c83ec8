// A traffic vehicle's proximity sensor: a trigger volume on a child of the vehicle. The
// player's vehicle or another traffic vehicle entering it halts the vehicle with a horn;
// each such exit drives it on 2 seconds later, unless another (or the same) vehicle is
// inside by then: a vehicle never drives on into one in front of it, and the next exit
// tries again.
//
// The volume looks the way the vehicle moves (towards its path's next waypoint), which
// through a corner is ahead of the way its bonnet points while it turns: a vehicle
// halted just round a corner is seen before the one behind it drives into it. A vehicle
// drives straight at its next waypoint, so that way stays the same from one waypoint to
// the next: it is worked out again only when the waypoint changes (another one, another
// path, or the same one moved).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/path_follower.h"

namespace limo {

class SoundController;

class TrafficController : public engine::Behaviour {
  LIMO_COMPONENT(TrafficController, engine::Behaviour);

 public:
  /// Seconds from a qualifying exit to the drive-on.
  static constexpr float kDriveOnDelay = 2.0f;
  /// Degrees the volume may be off the way of motion before it is turned to it.
  static constexpr float kAlignTolerance = 0.5f;

  /// The path follower on the parent object (the vehicle), taken once before the first
  /// frame.
  engine::Ref<engine::PathFollower> ho_move;
  /// The run's sound controller, taken once before the first frame; plays the horn.
  engine::Ref<SoundController> soundController;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  /// Drives on, when no vehicle that halts it is inside.
  void Delay();

  /// The player's vehicle or a traffic vehicle.
  static bool Halts(const engine::Collider& other);

 private:
  /// The halting colliders inside the volume; a destroyed or deactivated one counts as
  /// gone.
  std::vector<engine::Ref<engine::Collider>> inside_;
  /// The trigger volume on this object.
  engine::Ref<engine::Collider> volume_;
  /// The way of motion (world, on the ground plane) towards waypoint `alongTarget_` of
  /// `alongPath_`, standing at `alongGoal_`, while `alongKnown_`.
  engine::Ref<engine::WaypointPath> alongPath_;
  int alongTarget_ = -1;
  engine::Vec3 alongGoal_;
  bool alongKnown_ = false;
  engine::Quat along_;
};

}  // namespace limo
