// A driver for the player's vehicle: added to the vehicle (the object carrying the
// PlayerController) to play a level headless or in a demonstration.
//
// It drives only through the cockpit's own operations on the scene's VehicleCamera —
// the pedals, the steering, the hand brake — exactly as the on-screen buttons would,
// and never moves the vehicle or touches its physics. Each physics step it:
//   - waits, pedals released, while the vehicle is frozen (passengers boarding at the
//     pick-up, leaving at the destination, a game over);
//   - takes the goal from FindRouteGoal (route points, then the ride's pick-up, then its
//     destination) and steers towards it;
//   - sets a target speed: the cruise speed, less in a turn, less on the approach to a
//     route point and down to `arrivalSpeed` on the approach to a trigger;
//   - for an obstacle (an object with one of `avoidTags`) seen by its look-ahead rays
//     (cast every other step while the last look found the way clear) it looks for
//     the heading nearest the goal along which both front corners pass clear of
//     anything solid and stay off the pavements (ground higher than the road under the
//     vehicle), and takes it at a walking pace, turning back only once the obstacle is
//     behind its rear; with no such heading it brakes and steers away from the
//     obstacle's side;
//   - when the vehicle makes no headway (pressing on at walking pace, or no nearer to
//     the goal for `noProgressSeconds`), reverses for `reverseSeconds` with the wheels
//     turned the other way, then drives on;
//   - answers the crash pop-up the way a player would: continue (`maxContinues` times),
//     then end the level; in free mode continue a ride and drive on while roaming;
//     and the first gameplay's steering choice: the buttons.
// In free mode a FreeModePilot on the vehicle (added when missing) chooses the goals —
// ride markers, pumps, the ride's pick-up and destination along the roads — and
// answers the free-mode panels.
// The steering is written again after the frame's per-frame updates, so that the tilt
// scheme's accelerometer steering does not override it. No wall clock and no random
// numbers: the same scene gives the same drive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/gameplay/route_arrow.h"
#include "game/progress/names.h"

namespace engine {
class Rigidbody;
class VehicleController;
}  // namespace engine

namespace limo {

class FreeModePilot;
class LevelManager;
class UIManager;
class VehicleCamera;

class Autopilot : public engine::Behaviour {
  LIMO_COMPONENT(Autopilot, engine::Behaviour);

 public:
  enum class Mode { Driving, Reversing, Waiting, Idle };

  /// Top speed on a straight, metres per second.
  float cruiseSpeed = 12.0f;
  /// Speed at a bearing of 60 degrees or more, metres per second.
  float cornerSpeed = 4.0f;
  /// Speed at which it rolls into a pick-up or destination trigger, metres per second.
  float arrivalSpeed = 3.0f;
  /// Deceleration its approaches are planned with, metres per second squared.
  float planDeceleration = 3.0f;
  /// Ground-plane metres within which a route point counts as reached.
  float reachDistance = 6.0f;
  /// Shortest look-ahead of the obstacle rays, metres (longer at speed).
  float lookAhead = 10.0f;
  /// Objects with these tags are steered round.
  std::vector<std::string> avoidTags{std::string(tags::kHurdles), std::string(tags::kTrafficVehicle)};
  /// Seconds of pressing on at walking pace before it backs off.
  float stuckSeconds = 1.5f;
  /// Seconds without getting 1 metre nearer to the goal before it backs off.
  float noProgressSeconds = 10.0f;
  /// Seconds of a back-off.
  float reverseSeconds = 1.5f;
  /// Continues taken from the crash pop-up before it ends the level instead.
  int maxContinues = 1;
  /// Scaled seconds it looks at the crash pop-up before pressing a button.
  float popUpSeconds = 1.0f;

  /// Finds the cockpit and measures the vehicle's front.
  void Start() override;
  /// One driving decision per physics step.
  void FixedUpdate() override;
  /// Writes the steering again over the tilt scheme's.
  void LateUpdate() override;

  Mode mode() const { return mode_; }
  /// The goal of the last decision.
  const RouteGoal& goal() const { return goal_; }
  /// Back-offs so far.
  int reversals() const { return reversals_; }
  /// Continues taken from the crash pop-up so far.
  int continuesTaken() const { return continues_; }

 private:
  /// The vehicle is held in place (kinematic body or driving taken away).
  bool Frozen() const;
  void Drive(float dt);
  void Reverse(float dt);
  /// Distance (metres) to the nearest obstacle ahead within `range`, in `side` the way
  /// to steer round it (−1 left, +1 right) and in `obstacle` its object; a negative
  /// distance when clear.
  float ProbeObstacle(float range, float& side, engine::GameObject*& obstacle) const;
  /// The heading (degrees from straight ahead, positive right) nearest `goalBearing`
  /// along which the front and both front corners are clear of solid colliders for
  /// `range` metres; false when none is.
  bool FindClearHeading(float range, float goalBearing, float& heading) const;
  /// The height (metres) of the ground under `at`, other than the vehicle itself.
  bool GroundHeight(engine::Vec3 at, float& height) const;
  /// Presses the pedals and turns the wheels through the cockpit.
  void Apply(float gas, float reverse, float steer, bool handBrake);
  void StartReversing();
  void ResetProgress();
  void AnswerCrashPopUp(float dt);
  void AnswerSteeringChoice();
  void MeasureFront();
  /// Where the look-ahead rays start, in the vehicle's own axes (metres).
  engine::Vec3 ProbeOrigin() const;

  engine::Ref<VehicleCamera> cockpit_;
  engine::Ref<engine::VehicleController> controller_;
  engine::Ref<engine::Rigidbody> body_;
  /// The scene's UI manager (for the crash pop-up) and level setup (for the ride's
  /// goals), each looked for again while missing.
  engine::Ref<UIManager> ui_;
  engine::Ref<LevelManager> levels_;
  RideTriggers triggers_;
  /// Free mode only: where the goals come from.
  engine::Ref<FreeModePilot> freePilot_;
  /// The middle of the vehicle's front face, in its own axes, metres.
  engine::Vec3 front_{0, 0.5f, 2.5f};
  /// The obstacle of the way round being taken, and its side (−1 left, +1 right).
  engine::Ref<engine::GameObject> detourObstacle_;
  float detourSide_ = 0;
  /// Height (metres, own axes) of the look-ahead rays: a little above the body's bottom.
  float probeHeight_ = 0.5f;
  /// The last look-ahead found nothing to steer round; the next step looks again.
  bool wayClear_ = false;
  bool lookNext_ = true;
  /// Half the vehicle's width, metres (from its box colliders).
  float halfWidth_ = 0.9f;
  Mode mode_ = Mode::Waiting;
  RouteGoal goal_;
  engine::Ref<engine::GameObject> progressGoal_;
  engine::Vec3 progressPosition_;
  float bestDistance_ = 0;
  float progressTimer_ = 0;
  float stuckTimer_ = 0;
  float reverseTimer_ = 0;
  float reverseSteer_ = 0;
  float steer_ = 0;
  float popUpTimer_ = 0;
  int reversals_ = 0;
  int continues_ = 0;
};

}  // namespace limo
