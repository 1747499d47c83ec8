// A traffic vehicle's proximity sensor: a trigger volume on a child of the vehicle. The
// player's vehicle or another traffic vehicle entering it halts the vehicle with a horn;
// each such exit drives it on 2 seconds later. Entries are not counted and a scheduled
// drive-on is never cancelled: the vehicle moves on 2 seconds after any exit, even if
// something is still, or again, inside.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/path_follower.h"

namespace limo {

class SoundController;

class TrafficController : public engine::Behaviour {
  LIMO_COMPONENT(TrafficController, engine::Behaviour);

 public:
  /// Seconds from a qualifying exit to the drive-on.
  static constexpr float kDriveOnDelay = 2.0f;

  /// The path follower on the parent object (the vehicle), taken once before the first
  /// frame.
  engine::Ref<engine::PathFollower> ho_move;
  /// Found in the scene once before the first frame; plays the horn.
  engine::Ref<SoundController> soundController;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  /// Drives on.
  void Delay();

  /// The player's vehicle or a traffic vehicle.
  static bool Halts(const engine::Collider& other);
};

}  // namespace limo
