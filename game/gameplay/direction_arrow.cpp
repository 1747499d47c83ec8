/*
 * Hands out a level's route points in order. Awake publishes the instance and reads the route,
 * after which either GetNextPoint form moves it on: one simply steps forward, the other works out
 * its place from the object touched. Both share currentPointNumber, the index of the next
 * candidate, so calls to them can be mixed, and both record their result through HandOut.
 */
#include "game/gameplay/direction_arrow.h"

#include <string>

#include "engine/core/log.h"
#include "game/progress/ui_controller.h"

namespace limo {

engine::Ref<DirectionArrow> DirectionArrow::instance;

LIMO_REGISTER(DirectionArrow)
void DirectionArrow::Reflect(engine::TypeBuilder<DirectionArrow>& t) {
  // Calls by name cannot tell overloads apart: the touched-object form has its own name.
  t.Field("Destination", &DirectionArrow::Destination)
      .Field("nextDirection", &DirectionArrow::nextDirection)
      .Method("GetDirectionPoints", &DirectionArrow::GetDirectionPoints)
      .Method("GetNextPoint", static_cast<engine::GameObject* (DirectionArrow::*)()>(&DirectionArrow::GetNextPoint))
      .Method("GetNextPointAfter", static_cast<engine::GameObject* (DirectionArrow::*)(engine::GameObject*)>(
                                       &DirectionArrow::GetNextPoint));
}

void DirectionArrow::Awake() {
  instance = this;
  GetDirectionPoints();
}

void DirectionArrow::GetDirectionPoints() {
  directionPoints.clear();
  currentPointNumber = 0;
  routeStarted_ = false;
  handedOut_.reset();
  // The old route is already cleared here, so an object without children ends up with an empty
  // route, and the next GetNextPoint call treats it as used up.
  if (gameObject().childCount() == 0) {
    engine::LogWarning("DirectionArrow on '" + gameObject().name + "' has no route: its object has no children");
    return;
  }
  // Only the first child is read as the layout. A point destroyed later keeps its slot as a null
  // reference, so the indexes of the others do not shift.
  const engine::GameObject& layout = *gameObject().child(0);
  for (std::size_t i = 0; i < layout.childCount(); ++i) directionPoints.emplace_back(layout.child(i));
}

engine::GameObject* DirectionArrow::GetNextPoint() {
  const int count = static_cast<int>(directionPoints.size());
  int next = currentPointNumber;
  while (next < count && !directionPoints[next]) ++next;
  // currentPointNumber is not advanced here, so further calls end here again until the route is
  // rebuilt or a touched object moves the index back.
  if (next >= count) {
    RouteUsedUp();
    return HandOut(nullptr);
  }
  if (currentPointNumber > 0) {
    if (engine::GameObject* previous = directionPoints[currentPointNumber - 1].get()) previous->SetActive(false);
  }
  currentPointNumber = next + 1;
  return HandOut(directionPoints[next].get());
}

engine::GameObject* DirectionArrow::GetNextPoint(engine::GameObject* collidedObject) {
  if (collidedObject == nullptr) {
    engine::LogWarning("DirectionArrow: GetNextPoint was given no touched object; the route is left as it is");
    return nullptr;
  }
  engine::GameObject* touched = collidedObject;
  engine::GameObject* parent = collidedObject->parent();
  // For a point, the parent is the layout and the grandparent carries this component; for a
  // point's child, the grandparent is the layout, which does not. Only one level is climbed, so a
  // deeper descendant does not lead to its point.
  engine::GameObject* grandparent = parent != nullptr ? parent->parent() : nullptr;
  // Below a point (not the point itself): the point is the parent. A root object has no
  // parent to fall back on and stands for itself.
  if (parent != nullptr && (grandparent == nullptr || grandparent->GetComponent<DirectionArrow>() == nullptr)) {
    touched = parent;
  }
  touched->SetActive(false);
  const int count = static_cast<int>(directionPoints.size());
  // IndexOf gives -1 for an object off the route, so adding 1 restarts at point 0. Touching point
  // 2 gives 3; if point 3 is destroyed, point 4 is handed out and the index becomes 5.
  currentPointNumber = IndexOf(touched) + 1;
  while (currentPointNumber < count && !directionPoints[currentPointNumber]) ++currentPointNumber;
  if (currentPointNumber < count) return HandOut(directionPoints[currentPointNumber++].get());
  RouteUsedUp();
  return HandOut(Destination.get());
}

// Level 3 of mode 2 gives 3 + 9 = 12. Numbers stay distinct only while a mode has at most ten
// levels: level 11 of mode 1 would give 10, the same as level 1 of mode 2.
int DirectionArrow::GetLEvelNumber() {
  switch (UIController::SelectedMissionMode) {
    case 1:
      return UIController::SelectedLevel - 1;
    case 2:
      return UIController::SelectedLevel + 9;
    case 3:
      return UIController::SelectedLevel + 19;
    default:
      return -1;
  }
}

engine::GameObject* DirectionArrow::point(std::size_t index) const {
  return index < directionPoints.size() ? directionPoints[index].get() : nullptr;
}

int DirectionArrow::IndexOf(const engine::GameObject* object) const {
  for (std::size_t i = 0; i < directionPoints.size(); ++i) {
    if (directionPoints[i].get() == object) return static_cast<int>(i);
  }
  return -1;
}

void DirectionArrow::RouteUsedUp() {
  if (nextDirection) nextDirection->SetActive(true);
}

// Sets routeStarted_ even for a null object, so a started route with no current point can be told
// apart from one not yet begun.
engine::GameObject* DirectionArrow::HandOut(engine::GameObject* object) {
  routeStarted_ = true;
  handedOut_ = object;
  return object;
}

}  // namespace limo
