// The player's cockpit on the gameplay scene's main camera: turns the on-screen driving
// buttons and the device tilt into inputs of the player vehicle's controller, writes the
// dashboard (speed, gear, revolution needle, boost bar) and drives the camera it sits on.
//
// Camera states, in order of precedence:
//   orbit       `isEndingPoint` set by the ride and contact handlers: the camera turns
//               about the vehicle at 20 degrees per second while `myCam` eases toward a
//               field of view of 45;
//   fixed view  `Switch` k >= 1: the camera stands at the vehicle's fixed point k-1 (a
//               number past the fixed points, or a point that is gone, falls back to
//               the chase with a warning);
//   chase       `Switch` 0: smoothed pitch and yaw behind the vehicle, pulled in front of
//               whatever in `lineOfSightMask` stands between it and the vehicle.
// Tilt steering runs before all of them, every frame, while the tilt scheme is chosen.
//
// The steering buttons (and their keys) go through SteerButton, not CarSteer: each
// physics step the cockpit eases the steering input towards the button's -1 / 0 / +1 —
// in at the controller's own rate, out along an exponential of `steerRelease` seconds
// so that a short tap still turns the car and a long one lets go without a kick — and
// cuts the lock with speed so that full steering asks no more than `steerGrip` of
// sideways acceleration (m/s²) at the speed driven. The ease pauses while the vehicle
// is taken from the player, and starts again from the centre when it is handed back.
// Without its vehicle (found once at start: the object of the scene's PlayerController)
// the per-frame work stops after tilt steering.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class Image;
class Rigidbody;
class Text;
class VehicleController;
}  // namespace engine

namespace limo {

class VehicleCamera : public engine::Behaviour {
  LIMO_COMPONENT(VehicleCamera, engine::Behaviour);

 public:
  /// The steering scheme: tilt of the device, or the on-screen left and right buttons.
  enum class vehicleConrtrol { TiltControl = 0, ButtonsControl = 1 };

  /// The dashboard widgets, set in the scene.
  struct CarUIClass {
    /// Turned to show the engine revolutions.
    engine::Ref<engine::Image> tachometerNeedle;
    /// The boost bar: its x scale is the boost reserve / 100.
    engine::Ref<engine::Image> barShiftGUI;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> GearText;

    void VisitFields(engine::FieldVisitor& v);
  };

  /// Local x (canvas units) of the back button under each scheme.
  static constexpr float kBackButtonXTilt = -448.4f;
  static constexpr float kBackButtonXButtons = 275.0f;
  /// Orbit speed about the vehicle, degrees per second.
  static constexpr float kOrbitDegreesPerSecond = 20.0f;
  /// Field of view the orbit eases `myCam` toward, and the one it leaves alone, degrees.
  static constexpr float kOrbitFieldOfView = 45.0f;
  static constexpr float kOrbitKeptFieldOfView = 30.0f;
  /// Upward force of a reset (newtons, for one physics step) and its cool-down (seconds).
  static constexpr float kResetForce = 500000.0f;
  static constexpr float kResetCooldown = 2.0f;

