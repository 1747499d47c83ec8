#include "game/gameplay/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/freemode/free_mode_pilot.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/resources/crash_pop_up.h"
#include "game/vehicle/vehicle_camera.h"
#include "game/vehicle/vehicle_settings.h"

namespace limo {

namespace {

/// Degrees of bearing that turn the wheels fully.
constexpr float kFullSteerBearing = 25.0f;
/// Bearing at which the target speed has fallen to the corner speed, degrees.
constexpr float kCornerBearing = 60.0f;
/// Metres per second under which pressing on counts as being stuck.
constexpr float kStuckSpeed = 0.5f;
/// Metres per second above which the reverse pedal is used to brake; below it the
/// controller would take the reverse pedal as a wish to back up.
constexpr float kBrakeAboveSpeed = 2.0f;
/// Metres per second over the target speed tolerated before braking.
constexpr float kBrakeMargin = 1.5f;
/// Metres nearer to the goal that count as headway.
constexpr float kHeadwayMetres = 1.0f;
/// Metres kept between the front and an obstacle when braking for it.
constexpr float kObstacleGap = 2.5f;
/// Degrees either side of straight ahead of the outer look-ahead rays.
constexpr float kProbeSpreadDegrees = 12.0f;
/// Metres in front of the measured front face where the rays start.
constexpr float kProbeMargin = 0.3f;
/// Metres above the bottom of the body the rays run at: low enough for a road
/// barrier or a cone, above the pavement's kerb.
constexpr float kProbeAboveBottom = 0.2f;
/// Reverse pedal of a back-off (negative: backwards).
constexpr float kReversePedal = -0.7f;
/// Widest heading, either side of straight ahead, tried for a way round an obstacle,
/// and the step between the headings tried, degrees.
constexpr float kDetourDegrees = 40.0f;
constexpr float kDetourStepDegrees = 5.0f;
constexpr int kDetourHeadings = static_cast<int>(2 * kDetourDegrees / kDetourStepDegrees) + 1;
/// Metres beside each front corner that the look-ahead rays watch.
constexpr float kProbeClearance = 0.3f;
/// Metres of clearance looked for beside each front corner on a way round.
constexpr float kDetourClearance = 0.7f;
/// Speed while taking a way round an obstacle, metres per second (at most).
constexpr float kDetourSpeed = 5.0f;
/// Metres behind the rear an obstacle's middle must be before a way round is over.
constexpr float kDetourPassedMetres = 2.0f;
/// Ground metres from an obstacle beyond which its way round is over whatever the
/// heading (the vehicle turned away from it).
constexpr float kDetourForgetMetres = 15.0f;
/// Metres the ground may rise above the road under the vehicle before it counts as a
/// kerb (pavements stand 0.15 m above the road).
constexpr float kKerbRise = 0.08f;
/// Metres above a point from which the ground under it is looked for, and how far down.
constexpr float kGroundProbeHeight = 2.0f;
constexpr float kGroundProbeDepth = 4.0f;

engine::Vec3 Flat(engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}.Normalized(); }

/// Speed (m/s) from which a car decelerating at `deceleration` stops in `metres`.
float StoppingSpeed(float metres, float deceleration) { return std::sqrt(2.0f * deceleration * std::max(0.0f, metres)); }

float GroundDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The point of `shape` furthest along its object's +Z, in that object's unscaled axes.
engine::Vec3 ShapeFront(const engine::ColliderShape& shape) {
  switch (shape.kind) {
    case engine::ShapeKind::Box:
      return shape.center + engine::Vec3{0, 0, shape.size.z * 0.5f};
    case engine::ShapeKind::Sphere:
      return shape.center + engine::Vec3{0, 0, shape.radius};
    case engine::ShapeKind::Capsule:
      return shape.center +
             engine::Vec3{0, 0, shape.direction == engine::CapsuleDirection::Z ? shape.height * 0.5f : shape.radius};
    case engine::ShapeKind::Mesh:
      break;
  }
  return shape.center;
}

}  // namespace

