// The player vehicle's contact handler: every contact of the limousine with the level
// goes through it — the pick-up and destination of a ride, free-mode ride points, fuel
// pumps, rings and stars, pedestrians whose animation it switches, and obstacles that
// damage the vehicle. It owns the two operations that freeze the vehicle and end a ride
// in failure: DisablePlayerControls and GameOver.
//
// It sits on the vehicle's object next to its Rigidbody, VehicleController and
// HealthManager; the vehicle's child "Collision" is switched off while it is frozen.
//
// Triggers entered, tested in this order (names as case-sensitive substrings of the
// trigger object's name, tags exactly; the tag tests form one chain, the first match acts):
//   name "LevelFinish"        race overlay finish hook; this component disables itself
//   name "Bounds" (once)      race overlay end hook
//   name "Male"/"Female"      its Animator enabled (disabled again on exit)
//   tag "TargetTask"          pick-up: frozen and snapped onto the car spot, boarding
//   tag "FreeModeTask"        frozen, the free-mode ride offer shown
//   tag "FinalDestination"    destination: frozen on the car spot, passengers out
//   tag "Fuel"                the refill pop-up for that pump
//   tag "GreenPointer"        a ring: counted and removed
//   tag "Star"                a star: effect left in its place, star removed, counted
// A collision with an object tagged "Hurdles" costs one health point unless the vehicle
// is invincible; the last one ends the ride as a crash.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class LevelManager;
class SoundController;
class UIManager;
class VehicleCamera;

class PlayerController : public engine::Behaviour {
  LIMO_COMPONENT(PlayerController, engine::Behaviour);

 public:
  /// Found by searching the scene once before the first frame (and again at game over).
  engine::Ref<UIManager> ui_manager;
  /// May be missing: every sound is skipped then.
  engine::Ref<SoundController> soundController;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<VehicleCamera> vehicleCamera;
  /// The effect copied where a star is collected.
  engine::Ref<engine::GameObject> starParticlesEffect;
  /// The vehicle's reset placement, used by the free-mode ride offer.
  engine::Ref<engine::GameObject> initialPosition;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  /// Freezes the vehicle: controls panel hidden, "Collision" child off, pedals and
  /// steering released, speed 0, rigid body kinematic, driving off.
  void DisablePlayerControls();
  /// Ends the ride in failure (`isTime`: time-out, else crash): crash pop-up in 4 s,
  /// fuel burn stopped, vehicle frozen, camera orbiting, time-out or crash image shown,
  /// countdown halted, vehicles button hidden, crash sounds.
  void GameOver(bool isTime);
  /// Lets the camera follow the vehicle again.
  void DelayResetCam();

  /// The out-of-bounds hook has run in this scene.
  bool outOfBoundsHandled() const { return doOnce; }

 private:
  void PickUpReached(engine::GameObject& trigger);
  void DestinationReached();
  void StarCollected(engine::GameObject& star);

  bool doOnce = false;
};

}  // namespace limo
