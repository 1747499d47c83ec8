#include "tools/citygen/free_rides.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/progress/names.h"
#include "tools/citygen/city_plan.h"
#include "tools/citygen/vehicles.h"

namespace citygen {
namespace {

constexpr const char* kRoot = "Free_Rides";
/// Metres along a block's side where rides wait and end: clear of the street light in
/// the middle of the side and of the benches, bins and hydrants near it.
constexpr double kSpotMetres[] = {22, 52};
/// The marker stands this far before its pick-up trigger, in the same lane.
constexpr double kMarkerBefore = 8;
/// Car spots: towards the kerb from the lane's centre line, and on from their trigger.
constexpr double kSpotLateral = 0.3;
constexpr double kSpotAhead = 2;
/// Passengers wait on the pavement, a few metres apart, and walk off along it.
constexpr double kWaitLateral = 5.2;
constexpr double kWaitSpacing = 2.5;
constexpr double kEndLateral = 5.2;
constexpr double kEndAhead = 9;
/// Triggers of the marker, the pick-up and the destination: the whole carriageway wide.
constexpr V3 kRideTrigger{kCarriageway, 4, 3};
/// Height of a car's root where it is placed: it settles onto its wheels from there.
constexpr double kCarDrop = 0.3;
/// Lengths (ground metres, pick-up to destination) the rides cycle through.
constexpr double kRideLengths[] = {260, 340, 420, 500, 300, 460};
/// The time limit: the drive from the call start to the pick-up and on to the
/// destination at this pace, plus the boarding and a margin, rounded up to 5 s.
constexpr double kPlannedPace = 7;  // metres per second
constexpr double kTimeMargin = 25;  // seconds
/// Jacket paints of passengers 1, 2, 3.
constexpr const char* kPaints[] = {"SuitNavy", "SuitGrey", "DressRed"};
/// Where a vehicle that answers a call starts the ride: the north-bound lane of the
/// middle road, just north of the centre junction.
constexpr LaneSpot kCallStart{true, kRoadLines / 2, kRoadLines / 2, 1, 22};

V3 Plus(V3 a, V3 b, double k = 1) { return {a.x + k * b.x, a.y + k * b.y, a.z + k * b.z}; }
V3 Raised(V3 p, double y) { return {p.x, y, p.z}; }

/// Direction of driving along the spot's lane, and the right-hand side of it.
V3 Forward(const LaneSpot& s) {
  return s.northSouth ? V3{0, 0, static_cast<double>(s.way)} : V3{static_cast<double>(s.way), 0, 0};
}
V3 RightOf(V3 f) { return {f.z, 0, -f.x}; }

/// The junction the spot's segment starts from in driving direction.
V3 SegmentStart(const LaneSpot& s) {
  const int from = s.way > 0 ? s.segment : s.segment + 1;
  return s.northSouth ? V3{RoadLine(s.line), 0, RoadLine(from)} : V3{RoadLine(from), 0, RoadLine(s.line)};
}

LaneSpot Along(LaneSpot s, double metres) {
  s.metres += metres;
  return s;
}

double GroundMetres(V3 a, V3 b) { return std::fabs(a.x - b.x) + std::fabs(a.z - b.z); }

bool SameSide(const LaneSpot& a, const LaneSpot& b) {
  return a.northSouth == b.northSouth && a.line == b.line && a.segment == b.segment;
}

std::vector<LaneSpot> Candidates() {
  std::vector<LaneSpot> spots;
  for (bool northSouth : {true, false}) {
    for (int line = 0; line < kRoadLines; ++line) {
      for (int segment = 0; segment < kBlocks; ++segment) {
        for (int way : {1, -1}) {
          for (double metres : kSpotMetres) spots.push_back({northSouth, line, segment, way, metres});
        }
      }
    }
  }
  return spots;
}

SceneObject Placement(std::string name, V3 position, double yaw = 0) {
  return SceneObject::Named(std::move(name)).Position(position).Rotation({0, yaw, 0});
}

std::string Path(const std::string& rest) { return std::string(kRoot) + "/" + rest; }

std::string RideName(std::size_t k) { return "Ride " + std::to_string(k + 1); }

SceneObject Trigger(std::string name, std::string tag, const LaneSpot& at) {
  // The box spans the whole carriageway: its centre lies on the road's centre line.
  return Placement(std::move(name), SpotPosition(at), SpotYaw(at))
      .Tag(std::move(tag))
      .Component("BoxCollider", BoxFields(kRideTrigger, {-kLaneOffset, kRideTrigger.y / 2, 0}, true));
}

/// One ride, inactive until its offer is accepted.
SceneObject Ride(const FreeRidePlan& plan, std::size_t k) {
  const std::string name = RideName(k);
  const std::string at = "Rides/" + name + "/";
  SceneObject ride = SceneObject::Named(name).Active(false);

  SceneObject pickUp = Trigger("PickUp Trigger", std::string(limo::tags::kTargetTask), plan.pickUp);
  pickUp.Child(SceneObject::Placed("PickUp_Beacon").Name("PickUp Marker").Active(false));
  SceneObject destination = Trigger(std::string(limo::objects::kFinalDestination), std::string(limo::tags::kFinalDestination), plan.destination).Active(false);
  destination.Child(SceneObject::Placed("DropOff_Beacon").Name("Destination Marker").Active(false));
  ride.Child(SceneObject::Named("Task").Child(SceneObject::Named("PickUp").Child(std::move(pickUp))).Child(std::move(destination)));

  const LaneSpot pickUpSpot = Along(plan.pickUp, kSpotAhead);
  const LaneSpot dropSpot = Along(plan.destination, kSpotAhead);
  ride.Child(Placement("Car Spot PickUp", SpotPosition(pickUpSpot, kSpotLateral), SpotYaw(plan.pickUp)));
  ride.Child(Placement("Car Spot Destination", SpotPosition(dropSpot, kSpotLateral), SpotYaw(plan.destination)));
  ride.Child(Placement("Passengers End",
                       Raised(SpotPosition(Along(plan.destination, kEndAhead), kEndLateral), kKerbHeight)));

  Json passengers = Json::array();
  for (int p = 0; p < plan.passengers; ++p) {
    const std::string passenger = "Passenger " + std::to_string(p + 1);
    const Json paint = Json{{"MeshRenderer", Json{{"material", kPaints[(k + static_cast<std::size_t>(p)) % 3]}}}};
    ride.Child(SceneObject::Placed("Passenger")
                   .Name(passenger)
                   .Position(Raised(SpotPosition(Along(pickUpSpot, kWaitSpacing * (p - 1)), kWaitLateral), kKerbHeight))
                   .Rotation({0, std::fmod(SpotYaw(plan.pickUp) + 270, 360), 0})
                   .Override("Body/Jacket", paint)
                   .Override("Body/Arm Left", paint)
                   .Override("Body/Arm Right", paint));
    passengers.push_back(Ref(Path(at + passenger)));
  }

  ride.Component("levelLimoSimulator",
                 Json{{"start", Ref(Path(at + "Task/PickUp/PickUp Trigger/PickUp Marker"))},
                      {"destination", Ref(Path(at + "Task/FinalDestination/Destination Marker"))},
                      {"startPointCarPosition", Ref(Path(at + "Car Spot PickUp"))},
                      {"EndPointCarPosition", Ref(Path(at + "Car Spot Destination"))},
                      {"passengersEndDestination", Ref(Path(at + "Passengers End"))},
                      {"passengers", passengers},
                      {"TimeTocomplete", plan.timeLimit}});
  return ride;
}

std::string MarkerName(std::size_t k) { return "Marker " + std::to_string(k + 1); }

}  // namespace

V3 SpotPosition(const LaneSpot& spot, double lateral) {
  const V3 f = Forward(spot);
  return Plus(Plus(SegmentStart(spot), f, spot.metres), RightOf(f), kLaneOffset + lateral);
}

double SpotYaw(const LaneSpot& spot) {
  const V3 f = Forward(spot);
  const double yaw = std::atan2(f.x, f.z) * 180 / 3.14159265358979323846;
  return std::fmod(yaw + 360, 360);
}

std::vector<FreeRidePlan> FreeRidePlans() {
  const std::size_t groups = Limousines().size();
  std::vector<std::size_t> sizes(groups, kRidesPerBetterVehicle);
  sizes[0] = kRidesForEveryVehicle;
  std::size_t count = 0;
  for (std::size_t size : sizes) count += size;
  const std::vector<LaneSpot> candidates = Candidates();
  const V3 callStart = SpotPosition(kCallStart);

  // Pick-ups spread over the whole town: each the candidate furthest from those taken
  // (ties: the earliest in the list).
  std::vector<LaneSpot> pickUps;
  std::vector<V3> taken{callStart};
  while (pickUps.size() < count) {
    double best = -1;
    const LaneSpot* choice = nullptr;
    for (const LaneSpot& c : candidates) {
      double nearest = std::numeric_limits<double>::max();
      for (V3 t : taken) nearest = std::min(nearest, GroundMetres(SpotPosition(c), t));
      if (nearest > best) {
        best = nearest;
        choice = &c;
      }
    }
    pickUps.push_back(*choice);
    taken.push_back(SpotPosition(*choice));
  }

  std::vector<FreeRidePlan> plans;
  std::vector<std::size_t> filled(groups, 0);
  for (std::size_t k = 0; k < count; ++k) {
    FreeRidePlan plan;
    plan.pickUp = pickUps[k];
    // The group least filled for its size takes the next pick-up (ties: the lower one).
    std::size_t group = 0;
    for (std::size_t g = 1; g < groups; ++g) {
      if (filled[g] * sizes[group] < filled[group] * sizes[g]) group = g;
    }
    ++filled[group];
    plan.minimumVehicle = static_cast<int>(group);
    plan.passengers = 1 + static_cast<int>(k % 3);
    const double wanted = kRideLengths[k % std::size(kRideLengths)];
    const V3 from = SpotPosition(plan.pickUp);
    double bestMiss = std::numeric_limits<double>::max();
    for (const LaneSpot& c : candidates) {
      const bool atAPickUp = std::any_of(pickUps.begin(), pickUps.end(), [&](const LaneSpot& p) { return SameSide(p, c); });
      if (atAPickUp) continue;
      const double miss = std::fabs(GroundMetres(from, SpotPosition(c)) - wanted);
      if (miss < bestMiss) {
        bestMiss = miss;
        plan.destination = c;
      }
    }
    const double metres = GroundMetres(callStart, from) + GroundMetres(from, SpotPosition(plan.destination));
    plan.timeLimit = 5 * std::ceil((metres / kPlannedPace + kTimeMargin) / 5);
    plans.push_back(plan);
  }
  return plans;
}

SceneObject FreeRidesTemplate() {
  const std::vector<FreeRidePlan> plans = FreeRidePlans();
  SceneObject rides = SceneObject::Named("Rides");
  SceneObject markers = SceneObject::Named("Markers");
  Json groups = Json::array();
  for (std::size_t g = 0; g < Limousines().size(); ++g) groups.push_back(Json{{"levels", Json::array()}});
  for (std::size_t k = 0; k < plans.size(); ++k) {
    const FreeRidePlan& plan = plans[k];
    rides.Child(Ride(plan, k));
    const LaneSpot at = Along(plan.pickUp, -kMarkerBefore);
    markers.Child(SceneObject::Placed("Ride_Marker")
                      .Name(MarkerName(k))
                      .Active(false)
                      .Position(SpotPosition(at))
                      .Rotation({0, SpotYaw(at), 0})
                      .Change("levelLimoSimulator_FreeMode",
                              Json{{"Level", Ref(Path("Rides/" + RideName(k)))}, {"miniMumCarNumber", plan.minimumVehicle}}));
    groups[static_cast<std::size_t>(plan.minimumVehicle)]["levels"].push_back(Ref(Path("Markers/" + MarkerName(k))));
  }
  // The ground watch puts a car stuck off the ground back here (career levels have
  // their own; this one is hidden with the rest of the free-mode content there).
  markers.Child(Placement("Start Point", SpotPosition(kCallStart), SpotYaw(kCallStart)).Tag(std::string(limo::tags::kStartPoint)));
  return SceneObject::Named(kRoot)
      .Component("FreeModeLevelActivation", Json{{"freeModeLevel", groups}})
      .Child(std::move(rides))
      .Child(std::move(markers))
      .Child(Placement("Call Start", Raised(SpotPosition(kCallStart), kCarDrop), SpotYaw(kCallStart)));
}

Piece RideMarker() {
  SceneObject root = SceneObject::Named("Ride_Marker")
                         .Tag(std::string(limo::tags::kFreeModeTask))
                         .Component("BoxCollider", BoxFields(kRideTrigger, {-kLaneOffset, kRideTrigger.y / 2, 0}, true))
                         .Component("levelLimoSimulator_FreeMode")
                         .Component("makeMapObject");
  // The map icon comes first: makeMapObject tints the image of the first child, and the
  // mini-map draws the icon in that colour. It is no part of the world's drawing.
  root.Child(SceneObject::Named("Map Icon").Component("Image", Json{{"raycastTarget", false}}));
  root.Child(SceneObject::Named("Sparkle").Component(
      "ParticleSystem", Json{{"looping", true},
                             {"emissionRate", 24},
                             {"maxParticles", 60},
                             {"startLifetime", 2.2},
                             {"startSpeed", 0},
                             {"startSize", 0.45},
                             {"startColor", "#ffffff"},
                             {"gravityModifier", -0.25},
                             {"shape", "Box"},
                             {"boxSize", ToJson({4, 0.2, 2.5})},
                             {"simulationSpace", "World"}}));
  root.Child(Shape("Disc", "Cylinder", "FuelWhite", {0, 0.03, 0}, {4.2, 0.02, 4.2}));
  return {"Ride_Marker",
          "A free-mode ride marker: driving into it opens the ride's offer; its sparkle and map icon are tinted "
          "green (open) or red (needs a better vehicle) when it is lit.",
          root};
}

}  // namespace citygen