LIMO_REGISTER(Autopilot)
void Autopilot::Reflect(engine::TypeBuilder<Autopilot>& t) {
  t.Field("cruiseSpeed", &Autopilot::cruiseSpeed)
      .Field("cornerSpeed", &Autopilot::cornerSpeed)
      .Field("arrivalSpeed", &Autopilot::arrivalSpeed)
      .Field("planDeceleration", &Autopilot::planDeceleration)
      .Field("reachDistance", &Autopilot::reachDistance)
      .Field("lookAhead", &Autopilot::lookAhead)
      .Field("avoidTags", &Autopilot::avoidTags)
      .Field("stuckSeconds", &Autopilot::stuckSeconds)
      .Field("noProgressSeconds", &Autopilot::noProgressSeconds)
      .Field("reverseSeconds", &Autopilot::reverseSeconds)
      .Field("maxContinues", &Autopilot::maxContinues)
      .Field("popUpSeconds", &Autopilot::popUpSeconds);
}

void Autopilot::Start() {
  cockpit_ = world()->FindObjectOfType<VehicleCamera>();
  controller_ = gameObject().GetComponent<engine::VehicleController>();
  body_ = gameObject().GetComponentInParent<engine::Rigidbody>();
  if (Constants::gameMode == GameMode::Free) {
    freePilot_ = gameObject().GetComponent<FreeModePilot>();
    if (!freePilot_) freePilot_ = gameObject().AddComponent<FreeModePilot>();
  }
  MeasureFront();
}

void Autopilot::MeasureFront() {
  bool found = false;
  for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true)) {
    const engine::ColliderShape shape = collider->shape();
    if (collider->isTrigger || shape.kind == engine::ShapeKind::Mesh) continue;
    const engine::Vec3 world = collider->transform().TransformPoint(ShapeFront(shape));
    const engine::Vec3 local = transform().InverseTransformPoint(world);
    if (!found || local.z > front_.z) front_ = local;
    if (shape.kind == engine::ShapeKind::Box) {
      const engine::Vec3 side = collider->transform().TransformPoint(shape.center + engine::Vec3{shape.size.x * 0.5f, 0, 0});
      halfWidth_ = std::max(halfWidth_, std::fabs(transform().InverseTransformPoint(side).x));
      const engine::Vec3 bottom = collider->transform().TransformPoint(shape.center - engine::Vec3{0, shape.size.y * 0.5f, 0});
      const float lowest = transform().InverseTransformPoint(bottom).y;
      probeHeight_ = found ? std::min(probeHeight_, lowest + kProbeAboveBottom) : lowest + kProbeAboveBottom;
    }
    found = true;
  }
}

engine::Vec3 Autopilot::ProbeOrigin() const {
  return engine::Vec3{front_.x, std::min(front_.y, probeHeight_), front_.z + kProbeMargin};
}

void Autopilot::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (!cockpit_) cockpit_ = world()->FindObjectOfType<VehicleCamera>();
  AnswerCrashPopUp(dt);
  if (!cockpit_) return;
  if (Frozen()) {
    // The game holds the vehicle (boarding, leaving, a game over): wait with the pedals
    // up and begin the next stretch afresh.
    mode_ = Mode::Waiting;
    Apply(0, 0, 0, false);
    stuckTimer_ = 0;
    detourObstacle_.reset();
    ResetProgress();
    return;
  }
  if (!levels_) levels_ = world()->FindObjectOfType<LevelManager>();
  goal_ = freePilot_ ? freePilot_->NextGoal(transform().position(), Flat(transform().forward()))
                    : FindRouteGoal(*world(), levels_.get(), transform().position(), reachDistance, &triggers_);
  if (goal_.kind == RouteGoal::Kind::None) {
    mode_ = Mode::Idle;
    Apply(0, 0, 0, true);
    return;
  }
  if (mode_ == Mode::Reversing) {
    Reverse(dt);
  } else {
    mode_ = Mode::Driving;
    Drive(dt);
  }
}

