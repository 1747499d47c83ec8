// Keeps an arcade vehicle level, opens its doors while it flies, and makes its hits
// heard and seen.
//
// Each frame a ray looks for ground within 5 m straight below the vehicle's origin:
//   ground    `carInAir` false; "doorState" goes false once 1.5 s have passed since it
//             was last written, and the body's rotation is pulled 30 % of the way toward
//             level (same yaw, no pitch or roll);
//   none      `carInAir` true and "doorState" true; while the first wheel of `carControl`
//             is off the ground the rotation is pulled 31 % of the way toward level.
// So the doors close 1.5 s after the landing. When a collision begins, at most once per
// 0.5 s: "carHit" plays and, unless the other collider's object is named "…Finish…",
// a `hitParticleTemplate` copy stands at each contact point for 2 s. "start" plays
// before the first frame. Times are seconds since the level was loaded.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace limo {

class Car;

class CarRayControl : public engine::Behaviour {
  LIMO_COMPONENT(CarRayControl, engine::Behaviour);

 public:
  /// Metres below the vehicle within which ground counts as under it.
  static constexpr float kGroundRay = 5.0f;
  /// Seconds "doorState" stays true after the last airborne frame.
  static constexpr float kDoorHold = 1.5f;
  /// Seconds between two hit sounds (and spark showers).
  static constexpr float kHitSoundGap = 0.5f;
  /// Seconds a spark effect lives.
  static constexpr float kSparkLife = 2.0f;
  /// Share of the way toward level the rotation moves each frame, on the ground and in
  /// the air.
  static constexpr float kLevelOnGround = 0.3f;
  static constexpr float kLevelInAir = 0.31f;

  /// True while no ground lies within 5 m below the vehicle.
  bool carInAir = false;
  /// The vehicle's own rigid body, taken at start.
  engine::Ref<engine::Rigidbody> rigidbody;
  /// Has the boolean parameter "doorState", true while the vehicle is airborne.
  engine::Ref<engine::Animator> Playeranimator;
  /// Spark effect copied to each contact point of a hit.
  engine::Ref<engine::GameObject> hitParticleTemplate;
  /// The vehicle's own Car, taken at start; only its first wheel is used.
  engine::Ref<Car> carControl;
  /// Seconds since level load at which "doorState" was last written.
  float lastOpenTime = 0.0f;
  /// Seconds since level load at which a hit sound last played.
  float lastHitSoundTime = 0.0f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void SetDoorState(bool open, float now);
  /// Pulls the body's rotation `share` of the way toward the same yaw with no pitch or roll.
  void PullLevel(float share);
  /// The first wheel of `carControl` is off the ground (false without one).
  bool FirstWheelInAir() const;
};

}  // namespace limo
