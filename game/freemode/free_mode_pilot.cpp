/*
 * Chooses where the vehicle drives in free mode and presses the buttons of the panels that come up
 * on the way. Two paths run side by side: `FixedUpdate` answers panels, while `NextGoal` is called
 * from outside for the next point to drive to. They meet in `visits_`, which accepting an offer
 * raises and the choice of the next marker reads. `NextGoal` keeps the chosen target and its turns
 * between calls and plans again only when the target changes or the plan has aged.
 */
#include "game/freemode/free_mode_pilot.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/extras/road_network.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/free_mode_success.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/resources/refill_pop_up.h"
#include "game/resources/refill_tank_manager.h"

namespace limo {

namespace {

/// Metres before the road point nearest a pump where the way to it leaves the road.
constexpr float kPumpLeadMetres = 12.0f;

// Drops the height before normalizing, so that a slope does not shorten the ground direction.
engine::Vec3 Flat(engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}.Normalized(); }

// Height is ignored: from (0, 5, 0) to (3, 0, 4) is 5 metres.
float GroundDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// An object under a hidden parent counts as not showing, even if it is active itself.
bool Showing(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

LIMO_REGISTER(FreeModePilot)
void FreeModePilot::Reflect(engine::TypeBuilder<FreeModePilot>& t) {
  t.Field("refuelBelow", &FreeModePilot::refuelBelow)
      .Field("panelSeconds", &FreeModePilot::panelSeconds)
      .Field("reachDistance", &FreeModePilot::reachDistance)
      .Field("replanSeconds", &FreeModePilot::replanSeconds);
}

// Strictly below the limit: with `refuelBelow` at 90, a tank of 90 needs nothing and 89.9 does.
// Without a tank manager no fuel is ever needed.
bool FreeModePilot::NeedsFuel() const {
  const RefillTank_Manager* tank = RefillTank_Manager::instance.get();
  return tank != nullptr && tank->remainingFuel < refuelBelow;
}

void FreeModePilot::FixedUpdate() { AnswerPanels(engine::Time::fixedDeltaTime()); }

// Adds up `dt` while the same panel is passed in: at steps of 0.02 s and `panelSeconds` of 1, it
// turns true after about 50 calls. The timer then starts over, so a panel that stays open is
// pressed again only after another full look. The pointer is only compared, not followed.
bool FreeModePilot::Looked(const engine::GameObject* panel, float dt) {
  if (panel != lookingAt_) {
    lookingAt_ = panel;
    lookTimer_ = 0;
  }
  lookTimer_ += dt;
  if (lookTimer_ < panelSeconds) return false;
  lookTimer_ = 0;
  lookingAt_ = nullptr;
  return true;
}

// Handles one panel per step, in a fixed order: refill, offer, reward, then call. A panel further
// down waits, and its look time does not run, while one above it is showing.
void FreeModePilot::AnswerPanels(float dt) {
  if (!ui_) ui_ = world()->FindObjectOfType<UIManager>();
  if (!levels_) levels_ = world()->FindObjectOfType<LevelManager>();
  RefillPopUp* refill = RefillPopUp::instance.get();
  FreeModeLevelSelection* offer = FreeModeLevelSelection::instance.get();
  FreeModeLevelActivation* calls = FreeModeLevelActivation::instance.get();
  FreeModeSuccess* reward = ui_ && Showing(ui_->freeModeSuccess) ? ui_->freeModeSuccess->GetComponent<FreeModeSuccess>() : nullptr;

  if (refill != nullptr && refill->gameObject().activeInHierarchy()) {
    if (!Looked(&refill->gameObject(), dt)) return;
    if (engine::GameObject* notice = refill->notice()) world()->Destroy(notice);
    if (Constants::GetTotalCash() >= refill->RefillCharge()) {
      refill->Buy();
    } else {
      refill->Cancel();
    }
  } else if (offer != nullptr && offer->gameObject().activeInHierarchy()) {
    if (!Looked(&offer->gameObject(), dt)) return;
    // `btnYesClicke` does nothing without a `currentLevel` and would leave the panel open, so such
    // an offer is declined instead.
    if (Showing(offer->PickPassenger) && offer->currentLevel) {
      // Counted under the marker's object, the same key `ChooseTarget` looks up.
      ++visits_[&offer->currentLevel->gameObject()];
      offer->btnYesClicke();
    } else {
      offer->btnNoClick();
    }
  } else if (reward != nullptr) {
    if (Looked(&reward->gameObject(), dt)) reward->BackButtun();
  } else if (calls != nullptr && Showing(calls->message) && !(levels_ && levels_->currlevel) && !NeedsFuel()) {
    if (Looked(calls->message.get(), dt)) calls->PickCall();
  } else {
    // With nothing to answer the look is forgotten, so a panel that closes and opens again gets
    // its full time.
    lookingAt_ = nullptr;
  }
}

// `kind` means something only when an object is returned; it may have been written even if the
// result is null.
engine::GameObject* FreeModePilot::ChooseTarget(engine::Vec3 position, RouteGoal::Kind& kind) {
  if (levels_ && levels_->currlevel) {
    engine::GameObject& ride = levels_->currlevel->gameObject();
    kind = RouteGoal::Kind::PickUp;
    // The destination becomes the goal as soon as no pick-up is found. If there is no destination
    // either, the result is null: during a ride neither pumps nor markers are considered.
    if (engine::GameObject* pickUp = triggers_.pickUp.Find(ride, tags::kTargetTask)) return pickUp;
    kind = RouteGoal::Kind::Destination;
    return triggers_.destination.Find(ride, tags::kFinalDestination);
  }
  if (NeedsFuel()) {
    // The pump chosen stays the goal while it is in sight, however the distances change.
    if (target_ && target_->activeInHierarchy() && target_->CompareTag(tags::kFuel)) {
      kind = RouteGoal::Kind::FuelPump;
      return target_.get();
    }
    engine::GameObject* nearest = nullptr;
    for (engine::GameObject* pump : world()->FindGameObjectsWithTag(tags::kFuel)) {
      if (nearest == nullptr ||
          GroundDistance(pump->transform().position(), position) <
              GroundDistance(nearest->transform().position(), position)) {
        nearest = pump;
      }
    }
    // With no pump found, a low tank does not stop the search; it goes on to the ride markers.
    if (nearest != nullptr) {
      kind = RouteGoal::Kind::FuelPump;
      return nearest;
    }
  }
  const FreeModeLevelActivation* calls = FreeModeLevelActivation::instance.get();
  if (calls == nullptr) return nullptr;
  const int vehicle = engine::Prefs::GetInt(keys::kSelectedVehicle, 0);
  engine::GameObject* best = nullptr;
  // Starts at the largest int so that the first eligible marker is taken whatever its distance.
  int bestVisits = std::numeric_limits<int>::max();
  float bestDistance = 0;
  for (const FreemodeLevel& group : calls->freeModeLevel) {
    for (const engine::Ref<engine::GameObject>& marker : group.levels) {
      if (!Showing(marker)) continue;
      const auto* ride = marker->GetComponent<levelLimoSimulator_FreeMode>();
      // The same vehicle rule as the offer panel uses; otherwise it would drive to markers whose
      // offer it can only decline.
      if (ride == nullptr || ride->miniMumCarNumber > vehicle) continue;
      // A marker not seen before is entered here with 0 visits.
      const int visits = visits_[marker.get()];
      const float distance = GroundDistance(marker->transform().position(), position);
      // Visits weigh before distance: a marker 200 m away with 0 visits beats one 10 m away with
      // 1.
      if (visits < bestVisits || (visits == bestVisits && distance < bestDistance)) {
        best = marker.get();
        bestVisits = visits;
        bestDistance = distance;
      }
    }
  }
  kind = RouteGoal::Kind::RideMarker;
  return best;
}

// Replaces the old turns completely. Without a road network the list stays empty, and `NextGoal`
// then heads straight for the target.
void FreeModePilot::Plan(engine::Vec3 position, engine::Vec3 forward, engine::GameObject& target, RouteGoal::Kind kind) {
  turns_.clear();
  nextTurn_ = 0;
  sincePlan_ = 0;
  const RoadNetwork* roads = RoadNetwork::instance.get();
  if (roads == nullptr) return;
  // Triggers in a lane are entered along the lane; a pump lies off the road, beyond
  // the road point nearest to it.
  const engine::Vec3 arrival = kind == RouteGoal::Kind::FuelPump ? engine::Vec3{} : target.transform().forward();
  const std::vector<engine::Vec3> route = roads->Route(position, forward, target.transform().position(), arrival);
  turns_ = LaneTurnPoints(route, roads->laneOffset);
  // Two route points are needed to know the direction of the last stretch.
  if (kind == RouteGoal::Kind::FuelPump && route.size() >= 2) {
    // Leave the road a little before the point nearest the pump, so that the turn in
    // towards it is a gentle one.
    const engine::Vec3 last = route.back();
    const engine::Vec3 along = Flat(last - route[route.size() - 2]);
    const engine::Vec3 right{along.z, 0, -along.x};
    // For a route ending at (0, 0, 100) along +Z and a lane offset of 2, the extra turn is (2, 0,
    // 88): 12 metres early and in the right-hand lane.
    turns_.push_back(last - along * kPumpLeadMetres + right * roads->laneOffset);
  }
}

// Must be called once per physics step, since each call adds one fixed step to the age of the
// plan.
RouteGoal FreeModePilot::NextGoal(engine::Vec3 position, engine::Vec3 forward) {
  if (!levels_) levels_ = world()->FindObjectOfType<LevelManager>();
  RouteGoal::Kind kind = RouteGoal::Kind::None;
  engine::GameObject* target = ChooseTarget(position, kind);
  if (target == nullptr) {
    // Forgetting the target makes the next one count as new, so it is planned for at once.
    target_.reset();
    turns_.clear();
    return {};
  }
  sincePlan_ += engine::Time::fixedDeltaTime();
  if (target != target_.get() || sincePlan_ >= replanSeconds) {
    target_ = target;
    Plan(position, forward, *target, kind);
  }
  while (nextTurn_ < turns_.size() && GroundDistance(turns_[nextTurn_], position) < reachDistance) ++nextTurn_;
  // Turns still ahead come first, reported as `RoutePoint` but with the final target as their
  // object; the target's own position and kind follow once all turns are passed.
  if (nextTurn_ < turns_.size()) return RouteGoal{RouteGoal::Kind::RoutePoint, target, turns_[nextTurn_]};
  return RouteGoal{kind, target, target->transform().position()};
}

}  // namespace limo
