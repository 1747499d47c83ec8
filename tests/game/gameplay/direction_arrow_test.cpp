// The direction arrow's route (points handed out in turn, touched points, the follow-up
// object and the destination), the level number across mission modes, the goal a
// driver heads for, and the on-screen arrow that points at it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/direction_arrow.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/route_arrow.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/support/selection_scope.h"
#include "game/support/test_level.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Vec3;

/// A route object carrying the arrow; under its first child three points along +X, 20 m
/// apart, the middle one with a marker child; a destination and an inactive follow-up.
class DirectionArrowTest : public ::testing::Test {
 protected:
  // The flag lets a derived fixture build the same route without a destination.
  explicit DirectionArrowTest(bool withDestination = true) {
    route = w->CreateObject("Route");
    GameObject* layout = w->CreateObject("Points", route);
    for (int i = 0; i < 3; ++i) {
      points.push_back(w->CreateObject("Point" + std::to_string(i), layout));
      // Local positions 20, 40 and 60 along X.
      points.back()->transform().SetLocalPosition({20.0f * (i + 1), 0, 0});
    }
    marker = w->CreateObject("Marker", points[1]);
    // A second child of the route, outside "Points". The tests expect three points, so it shows
    // that only what lies under the first child counts.
    w->CreateObject("Decoration", route);
    next = w->CreateObject("NextDirection");
    next->SetActive(false);
    destination = withDestination ? w->CreateObject("Destination") : nullptr;
    // Added after the points exist: the arrow reads its route as it is added, and the tests find
    // three points without a frame or a rebuild. The follow-up and the destination can be assigned
    // afterwards, since they are needed only when points are handed out.
    arrow = route->AddComponent<DirectionArrow>();
    arrow->nextDirection = next;
    arrow->Destination = destination;
  }

  testing::TestWorld w;
  GameObject* route = nullptr;
  std::vector<GameObject*> points;
  GameObject* marker = nullptr;
  GameObject* next = nullptr;
  GameObject* destination = nullptr;
  DirectionArrow* arrow = nullptr;
};

TEST_F(DirectionArrowTest, HandsOutThePointsInTurnSwitchingOffThePreviousOne) {
  EXPECT_EQ(DirectionArrow::instance.get(), arrow);
  ASSERT_EQ(arrow->pointCount(), 3u);

  EXPECT_EQ(arrow->GetNextPoint(), points[0]);
  EXPECT_TRUE(points[0]->activeSelf());
  EXPECT_EQ(arrow->GetNextPoint(), points[1]);
  // Each call switches off the point handed out before it, so only the current one needs to stand
  // out on the road.
  EXPECT_FALSE(points[0]->activeSelf());
  EXPECT_TRUE(points[1]->activeSelf());
  EXPECT_EQ(arrow->GetNextPoint(), points[2]);
  EXPECT_FALSE(points[1]->activeSelf());
  EXPECT_FALSE(next->activeSelf());

  // Used up: none, the follow-up switched on, the last point left as it is.
  EXPECT_EQ(arrow->GetNextPoint(), nullptr);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(points[2]->activeSelf());
  // Asking again after the end stays at none; the route does not wrap round to the first point.
  EXPECT_EQ(arrow->GetNextPoint(), nullptr);
}