void Autopilot::LateUpdate() {
  AnswerSteeringChoice();
  if (cockpit_ && !Frozen()) cockpit_->CarSteer(steer_);
}

void Autopilot::AnswerSteeringChoice() {
  // The first gameplay's steering choice holds the game (no physics steps) until it is
  // answered: a player would take the buttons, as the autopilot drives with them.
  if (!ui_) ui_ = world()->FindObjectOfType<UIManager>();
  engine::GameObject* choice = ui_ ? ui_->steeringChoice() : nullptr;
  if (auto* settings = choice != nullptr ? choice->GetComponent<VehicleSettings>() : nullptr) {
    settings->ControlSelection("buttons");
  }
}

bool Autopilot::Frozen() const {
  return (body_ && body_->isKinematic) || (controller_ && !controller_->canControl);
}

void Autopilot::Drive(float dt) {
  const engine::Vec3 position = transform().position();
  const float distance = GroundDistance(position, goal_.position);
  const float bearing = BearingDegrees(Flat(transform().forward()), position, goal_.position);
  float steer = engine::Clamp(bearing / kFullSteerBearing, -1.0f, 1.0f);

  float target = engine::Lerp(cruiseSpeed, cornerSpeed, engine::Clamp01(std::fabs(bearing) / kCornerBearing));
  if (goal_.kind == RouteGoal::Kind::RoutePoint) {
    // Slow enough at the point to take whatever turn comes after it.
    target = std::min(target, cornerSpeed + StoppingSpeed(distance - reachDistance, planDeceleration));
  } else {
    target = std::min(target, arrivalSpeed + StoppingSpeed(distance, planDeceleration));
  }

  const float speed = controller_ ? controller_->forwardSpeed() : 0.0f;
  const float range = std::min(std::max(lookAhead, speed * 1.2f + 4.0f), distance);
  float side = 0;
  engine::GameObject* struck = nullptr;
  // While the last look found the way clear, the rays look every other step: an obstacle
  // coming within reach is seen one step (20 ms) later at most.
  const bool look = !wayClear_ || lookNext_;
  lookNext_ = !look;
  const float obstacle = look ? ProbeObstacle(range, side, struck) : -1.0f;
  if (look) wayClear_ = obstacle < 0;
  if (obstacle >= 0) {
    float heading = 0;
    if (FindClearHeading(std::max(obstacle + 2 * kObstacleGap, lookAhead), bearing, heading)) {
      // A way round: take it at a walking pace, and keep to its side until the
      // obstacle is behind.
      steer = engine::Clamp(heading / kFullSteerBearing, -1.0f, 1.0f);
      target = std::min(target, kDetourSpeed);
      detourObstacle_ = struck;
      detourSide_ = heading < 0 ? -1.0f : 1.0f;
    } else {
      const float urgency = engine::Clamp(1.5f * (1.0f - obstacle / range), 0.4f, 1.0f);
      steer = engine::Clamp(side * urgency + 0.3f * steer, -1.0f, 1.0f);
      target = std::min(target, 1.0f + StoppingSpeed(obstacle - kObstacleGap, planDeceleration));
    }
  } else if (detourObstacle_) {
    // Beside the obstacle: no turn back towards it before the rear is past it.
    const engine::Vec3 obstaclePosition = detourObstacle_->transform().position();
    const float along = transform().InverseTransformPoint(obstaclePosition).z;
    if (along < -front_.z - kDetourPassedMetres || GroundDistance(obstaclePosition, position) > kDetourForgetMetres) {
      detourObstacle_.reset();
    } else {
      steer = detourSide_ < 0 ? std::min(steer, 0.0f) : std::max(steer, 0.0f);
      target = std::min(target, kDetourSpeed);
    }
  }

  float gas = 0;
  float reverse = 0;
  if (speed < target) {
    gas = engine::Clamp((target - speed) * 0.5f, 0.3f, 1.0f);
  } else if (speed > target + kBrakeMargin && speed > kBrakeAboveSpeed) {
    reverse = -engine::Clamp((speed - target) / 3.0f, 0.3f, 1.0f);
  }
  Apply(gas, reverse, steer, false);

  stuckTimer_ = gas > 0 && std::fabs(speed) < kStuckSpeed ? stuckTimer_ + dt : 0.0f;
  if (goal_.object != progressGoal_.get() || GroundDistance(goal_.position, progressPosition_) > reachDistance) {
    ResetProgress();
    progressGoal_ = goal_.object;
    progressPosition_ = goal_.position;
  }
  if (distance < bestDistance_ - kHeadwayMetres) {
    bestDistance_ = distance;
    progressTimer_ = 0;
  } else {
    progressTimer_ += dt;
  }
  if (stuckTimer_ > stuckSeconds || progressTimer_ > noProgressSeconds) {
    // Back away with the wheels turned the other way: the nose swings towards the goal.
    reverseSteer_ = bearing >= 0 ? -1.0f : 1.0f;
    StartReversing();
  }
}