  vehicleConrtrol v_Control = vehicleConrtrol::TiltControl;
  engine::Ref<engine::GameObject> backBtn;
  engine::Ref<engine::GameObject> leftBtn;
  engine::Ref<engine::GameObject> rightBtn;
  /// The player vehicle (the object carrying the scene's PlayerController), found at start.
  engine::Ref<engine::GameObject> target;
  /// Smoothing time of the chase camera's angles, seconds.
  float smooth = 0.3f;
  /// Chase distance behind the pivot, metres.
  float distance = 5.0f;
  /// Height of the pivot above the vehicle's origin, metres.
  float height = 1.0f;
  /// Degrees the chase camera looks down, added to the vehicle's pitch.
  float Angle = 20.0f;
  /// The vehicle's fixed camera points, copied from its controller at start.
  std::vector<engine::Ref<engine::GameObject>> cameraSwitchView;
  /// Bits of the layers that block the chase camera's line of sight (0: none).
  int lineOfSightMask = 0;
  CarUIClass CarUI;
  /// Angular velocities of the angle smoothing, degrees per second, kept between frames.
  float yVelocity = 0.0f;
  float xVelocity = 0.0f;
  /// Camera view: 0 chase, k >= 1 fixed point k-1.
  int Switch = 0;
  /// Gear shown on the dashboard, copied from the controller each frame.
  int gearst = 0;
  /// Needle angle, degrees, recomputed each frame.
  float thisAngle = -150.0f;
  /// Seconds left before the next reset is allowed; 0 when ready.
  float restTime = 0.0f;
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::VehicleController> carScript;
  /// Police lights: 0 off, 1 on.
  int PLValue = 0;
  /// While set, the per-frame work stops after tilt steering (set by animations only).
  bool isAnimate = false;
  /// While set, the camera orbits the vehicle (set and cleared by the ride handlers).
  bool isEndingPoint = false;
  /// The camera whose field of view eases during the orbit.
  engine::Ref<engine::Camera> myCam;
  /// Time constant of the button steering's return to the centre, seconds.
  float steerRelease = 0.08f;
  /// Sideways acceleration full button steering may ask for at speed, m/s².
  float steerGrip = 15.0f;
  /// A knock's shake of the chase camera: metres at its start, dying away over seconds.
  float shakeMetres = 0.35f;
  float shakeSeconds = 0.45f;

  /// Sets the controller's forward pedal input (positive while held, 0 on release).
  void CarAccelForward(float amount);
  /// Sets the controller's reverse pedal input (negative while held: brake, then reverse).
  void CarAccelBack(float amount);
  /// Sets the controller's steering input, -1 left … +1 right.
  void CarSteer(float amount);
  /// A steering button held (-1 left, +1 right) or let go (0): the steering input eases
  /// towards it each physics step (see above).
  void SteerButton(float amount);
  /// The steering the buttons ask for now, -1 … +1.
  float steerButtonTarget() const { return steerTarget_; }
  /// Sets the steering input to the accelerometer's x reading in g, unscaled and unclamped.
  void CarSteerGyro();
  /// Sets the controller's hand-brake flag.
  void CarHandBrake(bool HBrakeing);
  /// Sets the controller's boost request flag.
  void CarShift(bool Shifting);
  /// Advances the camera view: chase, fixed point 1 … N, chase again.
  void CameraSwitch();
  /// Shakes the chase camera for `shakeSeconds` (a knock on the car).
  void Shake();
  /// Toggles the police lights in the vehicle's hierarchy; nothing when it has none.
  void PoliceLightSwitch();
  /// Puts a stuck or overturned vehicle back on its wheels (upright, facing the camera's
  /// yaw, pushed up for one physics step), at most once per 2 seconds of cockpit frames.
  void RestCar();
  /// Applies the saved control scheme ("tilt" or "buttons") to the buttons.
  void SetButtonsPosition();
  /// Refreshes the speed (whole units), gear (green number, red "R", white "N"), needle
  /// and boost bar from the controller.
  void ShowCarUI();
  /// Metres from `pivot` along unit `direction` at which the chase camera stands: the
  /// first blocking hit within `distance`, else `distance`.
  float AdjustLineOfSight(engine::Vec3 pivot, engine::Vec3 direction) const;

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  /// The share of full lock the buttons may use at the vehicle's speed, 0 … 1.
  float SpeedLock() const;
  /// A vehicle out of touch mode is driven from the keyboard: the "Vertical" axis into
  /// the pedals, "Horizontal" into the steering, Space for the hand brake and LeftShift
  /// for boost.
  void ReadKeyboard(engine::VehicleController& car) const;

  void AdvanceSwitch();
  void Orbit(float dt);
  void FollowFixedPoint(float dt);
  void Chase(float dt);

  /// What the steering buttons ask for, and the eased input written from it.
  float steerTarget_ = 0.0f;
  float steerEased_ = 0.0f;
  /// The buttons have steered since the last tilt reading: the ease owns the input.
  bool buttonSteering_ = false;
  /// Metres between the vehicle's front and rear axles (0 until found).
  float wheelbase_ = 0.0f;
  /// Seconds of shake left.
  float shakeLeft_ = 0.0f;
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::VehicleCamera::vehicleConrtrol> {
  static constexpr std::string_view names[] = {"TiltControl", "ButtonsControl"};
};
