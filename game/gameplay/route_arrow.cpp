#include "game/gameplay/route_arrow.h"

#include <cmath>
#include <string_view>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/direction_arrow.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {

namespace {

float GroundDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The ride's active trigger tagged `tag`: under its level object while a ride is in
/// progress (its triggers are its own), else anywhere in the scene.
engine::GameObject* FindRideTrigger(engine::World& world, engine::GameObject* ride, std::string_view tag,
                                    TaggedSearch* search) {
  if (ride == nullptr) return world.FindWithTag(tag);
  return search != nullptr ? search->Find(*ride, tag) : FindActiveTagged(*ride, tag);
}

void GatherTagged(engine::GameObject& o, std::string_view tag, std::vector<engine::Ref<engine::GameObject>>& out) {
  if (o.CompareTag(tag)) out.emplace_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) GatherTagged(*o.child(i), tag, out);
}

RouteGoal Goal(RouteGoal::Kind kind, engine::GameObject* object) {
  return RouteGoal{kind, object, object->transform().position()};
}

}  // namespace

engine::GameObject* FindActiveTagged(engine::GameObject& root, std::string_view tag) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.CompareTag(tag)) return &root;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    if (engine::GameObject* found = FindActiveTagged(*root.child(i), tag)) return found;
  }
  return nullptr;
}

engine::GameObject* TaggedSearch::Find(engine::GameObject& root, std::string_view tag) {
  if (root_.get() != &root || tag_ != tag || hierarchyClock_ != engine::GameObject::HierarchyClock()) {
    root_ = &root;
    tag_ = tag;
    hierarchyClock_ = engine::GameObject::HierarchyClock();
    tagged_.clear();
    GatherTagged(root, tag, tagged_);
  }
  // In the walk's order, the first active one is the one the walk would stop at: every
  // object before it is inactive in the hierarchy or untagged.
  for (const engine::Ref<engine::GameObject>& o : tagged_) {
    if (o && o->activeInHierarchy() && o->CompareTag(tag)) return o.get();
  }
  return nullptr;
}

RouteGoal FindRouteGoal(engine::World& world, engine::Vec3 vehicle, float reachMetres) {
  return FindRouteGoal(world, world.FindObjectOfType<LevelManager>(), vehicle, reachMetres);
}

RouteGoal FindRouteGoal(engine::World& world, const LevelManager* levels, engine::Vec3 vehicle, float reachMetres,
                        RideTriggers* triggers) {
  if (DirectionArrow* arrow = DirectionArrow::instance.get(); arrow != nullptr && arrow->isActiveAndEnabled()) {
    engine::GameObject* point = arrow->routeStarted() ? arrow->currentPoint() : arrow->GetNextPoint();
    // Each call hands out a later point (or none), so this ends within the route's length.
    while (point != nullptr && GroundDistance(point->transform().position(), vehicle) < reachMetres) {
      point = arrow->GetNextPoint();
    }
    if (point != nullptr) return Goal(RouteGoal::Kind::RoutePoint, point);
  }
  engine::GameObject* ride = levels != nullptr && levels->currlevel ? &levels->currlevel->gameObject() : nullptr;
  if (engine::GameObject* pickUp = FindRideTrigger(world, ride, tags::kTargetTask, triggers != nullptr ? &triggers->pickUp : nullptr)) {
    return Goal(RouteGoal::Kind::PickUp, pickUp);
  }
  if (engine::GameObject* destination = FindRideTrigger(world, ride, tags::kFinalDestination,
                                                                  triggers != nullptr ? &triggers->destination : nullptr)) {
    return Goal(RouteGoal::Kind::Destination, destination);
  }
  return {};
}

float BearingDegrees(engine::Vec3 forward, engine::Vec3 from, engine::Vec3 to) {
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  // Y is up: the cross product's y is the sine, positive when turning right (towards +X
  // from +Z), the dot product the cosine.
  return std::atan2(forward.z * dx - forward.x * dz, forward.x * dx + forward.z * dz) * engine::kRadToDeg;
}

LIMO_REGISTER(RouteArrow)
void RouteArrow::Reflect(engine::TypeBuilder<RouteArrow>& t) {
  t.Field("arrowImage", &RouteArrow::arrowImage)
      .Field("levelLabel", &RouteArrow::levelLabel)
      .Field("freeModeText", &RouteArrow::freeModeText)
      .Field("reachDistance", &RouteArrow::reachDistance)
      .Method("ShowLevelNumber", &RouteArrow::ShowLevelNumber);
}

void RouteArrow::Start() {
  if (!arrowImage) arrowImage = gameObject().GetComponent<engine::Image>();
  ShowLevelNumber();
}

void RouteArrow::ShowLevelNumber() {
  if (!levelLabel) return;
  if (Constants::gameMode == GameMode::Free) {
    levelLabel->SetText(freeModeText);
    return;
  }
  const int number = DirectionArrow::GetLEvelNumber();
  levelLabel->SetText(number < 0 ? std::string()
                                 : UIController::LevelTitle(UIController::SelectedMissionMode, UIController::SelectedLevel));
}

void RouteArrow::LateUpdate() {
  if (!arrowImage) return;
  engine::World& w = *world();
  engine::Camera* camera = engine::Camera::main(w);
  // The scene search is costly in a city: keep the vehicle found while it is driven.
  if (!player_ || !player_->isActiveAndEnabled()) player_ = w.FindObjectOfType<PlayerController>();
  PlayerController* player = player_.get();
  if (camera == nullptr) {
    arrowImage->SetEnabled(false);
    return;
  }
  const engine::Transform& eye = camera->transform();
  const engine::Vec3 vehicle = player != nullptr ? player->transform().position() : eye.position();
  if (!levels_) levels_ = w.FindObjectOfType<LevelManager>();
  const RouteGoal goal = FindRouteGoal(w, levels_.get(), vehicle, reachDistance, &triggers_);
  arrowImage->SetEnabled(goal.kind != RouteGoal::Kind::None);
  if (goal.kind == RouteGoal::Kind::None) return;
  bearing = BearingDegrees(eye.forward(), eye.position(), goal.position);
  // Canvas rotations turn counter-clockwise: a goal to the right is a clockwise turn.
  arrowImage->transform().SetLocalEulerAngles({0, 0, -bearing});
}

}  // namespace limo