void Autopilot::Reverse(float dt) {
  reverseTimer_ -= dt;
  if (reverseTimer_ <= 0) {
    mode_ = Mode::Driving;
    stuckTimer_ = 0;
    ResetProgress();
    Drive(dt);
    return;
  }
  Apply(0, kReversePedal, reverseSteer_, false);
}

void Autopilot::StartReversing() {
  mode_ = Mode::Reversing;
  reverseTimer_ = reverseSeconds;
  ++reversals_;
}

void Autopilot::ResetProgress() {
  progressGoal_.reset();
  bestDistance_ = 1e9f;
  progressTimer_ = 0;
}

float Autopilot::ProbeObstacle(float range, float& side, engine::GameObject*& obstacle) const {
  if (range <= 0) return -1;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(*world());
  const engine::Vec3 origin = transform().TransformPoint(ProbeOrigin());
  const engine::Vec3 ahead = Flat(transform().forward());
  const engine::Vec3 corner = Flat(transform().right()) * (halfWidth_ + kProbeClearance);
  float nearest = -1;
  // Straight ahead and spread from the middle of the front, and straight ahead from
  // both front corners (an obstacle in the path of a corner only).
  const std::pair<engine::Vec3, float> rays[] = {
      {origin, 0.0f}, {origin, -kProbeSpreadDegrees}, {origin, kProbeSpreadDegrees}, {origin - corner, 0.0f},
      {origin + corner, 0.0f}};
  for (const auto& [from, spread] : rays) {
    const engine::Vec3 direction = engine::Quat::AngleAxis(spread, engine::Vec3::Up()) * ahead;
    engine::RaycastHit hit;
    if (!physics.Raycast(from, direction, range, engine::kDefaultRaycastLayers, hit)) continue;
    if (!hit.collider || (body_ && hit.rigidbody() == body_.get())) continue;
    const engine::GameObject& struck = hit.collider->gameObject();
    const bool avoided = std::any_of(avoidTags.begin(), avoidTags.end(),
                                     [&](const std::string& tag) { return struck.CompareTag(tag); });
    if (!avoided || (nearest >= 0 && hit.distance >= nearest)) continue;
    nearest = hit.distance;
    obstacle = &hit.collider->gameObject();
    // Steer away from the side the obstacle's middle is on.
    const float across = transform().InverseTransformPoint(struck.transform().position()).x;
    side = across > 0 ? -1.0f : 1.0f;
  }
  return nearest;
}

