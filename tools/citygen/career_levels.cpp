#include "tools/citygen/career_levels.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "game/progress/names.h"
#include "tools/citygen/city_plan.h"
#include "tools/citygen/level_props.h"
#include "tools/citygen/level_traffic.h"

namespace citygen {
namespace {

constexpr const char* kRoot = "Career_Levels";
/// Height of a car's root at its start placement: it settles onto its wheels from there.
constexpr double kCarDrop = 0.3;
/// Metres a place keeps from the centre of any junction it is near.
constexpr double kJunctionClearance = 12;
/// Car spots lie this far towards the kerb from the lane's centre line, and this far on
/// from their trigger.
constexpr double kSpotLateral = 0.3;
constexpr double kSpotAhead = 2;
/// Where the passengers wait: on the pavement, metres from the lane's centre line, a
/// few metres either side of the car spot.
constexpr double kWaitLateral = 5.2;
constexpr double kWaitSpacing = 2.5;
/// Where the passengers walk to at the destination: along the pavement, away from the car.
constexpr double kEndLateral = 5.2;
constexpr double kEndAhead = 9;
/// The pick-up and destination triggers: the whole carriageway wide, 3 m deep.
constexpr V3 kRideTrigger{kCarriageway, 4, 3};
/// Jacket paints of passengers 1, 2, 3.
constexpr const char* kPaints[] = {"SuitNavy", "SuitGrey", "DressRed"};

struct Dir {
  int x = 0, z = 0;
};

V3 At(Junction j) { return {RoadLine(j.i), 0, RoadLine(j.j)}; }

Dir LegDir(const LevelPlan& plan, int leg) {
  const Junction a = plan.path[leg], b = plan.path[leg + 1];
  return {(b.i > a.i) - (b.i < a.i), (b.j > a.j) - (b.j < a.j)};
}

double LegLength(const LevelPlan& plan, int leg) {
  const Junction a = plan.path[leg], b = plan.path[leg + 1];
  return kPitch * (std::abs(b.i - a.i) + std::abs(b.j - a.j));
}

/// Driving along `d`, the right-hand side (towards the kerb of the lane kept to).
V3 RightOf(Dir d) { return {static_cast<double>(d.z), 0, static_cast<double>(-d.x)}; }

V3 Plus(V3 a, V3 b, double k = 1) { return {a.x + k * b.x, a.y + k * b.y, a.z + k * b.z}; }

int LegCount(const LevelPlan& plan) { return static_cast<int>(plan.path.size()) - 1; }

/// Order of a place along the whole drive.
double DriveMetres(const LevelPlan& plan, OnRoute at) {
  double metres = at.metres;
  for (int k = 0; k < at.leg; ++k) metres += LegLength(plan, k);
  return metres;
}

std::string Path(const std::string& level, const std::string& rest) { return std::string(kRoot) + "/" + level + "/" + rest; }

SceneObject Placement(std::string name, V3 position, double yaw = 0) {
  return SceneObject::Named(std::move(name)).Position(position).Rotation({0, yaw, 0});
}

V3 Raised(V3 p, double y) { return {p.x, y, p.z}; }

/// The ride of one level, inactive until level setup switches it on.
SceneObject Level(const LevelPlan& plan, int number) {
  const std::string name = "Level " + std::to_string(number);
  SceneObject level = SceneObject::Named(name).Active(false);

  // Task/PickUp/PickUp Trigger and Task/FinalDestination: the pick-up switches on the
  // "FinalDestination" child of its trigger's grandparent.
  const double pickUpYaw = LegYaw(plan, plan.pickUp.leg);
  const double dropYaw = LegYaw(plan, plan.destination.leg);
  const V3 triggerBox = {0, kRideTrigger.y / 2, 0};
  const V3 acrossRoad = {-kLaneOffset, triggerBox.y, 0};
  SceneObject pickUpTrigger = Placement("PickUp Trigger", RoutePosition(plan, plan.pickUp), pickUpYaw)
                                  .Tag(limo::tags::kTargetTask)
                                  .Component("BoxCollider", BoxFields(kRideTrigger, acrossRoad, true));
  pickUpTrigger.Child(SceneObject::Placed("PickUp_Beacon").Name("PickUp Marker").Active(false));
  SceneObject destination = Placement(std::string(limo::objects::kFinalDestination), RoutePosition(plan, plan.destination), dropYaw)
                                .Tag(limo::tags::kFinalDestination)
                                .Active(false)
                                .Component("BoxCollider", BoxFields(kRideTrigger, acrossRoad, true));
  destination.Child(SceneObject::Placed("DropOff_Beacon").Name("Destination Marker").Active(false));
  SceneObject task = SceneObject::Named("Task");
  task.Child(SceneObject::Named("PickUp").Child(std::move(pickUpTrigger)));
  task.Child(std::move(destination));
  level.Child(std::move(task));

  const OnRoute pickUpSpot{plan.pickUp.leg, plan.pickUp.metres + kSpotAhead};
  const OnRoute dropSpot{plan.destination.leg, plan.destination.metres + kSpotAhead};
  const OnRoute walkEnd{plan.destination.leg, plan.destination.metres + kEndAhead};
  level.Child(Placement("Car Spot PickUp", RoutePosition(plan, pickUpSpot, kSpotLateral), pickUpYaw));
  // The car is held here, frozen, while the passengers get out: at the height its root
  // rests at on its wheels.
  level.Child(Placement("Car Spot Destination", RoutePosition(plan, dropSpot, kSpotLateral), dropYaw));
  level.Child(Placement("Passengers End", Raised(RoutePosition(plan, walkEnd, kEndLateral), kKerbHeight)));
  // Where a vehicle stuck off the ground is put back: the level's start, at the height
  // its root rests at on its wheels, so that they touch the road at once.
  level.Child(Placement("Start Point", RoutePosition(plan, {0, plan.startMetres}), LegYaw(plan, 0)).Tag(limo::tags::kStartPoint));

  Json passengers = Json::array();
  for (int k = 0; k < plan.passengers; ++k) {
    const std::string passenger = "Passenger " + std::to_string(k + 1);
    const OnRoute wait{plan.pickUp.leg, pickUpSpot.metres + kWaitSpacing * (k - 1)};
    const Json paint = Json{{"MeshRenderer", Json{{"material", kPaints[k % 3]}}}};
    // Facing the road while they wait.
    level.Child(SceneObject::Placed("Passenger")
                    .Name(passenger)
                    .Position(Raised(RoutePosition(plan, wait, kWaitLateral), kKerbHeight))
                    .Rotation({0, std::fmod(pickUpYaw + 270, 360), 0})
                    .Override("Body/Jacket", paint)
                    .Override("Body/Arm Left", paint)
                    .Override("Body/Arm Right", paint));
    passengers.push_back(Ref(Path(name, passenger)));
  }

  SceneObject rings = SceneObject::Named("Rings");
  for (std::size_t k = 0; k < plan.rings.size(); ++k) {
    rings.Child(SceneObject::Placed("Green_Ring")
                    .Name("Ring " + std::to_string(k + 1))
                    .Position(RoutePosition(plan, plan.rings[k]))
                    .Rotation({0, LegYaw(plan, plan.rings[k].leg), 0}));
  }
  level.Child(std::move(rings));
  level.Child(SceneObject::Placed("Star_Pickup")
                  .Name("Star Group")
                  .Position(RoutePosition(plan, plan.star, plan.starLateral))
                  .Rotation({0, LegYaw(plan, plan.star.leg), 0}));

  SceneObject obstacles = SceneObject::Named("Obstacles");
  for (std::size_t k = 0; k < plan.obstacles.size(); ++k) {
    const Obstacle& o = plan.obstacles[k];
    obstacles.Child(SceneObject::Placed("Road_Barrier")
                        .Name("Barrier " + std::to_string(k + 1))
                        .Position(RoutePosition(plan, o.at, o.lateral))
                        .Rotation({0, LegYaw(plan, o.at.leg), 0}));
  }
  level.Child(std::move(obstacles));

  // The route: a point at each turn; after the last one the goal is the destination.
  SceneObject points = SceneObject::Named("Points");
  int k = 0;
  for (const V3& p : TurnPoints(plan)) points.Child(Placement("Point " + std::to_string(++k), p));
  level.Child(SceneObject::Named("Route")
                  .Component("DirectionArrow", Json{{"Destination", Ref(Path(name, "Task/FinalDestination"))}})
                  .Child(std::move(points)));
  level.Child(LevelTraffic(plan, number, std::string(kRoot) + "/" + name,
                           number == kHeavyTrafficLevel ? kHeavyTrafficVehicles : 0));

  level.Component("levelLimoSimulator",
                  Json{{"start", Ref(Path(name, "Task/PickUp/PickUp Trigger/PickUp Marker"))},
                       {"destination", Ref(Path(name, "Task/FinalDestination/Destination Marker"))},
                       {"startPointCarPosition", Ref(Path(name, "Car Spot PickUp"))},
                       {"EndPointCarPosition", Ref(Path(name, "Car Spot Destination"))},
                       {"passengersEndDestination", Ref(Path(name, "Passengers End"))},
                       {"passengers", passengers},
                       {"TimeTocomplete", plan.timeLimit},
                       {"reward", plan.reward}});
  return level;
}

}  // namespace

V3 RoutePosition(const LevelPlan& plan, OnRoute at, double lateral) {
  const Dir d = LegDir(plan, at.leg);
  const V3 along = Plus(At(plan.path[at.leg]), {static_cast<double>(d.x), 0, static_cast<double>(d.z)}, at.metres);
  return Plus(along, RightOf(d), kLaneOffset + lateral);
}

double LegYaw(const LevelPlan& plan, int leg) {
  const Dir d = LegDir(plan, leg);
  const double yaw = std::atan2(static_cast<double>(d.x), static_cast<double>(d.z)) * 180 / 3.14159265358979323846;
  return std::fmod(yaw + 360, 360);
}

std::vector<V3> TurnPoints(const LevelPlan& plan) {
  std::vector<V3> points;
  for (int k = 1; k < LegCount(plan); ++k) {
    const V3 in = RightOf(LegDir(plan, k - 1)), out = RightOf(LegDir(plan, k));
    points.push_back(Plus(Plus(At(plan.path[k]), in, kLaneOffset), out, kLaneOffset));
  }
  return points;
}

std::vector<std::string> CheckLevelPlan(const LevelPlan& plan) {
  std::vector<std::string> problems;
  if (plan.path.size() < 2) return {"the path needs at least two junctions"};
  for (std::size_t k = 0; k < plan.path.size(); ++k) {
    const Junction j = plan.path[k];
    if (j.i < 0 || j.i >= kRoadLines || j.j < 0 || j.j >= kRoadLines) {
      problems.push_back("junction " + std::to_string(k) + " is off the grid");
    }
  }
  if (!problems.empty()) return problems;
  for (int k = 0; k < LegCount(plan); ++k) {
    const Dir d = LegDir(plan, k);
    if ((d.x != 0) == (d.z != 0)) {
      problems.push_back("leg " + std::to_string(k) + " does not follow one road line");
    } else if (k > 0) {
      const Dir before = LegDir(plan, k - 1);
      if (before.x == d.x && before.z == d.z) problems.push_back("junction " + std::to_string(k) + " is no turn");
      if (before.x == -d.x && before.z == -d.z) problems.push_back("junction " + std::to_string(k) + " doubles back");
    }
  }
  if (!problems.empty()) return problems;

  auto check = [&](const std::string& what, OnRoute at) {
    if (at.leg < 0 || at.leg >= LegCount(plan) || at.metres < 0 || at.metres > LegLength(plan, at.leg)) {
      problems.push_back(what + " is off its leg");
      return;
    }
    const double fromJunction = std::fmod(at.metres, kPitch);
    if (std::min(fromJunction, kPitch - fromJunction) < kJunctionClearance) {
      problems.push_back(what + " is within " + std::to_string(static_cast<int>(kJunctionClearance)) +
                         " m of a junction");
    }
  };
  check("the start", {0, plan.startMetres});
  check("the pick-up", plan.pickUp);
  check("the destination", plan.destination);
  check("the star", plan.star);
  for (std::size_t k = 0; k < plan.rings.size(); ++k) check("ring " + std::to_string(k + 1), plan.rings[k]);
  for (std::size_t k = 0; k < plan.obstacles.size(); ++k) {
    check("obstacle " + std::to_string(k + 1), plan.obstacles[k].at);
  }
  if (!problems.empty()) return problems;

  if (DriveMetres(plan, plan.pickUp) <= plan.startMetres) problems.push_back("the pick-up is behind the start");
  if (DriveMetres(plan, plan.destination) <= DriveMetres(plan, plan.pickUp)) {
    problems.push_back("the destination is not after the pick-up");
  }
  if (plan.destination.leg != LegCount(plan) - 1) problems.push_back("the destination is not on the last leg");
  if (plan.passengers < 1 || plan.passengers > 3) problems.push_back("a ride takes 1 to 3 passengers");
  if (!(plan.timeLimit > 0)) problems.push_back("the time limit is not positive");
  return problems;
}

SceneObject CareerLevelsTemplate() {
  SceneObject root = SceneObject::Named(kRoot);
  SceneObject starts = SceneObject::Named("Start Points");
  const std::vector<LevelPlan>& plans = CareerLevelPlans();
  for (std::size_t n = 0; n < plans.size(); ++n) {
    const LevelPlan& plan = plans[n];
    root.Child(Level(plan, static_cast<int>(n) + 1));
    starts.Child(Placement("Start " + std::to_string(n + 1), Raised(RoutePosition(plan, {0, plan.startMetres}), kCarDrop),
                           LegYaw(plan, 0)));
  }
  root.Child(std::move(starts));
  return root;
}

}  // namespace citygen
