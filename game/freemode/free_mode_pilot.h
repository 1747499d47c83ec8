// The autopilot's free-mode half: what to drive to while roaming, and the free-mode
// panels answered the way a player would. The Autopilot adds it to the vehicle in free
// mode and takes its goals from it; the driving itself stays the Autopilot's.
//
// Goals, in order:
//   1. the ride in progress: its pick-up, then its destination;
//   2. with the tank under `refuelBelow`, the nearest pump in sight;
//   3. the lit ride marker open to the player's vehicle that it has visited least (the
//      nearest of those): rides come one after another without repeating while others
//      are lit;
//   4. none: it waits for a ride call.
// The way to a goal follows the town's road graph (RoadNetwork): it drives to the
// points where its lane crosses the next one at each turn of the shortest way, then to
// the goal, arriving in the goal's lane; the way is planned again when the goal changes
// and every `replanSeconds`.
//
// Panels, each after `panelSeconds` of looking at it: the call notification is answered
// while no ride is under way and the tank needs no fuel; a ride offer is accepted (an offer that needs a
// better vehicle is declined); the reward screen is left; the refill pop-up buys fuel
// when the cash allows it and is closed otherwise.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/gameplay/route_arrow.h"

namespace limo {

class LevelManager;
class UIManager;

class FreeModePilot : public engine::Behaviour {
  LIMO_COMPONENT(FreeModePilot, engine::Behaviour);

 public:
  /// Fuel units under which it drives to a pump between rides.
  float refuelBelow = 90.0f;
  /// Scaled seconds it looks at a panel before pressing a button.
  float panelSeconds = 1.0f;
  /// Ground metres within which a turn of the way counts as passed.
  float reachDistance = 6.0f;
  /// Seconds between two plans of the way to the same goal.
  float replanSeconds = 3.0f;

  /// Answers the panels.
  void FixedUpdate() override;

  /// What to drive to next from `position`, driving along `forward`.
  RouteGoal NextGoal(engine::Vec3 position, engine::Vec3 forward);

  /// The turns of the way planned last, world metres.
  const std::vector<engine::Vec3>& plannedTurns() const { return turns_; }

 private:
  /// The goal object and its kind (see the top of this file); null for none.
  engine::GameObject* ChooseTarget(engine::Vec3 position, RouteGoal::Kind& kind);
  void Plan(engine::Vec3 position, engine::Vec3 forward, engine::GameObject& target, RouteGoal::Kind kind);
  /// True once a panel has been looked at for `panelSeconds` (the look restarts when
  /// another panel is in front).
  bool Looked(const engine::GameObject* panel, float dt);
  void AnswerPanels(float dt);
  bool NeedsFuel() const;

  engine::Ref<LevelManager> levels_;
  RideTriggers triggers_;
  engine::Ref<UIManager> ui_;
  engine::Ref<engine::GameObject> target_;
  std::vector<engine::Vec3> turns_;
  std::size_t nextTurn_ = 0;
  float sincePlan_ = 0;
  const engine::GameObject* lookingAt_ = nullptr;
  float lookTimer_ = 0;
  /// Offers accepted at each marker.
  std::map<const engine::GameObject*, int> visits_;
};

}  // namespace limo