bool Autopilot::GroundHeight(engine::Vec3 at, float& height) const {
  engine::RaycastHit hit;
  if (!engine::PhysicsWorld::Of(*world()).Raycast(at + engine::Vec3{0, kGroundProbeHeight, 0}, engine::Vec3{0, -1, 0},
                                                  kGroundProbeDepth, engine::kDefaultRaycastLayers, hit) ||
      (body_ && hit.rigidbody() == body_.get())) {
    return false;
  }
  height = hit.point.y;
  return true;
}

bool Autopilot::FindClearHeading(float range, float goalBearing, float& heading) const {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(*world());
  const engine::Vec3 origin = transform().TransformPoint(ProbeOrigin());
  const engine::Vec3 ahead = Flat(transform().forward());
  const engine::Vec3 across = Flat(transform().right()) * (halfWidth_ + kDetourClearance);
  const float wanted = engine::Clamp(goalBearing, -kDetourDegrees, kDetourDegrees);
  // The road under the front: a way round stays on it, off the pavements. With no
  // ground found there, heights are not compared.
  float road = 0;
  const bool roadKnown = GroundHeight(origin, road);
  // The headings from the one nearest the goal's outwards, the left one first of two as
  // near: the first that is clear is the answer, and the rest need no rays.
  std::array<float, kDetourHeadings> angles{};
  int count = 0;
  for (float angle = -kDetourDegrees; angle <= kDetourDegrees + 1e-3f && count < kDetourHeadings;
       angle += kDetourStepDegrees) {
    angles[static_cast<std::size_t>(count++)] = angle;
  }
  std::stable_sort(angles.begin(), angles.begin() + count,
                   [&](float a, float b) { return std::fabs(a - wanted) < std::fabs(b - wanted); });
  for (int k = 0; k < count; ++k) {
    const float angle = angles[static_cast<std::size_t>(k)];
    const engine::Vec3 direction = engine::Quat::AngleAxis(angle, engine::Vec3::Up()) * ahead;
    // Anything solid in the way counts here, not only what is avoided: a way round
    // must not lead into a wall or a building.
    bool clear = true;
    for (const engine::Vec3& from : {origin, origin - across, origin + across}) {
      engine::RaycastHit hit;
      float ground = 0;
      if ((physics.Raycast(from, direction, range, engine::kDefaultRaycastLayers, hit) && hit.collider &&
           !(body_ && hit.rigidbody() == body_.get())) ||
          (roadKnown && GroundHeight(from + direction * range, ground) && ground > road + kKerbRise)) {
        clear = false;
        break;
      }
    }
    if (clear) {
      heading = angle;
      return true;
    }
  }
  return false;
}

void Autopilot::Apply(float gas, float reverse, float steer, bool handBrake) {
  steer_ = steer;
  cockpit_->CarAccelForward(gas);
  cockpit_->CarAccelBack(reverse);
  cockpit_->CarSteer(steer);
  cockpit_->CarHandBrake(handBrake);
}

void Autopilot::AnswerCrashPopUp(float dt) {
  if (!ui_) ui_ = world()->FindObjectOfType<UIManager>();
  UIManager* ui = ui_.get();
  CrashPopUP* popUp = ui != nullptr && ui->crashPopUp && ui->crashPopUp->activeInHierarchy()
                          ? ui->crashPopUp->GetComponent<CrashPopUP>()
                          : nullptr;
  if (popUp == nullptr) {
    popUpTimer_ = 0;
    return;
  }
  popUpTimer_ += dt;
  if (popUpTimer_ < popUpSeconds) return;
  popUpTimer_ = 0;
  if (Constants::gameMode == GameMode::Free) {
    // A ride goes on; while roaming there is nothing to continue, so drive on.
    if (levels_ && levels_->currlevel) {
      ++continues_;
      popUp->RestartGame();
    } else {
      popUp->BackBtn();
    }
  } else if (continues_ < maxContinues) {
    ++continues_;
    popUp->RestartGame();
  } else {
    popUp->btnHome();
  }
}

}  // namespace limo