TEST_F(DirectionArrowTest, TouchingAPointHandsOutTheOneAfterIt) {
  struct Case {
    const char* what;
    int touchedPoint;  // -1: the marker child of point 1
    int expectedPoint;  // -1: the destination
  };
  const Case cases[] = {
      {"point 1", 1, 2},
      {"the marker child of point 1", -1, 2},
      {"the last point", 2, -1},
      {"the first point", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one route, and each touch switches a point off. Points and follow-up are
    // therefore reset before the route is started over.
    for (GameObject* p : points) p->SetActive(true);
    next->SetActive(false);
    arrow->GetDirectionPoints();
    GameObject* touched = c.touchedPoint < 0 ? marker : points[c.touchedPoint];
    GameObject* expected = c.expectedPoint < 0 ? destination : points[c.expectedPoint];
    // A touch on the marker counts as a touch on the point holding it, so point 1 is the one that
    // must go off, and point 2 the one handed out.
    const int point = c.touchedPoint < 0 ? 1 : c.touchedPoint;

    EXPECT_EQ(arrow->GetNextPoint(touched), expected);
    EXPECT_FALSE(points[point]->activeSelf());
    // The follow-up comes on only when the touched point was the last, in the same call that hands
    // out the destination.
    EXPECT_EQ(next->activeSelf(), c.expectedPoint < 0);
    EXPECT_EQ(arrow->currentPoint(), expected);
  }
}

TEST_F(DirectionArrowTest, TouchingAnObjectOffTheRouteStartsItOver) {
  GameObject* group = w->CreateObject("Group");
  GameObject* stranger = w->CreateObject("Stranger", group);
  EXPECT_EQ(arrow->GetNextPoint(stranger), points[0]);
  // The touched object's parent stands for the point and is switched off.
  EXPECT_FALSE(group->activeSelf());
  // The fallback counts as handing out point 0, so the plain call goes on with point 1 and not
  // with point 0 again.
  EXPECT_EQ(arrow->GetNextPoint(), points[1]);
}

TEST_F(DirectionArrowTest, AfterTheTouchTheRouteGoesOnFromThere) {
  EXPECT_EQ(arrow->GetNextPoint(points[0]), points[1]);
  EXPECT_EQ(arrow->GetNextPoint(), points[2]);
  // Point 1 was handed out by the touch and not by a plain call, yet the next plain call still
  // treats it as the previous point and switches it off.
  EXPECT_FALSE(points[1]->activeSelf());
  EXPECT_EQ(arrow->GetNextPoint(), nullptr);
}

TEST_F(DirectionArrowTest, RebuildingTheRouteStartsAtTheFirstPointAndSeesNewOnes) {
  arrow->GetNextPoint();
  arrow->GetNextPoint();
  // Put beside the other points after the route was read, so it joins only with the rebuild below.
  GameObject* added = w->CreateObject("Point3", points[0]->parent());
  arrow->GetDirectionPoints();
  // A rebuild also forgets the two points already handed out; the next call begins at point 0.
  EXPECT_FALSE(arrow->routeStarted());
  EXPECT_EQ(arrow->pointCount(), 4u);
  EXPECT_EQ(arrow->GetNextPoint(), points[0]);
  EXPECT_EQ(arrow->point(3), added);
}

TEST_F(DirectionArrowTest, DestroyedPointsAreSkipped) {
  w->DestroyImmediate(points[1]);
  EXPECT_EQ(arrow->GetNextPoint(), points[0]);
  // Point 1 is gone, so the call steps over it and still switches off point 0, the last one handed
  // out.
  EXPECT_EQ(arrow->GetNextPoint(), points[2]);
  EXPECT_FALSE(points[0]->activeSelf());
  w->DestroyImmediate(points[2]);
  // Here the point handed out last is itself destroyed. The route then ends in the normal way,
  // with the follow-up switched on.
  EXPECT_EQ(arrow->GetNextPoint(), nullptr);
  EXPECT_TRUE(next->activeSelf());
}

TEST_F(DirectionArrowTest, NoTouchedObjectChangesNothing) {
  // An explicit null selects the form that takes a touched object, which is not the same as the
  // plain call. It warns and leaves the route where it was, so the next plain call still gives
  // point 0.
  EXPECT_EQ(arrow->GetNextPoint(nullptr), nullptr);
  EXPECT_TRUE(w.log().Contains("GetNextPoint was given no touched object"));
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(arrow->GetNextPoint(), points[0]);
}

TEST_F(DirectionArrowTest, TheNewestArrowIsTheInstanceUntilItIsDestroyed) {
  GameObject* other = w->CreateObject("OtherRoute");
  w->CreateObject("Points", other);
  auto* newer = other->AddComponent<DirectionArrow>();
  EXPECT_EQ(DirectionArrow::instance.get(), newer);
  w->DestroyImmediate(other);
  // The older arrow is still alive but does not become the instance again: the static simply turns
  // empty, and code that uses it has to allow for that.
  EXPECT_FALSE(DirectionArrow::instance);
}

TEST_F(DirectionArrowTest, TheTouchedFormIsCallableByName) {
  // The overload that takes a touched object is registered under a name of its own, since a call
  // by name could not tell the two forms apart. The argument is passed as a reference to the
  // object.
  arrow->CallMethod("GetNextPointAfter", engine::Ref<GameObject>(points[1]));
  EXPECT_FALSE(points[1]->activeSelf());
  EXPECT_EQ(arrow->currentPoint(), points[2]);
  // Point 2 is current after the touch and is the last, so one more plain call uses up the route
  // and switches on the follow-up.
  arrow->CallMethod("GetNextPoint");
  EXPECT_TRUE(next->activeSelf());
}

class DirectionArrowWithoutDestination : public DirectionArrowTest {
 protected:
  DirectionArrowWithoutDestination() : DirectionArrowTest(false) {}
};

TEST_F(DirectionArrowWithoutDestination, TouchingTheLastPointHandsOutNone) {
  EXPECT_EQ(arrow->GetNextPoint(points[2]), nullptr);
  EXPECT_TRUE(next->activeSelf());
  // Touching the last point switches it off, whereas running out through plain calls leaves it on.
  EXPECT_FALSE(points[2]->activeSelf());
}

TEST(DirectionArrowLayout, AnArrowWithoutChildrenHasAnEmptyRoute) {
  testing::TestWorld w;
  GameObject* next = w->CreateObject("NextDirection");
  next->SetActive(false);
  GameObject* bare = w->CreateObject("Route");
  auto* arrow = bare->AddComponent<DirectionArrow>();
  arrow->nextDirection = next;
  // The warning comes as soon as the arrow is added, before a point has been asked for.
  EXPECT_TRUE(w.log().Contains("has no route"));
  EXPECT_EQ(arrow->pointCount(), 0u);
  EXPECT_EQ(arrow->GetNextPoint(), nullptr);
  EXPECT_TRUE(next->activeSelf());
}

TEST(DirectionArrowLevelNumber, NumbersLevelsAcrossMissionModes) {
  struct Case {
    int missionMode;
    int level;
    int number;
  };
  // Ten levels to a mode, counted from zero: mode 2, level 3 gives 10 + 2 = 12, and mode 3, level
  // 10 gives 20 + 9 = 29. A mode outside 1 to 3 gives -1.
  const Case cases[] = {{1, 1, 0}, {1, 10, 9}, {2, 1, 10}, {2, 3, 12}, {3, 1, 20}, {3, 10, 29}, {4, 3, -1}, {0, 3, -1}};
  testing::SelectionScope selection;
  for (const Case& c : cases) {
    UIController::SelectedMissionMode = c.missionMode;
    UIController::SelectedLevel = c.level;
    EXPECT_EQ(DirectionArrow::GetLEvelNumber(), c.number) << "mission mode " << c.missionMode << ", level " << c.level;
  }
}

TEST(RouteBearing, MeasuresTheTurnFromTheHeadingToTheTarget) {
  struct Case {
    Vec3 forward;
    Vec3 to;
    float degrees;
  };
  // Right is positive and left negative, seen from the heading: facing +X, a target along +Z lies
  // at -90. Height plays no part, so a target 5 up and 10 ahead is at 0.
  const Case cases[] = {
      {{0, 0, 1}, {0, 5, 10}, 0},   {{0, 0, 1}, {10, 0, 0}, 90},   {{0, 0, 1}, {-10, 0, 0}, -90},
      {{0, 0, 1}, {10, 0, 10}, 45}, {{1, 0, 0}, {0, 0, 10}, -90},  {{0, 0, 1}, {0, 0, -10}, 180},
  };
  for (const Case& c : cases) {
    // Straight behind is 180 or -180: compare round the circle.
    EXPECT_NEAR(std::remainder(BearingDegrees(c.forward, {}, c.to) - c.degrees, 360.0f), 0, 1e-3f)
        << "towards " << c.to.x << ", " << c.to.z;
  }
}

// The goal on the test level: its ride's pick-up, then its destination; a route, when the
// scene has one, comes first and steps on as its points are reached.
class RouteGoalTest : public ::testing::Test {
 protected:
  RouteGoalTest() {
    level = testing::BuildTestLevel(w.world());
  }

  /// A route of points at the given places (world, metres).
  DirectionArrow* AddRoute(const std::vector<Vec3>& at) {
    // The points are placed before the arrow is added, because the arrow reads its route at that
    // moment.
    GameObject* route = w->CreateObject("Route");
    GameObject* layout = w->CreateObject("Points", route);
    for (Vec3 p : at) w->CreateObject("Point", layout)->transform().SetPosition(p);
    return route->AddComponent<DirectionArrow>();
  }

  // Members are built in the order they are declared, so the selection is in place before the
  // constructor body builds the level. It also outlives the world, since destruction runs the
  // other way.
  testing::SelectionScope selection{1, 1};
  testing::TestWorld w;
  testing::TestLevel level;
};

TEST_F(RouteGoalTest, WithoutARouteThePickUpComesFirstThenTheDestination) {
  // Asked from the origin with a reach of 6. This form is given no level manager and searches the
  // world.
  RouteGoal goal = FindRouteGoal(w.world(), {}, 6);
  EXPECT_EQ(goal.kind, RouteGoal::Kind::PickUp);
  EXPECT_EQ(goal.object, level.pickUp);
  EXPECT_EQ(goal.position, level.pickUp->transform().position());

  // What a pick-up does in play is done by hand here: its trigger goes off and the destination
  // comes on.
  level.pickUp->SetActive(false);
  level.destination->SetActive(true);
  goal = FindRouteGoal(w.world(), {}, 6);
  EXPECT_EQ(goal.kind, RouteGoal::Kind::Destination);
  EXPECT_EQ(goal.object, level.destination);

  level.destination->SetActive(false);
  EXPECT_EQ(FindRouteGoal(w.world(), {}, 6).kind, RouteGoal::Kind::None);
}

// A ride in progress leads to its own triggers only: another level's pick-up standing
// active in the scene is not the goal.
TEST_F(RouteGoalTest, ARideInProgressLeadsToItsOwnTriggersOnly) {
  // The ride starts with the first frame; without a current level the call below would have no
  // ride to keep to.
  w.Frames(1);
  ASSERT_NE(level.levelManager->currlevel.get(), nullptr) << "the test level's ride did not start";
  GameObject* elsewhere = w->CreateObject("Other Pick-Up");
  // The tag makes it a valid pick-up for a search over the whole world, so the result shows that
  // the search stays inside the current ride.
  elsewhere->tag = "TargetTask";
  level.pickUp->SetActive(false);
  level.destination->SetActive(true);
  RouteGoal goal = FindRouteGoal(w.world(), level.levelManager, {}, 6);
  EXPECT_EQ(goal.kind, RouteGoal::Kind::Destination);
  EXPECT_EQ(goal.object, level.destination);
}

TEST_F(RouteGoalTest, TheRouteLeadsAndStepsOnAsItsPointsAreReached) {
  // From the origin the first point is about 11.2 away, beyond the reach of 6, so the first
  // question does not step on.
  DirectionArrow* arrow = AddRoute({{10, 0, 5}, {10, 0, 15}});
  RouteGoal goal = FindRouteGoal(w.world(), {}, 6);
  EXPECT_EQ(goal.kind, RouteGoal::Kind::RoutePoint);
  EXPECT_EQ(goal.object, arrow->point(0));
  // Asking again from the same place hands out nothing new.
  EXPECT_EQ(FindRouteGoal(w.world(), {}, 6).object, arrow->point(0));

  // Within reach on the ground plane (height does not count): the next point.
  goal = FindRouteGoal(w.world(), {8, 3, 5}, 6);
  EXPECT_EQ(goal.object, arrow->point(1));
  EXPECT_FALSE(arrow->point(0)->activeSelf());

  // Past the last point: the ride's pick-up.
  goal = FindRouteGoal(w.world(), {10, 0, 14}, 6);
  EXPECT_EQ(goal.kind, RouteGoal::Kind::PickUp);
}

TEST_F(RouteGoalTest, AnInactiveRouteIsIgnored) {
  DirectionArrow* arrow = AddRoute({{10, 0, 5}});
  arrow->gameObject().SetActive(false);
  EXPECT_EQ(FindRouteGoal(w.world(), {}, 6).kind, RouteGoal::Kind::PickUp);
  // Ignoring the route also means not handing out its first point, so it can still start from the
  // beginning once it is switched on.
  EXPECT_FALSE(arrow->routeStarted());
}

// The on-screen arrow under a main camera at the origin looking along +Z.
// The kept search answers as the full walk does after every change that can move the
// answer: activation, tags, a new parent in or out of the tree, destruction, another root.
TEST(TaggedSearch, AnswersAsTheWalkDoesThroughTheChangesOfARide) {
  testing::TestWorld w;
  GameObject* ride = w->CreateObject("Ride");
  GameObject* task = w->CreateObject("Task", ride);
  GameObject* first = w->CreateObject("First", task);
  GameObject* second = w->CreateObject("Second", task);
  GameObject* traffic = w->CreateObject("Traffic", ride);
  for (int i = 0; i < 3; ++i) w->CreateObject("Car", traffic);
  GameObject* outside = w->CreateObject("Outside");
  for (GameObject* o : {first, second, outside}) o->tag = "TargetTask";
  second->SetActive(false);

  // One search object serves all the steps: what it has kept from earlier answers is what each
  // change has to put out of date.
  TaggedSearch search;
  const auto same = [&](GameObject& root, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(search.Find(root, "TargetTask"), FindActiveTagged(root, "TargetTask"));
  };
  same(*ride, "the first trigger");
  // Names the expected object as well, since the comparison alone would pass if both searches were
  // wrong in the same way.
  EXPECT_EQ(search.Find(*ride, "TargetTask"), first);
  first->SetActive(false);
  second->SetActive(true);
  same(*ride, "the first put away, the second shown");
  // Both triggers are active now, and the first in tree order must win, even though the kept
  // answer, the second, is still valid by itself.
  first->SetActive(true);
  same(*ride, "the first shown again before the second");
  first->tag = "Untagged";
  same(*ride, "the first untagged");
  // The second is still switched on itself; only its parent is off, so the search must look at the
  // whole chain above an object.
  task->SetActive(false);
  same(*ride, "their parent put away");
  task->SetActive(true);
  second->SetParent(outside);
  same(*ride, "the second moved out of the ride");
  // The object moves in with the second as its child. Both carry the tag, and the parent is met
  // first, so it is the answer.
  outside->SetParent(traffic->child(1));
  same(*ride, "an object from outside moved into the ride");
  EXPECT_EQ(search.Find(*ride, "TargetTask"), outside);
  // Takes the second along, being its child. The first is still untagged, so nothing is left to
  // find.
  w->DestroyImmediate(outside);
  same(*ride, "destroyed");
  EXPECT_EQ(search.Find(*ride, "TargetTask"), nullptr);
  first->tag = "TargetTask";
  // An answer kept for one root must not be given for another, so the root changes here and
  // changes back in the next step.
  same(*task, "another root");
  same(*ride, "back to the ride");
}

class RouteArrowTest : public ::testing::Test {
 protected:
  RouteArrowTest() {
    GameObject* eye = w->CreateObject("MainCamera");
    // The tag marks the camera as the main one. It is left unmoved at the origin, looking along
    // +Z, and the bearing below is measured from there.
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    GameObject* canvas = w->CreateObject("Canvas");
    GameObject* arrowObject = w->CreateObject("Arrow", canvas);
    image = arrowObject->AddComponent<engine::Image>();
    label = w->CreateObject("LevelLabel", canvas)->AddComponent<engine::Text>();
    // Sits on the same object as the image it turns, while the label is a separate object and is
    // assigned by hand.
    routeArrow = arrowObject->AddComponent<RouteArrow>();
    routeArrow->levelLabel = label;
  }

  testing::TestWorld w;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  RouteArrow* routeArrow = nullptr;

 private:
  testing::SelectionScope selection;
};

TEST_F(RouteArrowTest, TurnsTheImageClockwiseTowardsAGoalOnTheRight) {
  GameObject* route = w->CreateObject("Route");
  GameObject* layout = w->CreateObject("Points", route);
  w->CreateObject("Point", layout)->transform().SetPosition({20, 0, 20});
  route->AddComponent<DirectionArrow>();
  w.Frames(1);
  EXPECT_TRUE(image->enabled());
  EXPECT_NEAR(routeArrow->bearing, 45, 1e-3f);
  // A positive turn about z goes anticlockwise, so a goal 45 degrees to the right needs -45, which
  // reads back as 315.
  EXPECT_NEAR(image->transform().localEulerAngles().z, 315, 1e-2f);
}

TEST_F(RouteArrowTest, HidesTheImageWhileThereIsNowhereToGo) {
  w.Frames(1);
  // The world holds neither a route nor a level, so there is no goal, and the image must be
  // switched off.
  EXPECT_FALSE(image->enabled());
}

TEST_F(RouteArrowTest, ShowsTheMissionModeAndTheLevelWithinIt) {
  struct Case {
    int missionMode;
    int level;
    const char* text;
  };
  // The level is counted within its mode and not across modes: mode 3, level 10 reads "Level 10".
  // A mode without a name, such as 5, empties the label.
  const Case cases[] = {{1, 1, "Day \u00b7 Level 1"}, {2, 3, "Night \u00b7 Level 3"},
                          {3, 10, "Rain \u00b7 Level 10"}, {5, 1, ""}};
  for (const Case& c : cases) {
    UIController::SelectedMissionMode = c.missionMode;
    UIController::SelectedLevel = c.level;
    // Called directly, so the text is checked without waiting for a frame.
    routeArrow->ShowLevelNumber();
    EXPECT_EQ(label->text, c.text) << "mission mode " << c.missionMode << ", level " << c.level;
  }
}

}  // namespace
}  // namespace limo
