// The route of a level: an ordered list of route points handed out one at a time — the
// next point to head for, or the point after the one just touched — switching off the
// points that have been passed and switching on a follow-up object once the route is
// used up. It also numbers the chosen level across all mission modes.
//
// Route layout: the route points are the children, in child order, of the first child
// of the object carrying this component; a point may have children of its own (a
// touched child counts as its point). One per route object of the gameplay scene, kept
// in `instance`.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class DirectionArrow : public engine::Behaviour {
  LIMO_COMPONENT(DirectionArrow, engine::Behaviour);

 public:
  /// The newest instance; set when the component is created.
  static engine::Ref<DirectionArrow> instance;

  /// Handed out after the last route point by GetNextPoint(collidedObject), when set.
  engine::Ref<engine::GameObject> Destination;
  /// Activated when the route is used up, when set.
  engine::Ref<engine::GameObject> nextDirection;

  /// `instance` := this; the route is read from the layout.
  void Awake() override;

  /// Builds the route afresh from the children of the first child and starts it over.
  void GetDirectionPoints();
  /// The next point to head for, switching off the one handed out before it; none once
  /// the route is used up (`nextDirection` is then activated). Destroyed points are
  /// skipped.
  engine::GameObject* GetNextPoint();
  /// The point after the touched one (or after the point whose child was touched),
  /// switching the touched point off; after the last point `Destination` (or none),
  /// with `nextDirection` activated. An object off the route restarts it at point 0.
  engine::GameObject* GetNextPoint(engine::GameObject* collidedObject);
  /// The chosen level's number across mission modes, from 0: level n of mission mode m
  /// (1 to 3) is (m − 1) × 10 + n − 1; any other mission mode gives −1.
  static int GetLEvelNumber();

  /// Number of points on the route.
  std::size_t pointCount() const { return directionPoints.size(); }
  /// Route point `index` (null when it is gone or out of range).
  engine::GameObject* point(std::size_t index) const;
  /// Some point has been handed out since the route was (re)built.
  bool routeStarted() const { return routeStarted_; }
  /// What the last GetNextPoint call handed out (a point, `Destination` or none).
  engine::GameObject* currentPoint() const { return handedOut_.get(); }

 private:
  /// Index of `object` on the route, or −1.
  int IndexOf(const engine::GameObject* object) const;
  /// Activates `nextDirection` when it is set.
  void RouteUsedUp();
  /// Records and returns what a GetNextPoint call hands out.
  engine::GameObject* HandOut(engine::GameObject* object);

  std::vector<engine::Ref<engine::GameObject>> directionPoints;
  /// Index of the next point to hand out.
  int currentPointNumber = 0;
  bool routeStarted_ = false;
  engine::Ref<engine::GameObject> handedOut_;
};

}  // namespace limo
