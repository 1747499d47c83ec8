/*
 * Moves a walker from corner to corner in a loop, pausing at each. `waited_` is the state: −1
 * while walking, otherwise the seconds stood, and Update leaves the waiting state once
 * `waitAtCorner` is reached. The distance walked drives the leg swing, so legs and pace stay in
 * step.
 */
#include "game/traffic/pedestrian.h"

#include <cmath>
#include <cstddef>

#include "engine/core/world.h"

namespace limo {

LIMO_REGISTER(Pedestrian)
void Pedestrian::Reflect(engine::TypeBuilder<Pedestrian>& t) {
  t.Field("route", &Pedestrian::route)
      .Field("nextCorner", &Pedestrian::nextCorner)
      .Field("speed", &Pedestrian::speed)
      .Field("waitAtCorner", &Pedestrian::waitAtCorner)
      .Field("legLeft", &Pedestrian::legLeft)
      .Field("legRight", &Pedestrian::legRight)
      .Field("stride", &Pedestrian::stride);
}

void Pedestrian::Awake() {
  animator_ = gameObject().GetComponent<engine::Animator>();
  if (legLeft) leftRest_ = legLeft->transform().localPosition();
  if (legRight) rightRest_ = legRight->transform().localPosition();
  if (route.empty()) return;
  // Brings an index outside the route back into it: with 4 corners, −1 becomes 3 and 5 becomes 1.
  // The second remainder is needed because C++ keeps the sign of a negative one.
  nextCorner = ((nextCorner % static_cast<int>(route.size())) + static_cast<int>(route.size())) %
               static_cast<int>(route.size());
}

void Pedestrian::Update() {
  if (animator_ == nullptr || !animator_->enabled() || route.size() < 2) return;
  const float dt = world()->time().deltaTime;
  engine::Transform& t = transform();
  if (waiting()) {
    waited_ += dt;
    if (waited_ < waitAtCorner) return;
    waited_ = -1;
    nextCorner = (nextCorner + 1) % static_cast<int>(route.size());
  }
  engine::Vec3 at = t.localPosition();
  const engine::Vec3 corner = route[static_cast<std::size_t>(nextCorner)];
  const engine::Vec3 to{corner.x - at.x, 0, corner.z - at.z};
  const float left = to.Length();
  const float step = speed * dt;
  // Arrival is tested before the division by `left` below, which could be 0 on a corner; snapping
  // there also prevents overshooting.
  if (left <= step) {
    t.SetLocalPosition({corner.x, at.y, corner.z});
    waited_ = 0;
    animator_->SetBool(kWalking, false);
    SwingLegs(0);
    return;
  }
  t.SetLocalPosition(at + to * (step / left));
  t.SetLocalEulerAngles({0, std::atan2(to.x, to.z) * engine::kRadToDeg, 0});
  animator_->SetBool(kWalking, true);
  // A leg swings 2 × stride each way, so one full cycle of the legs covers 4 × stride.
  constexpr float kTurn = 2 * engine::kPi;
  // At a stride of 0.15 a full cycle takes 0.6 m; a zero stride would divide by zero.
  if (stride > 0) phase_ = std::fmod(phase_ + step / (4 * stride) * kTurn, kTurn);
  SwingLegs(std::sin(phase_));
}

void Pedestrian::SwingLegs(float amount) {
  if (legLeft) legLeft->transform().SetLocalPosition(leftRest_ + engine::Vec3{0, 0, stride * amount});
  // Subtracted where the left leg adds, so the legs swing opposite ways.
  if (legRight) legRight->transform().SetLocalPosition(rightRest_ - engine::Vec3{0, 0, stride * amount});
}

}  // namespace limo
