#include "tools/citygen/race_scenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/progress/names.h"
#include "tools/citygen/arcade_cars.h"
#include "tools/citygen/race_overlay.h"

namespace citygen {
namespace {

constexpr double kPi = std::numbers::pi;
/// Metres between the course's sample points on a bend (and at most on a straight).
constexpr double kSampleStep = 4.0;
/// Straight road before the start line and after the finish line, metres.
constexpr double kLeadIn = 30.0;
constexpr double kRunOut = 70.0;
/// The tightest bend the cars are asked to take, metres of radius.
constexpr double kTightestBend = 18.0;
/// Bounds volumes: thickness and height, metres.
constexpr double kBoundsThickness = 3.0;
constexpr double kBoundsHeight = 6.0;
/// The reset volume reaches this high above the road: a car's roof sensor sits above it
/// while the car stands on its wheels, and inside it once the car lies on its roof or side.
constexpr double kResetTop = 1.1;
/// Triggers sit on the layer ray casts skip, so the cars' ground rays see only the ground.
constexpr int kTriggerLayer = 2;
/// Metres between coins along the road, and their offset from the centre line: off the
/// line a driver keeps, so that taking them is a choice (or the magnet's work).
constexpr double kCoinSpacing = 30.0;
constexpr double kCoinOffsetShare = 0.28;
/// Metres of road per checkpoint.
constexpr double kCheckpointSpacing = 160.0;
/// The map camera: metres above the car, and half the span of ground it shows.
constexpr double kMapHeight = 120.0;
constexpr double kMapHalfSpan = 45.0;
/// The layer of what only the map shows, and the other cameras' mask without it.
constexpr int kMapLayer = 12;
constexpr int kAllButMap = ~(1 << kMapLayer);
/// Metres of the car's map marker above the car's root.
constexpr double kMarkerHeight = 3.0;

struct Sample {
  double x, z;
  /// Degrees from +Z towards +X.
  double heading;
  /// Metres from the start line (negative in the lead-in).
  double along;
};

V3 Dir(double heading) { return {std::sin(heading * kPi / 180), 0, std::cos(heading * kPi / 180)}; }
V3 Right(double heading) { return {std::cos(heading * kPi / 180), 0, -std::sin(heading * kPi / 180)}; }

/// The course's centre line from the start of the lead-in to the end of the run-out.
std::vector<Sample> CentreLine(const RacePlan& plan) {
  std::vector<CourseSegment> all;
  all.push_back({kLeadIn, 0});
  all.insert(all.end(), plan.segments.begin(), plan.segments.end());
  all.push_back({kRunOut, 0});
  std::vector<Sample> line;
  Sample at{0, -kLeadIn, 0, -kLeadIn};
  line.push_back(at);
  for (const CourseSegment& s : all) {
    const int steps = std::max(1, static_cast<int>(std::ceil(s.length / kSampleStep)));
    const double ds = s.length / steps, dh = s.turn / steps;
    for (int k = 0; k < steps; ++k) {
      // The chord of a bend step points along the mean heading.
      const V3 d = Dir(at.heading + dh / 2);
      const double chord = dh == 0 ? ds : 2 * (ds / (dh * kPi / 180)) * std::sin(dh * kPi / 360);
      at.x += d.x * chord;
      at.z += d.z * chord;
      at.heading += dh;
      at.along += ds;
      line.push_back(at);
    }
  }
  return line;
}

/// The point `along` metres from the start line, between samples.
Sample At(const std::vector<Sample>& line, double along) {
  for (std::size_t k = 1; k < line.size(); ++k) {
    if (line[k].along >= along) {
      const Sample& a = line[k - 1];
      const Sample& b = line[k];
      const double t = (along - a.along) / (b.along - a.along);
      return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, a.heading + (b.heading - a.heading) * t, along};
    }
  }
  return line.back();
}

V3 Offset(const Sample& s, double lateral, double y = 0) {
  const V3 r = Right(s.heading);
  return {s.x + r.x * lateral, y, s.z + r.z * lateral};
}

/// Boxes `width` wide along the centre line offset `lateral` metres to the right, from
/// sample to sample (consecutive straight samples merged into one box).
void Strip(SceneObject& parent, const std::string& name, const std::vector<Sample>& line, double lateral, double width,
           double y, double height, const std::string& material, bool trigger = false) {
  int piece = 0;
  std::size_t k = 0;
  while (k + 1 < line.size()) {
    std::size_t end = k + 1;
    while (end + 1 < line.size() && std::fabs(line[end].heading - line[k].heading) < 1e-9 &&
           std::fabs(line[end + 1].heading - line[k].heading) < 1e-9) {
      ++end;
    }
    const V3 a = Offset(line[k], lateral), b = Offset(line[end], lateral);
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double length = std::hypot(dx, dz) + (trigger ? 1.0 : 0.3);
    const double yaw = std::atan2(dx, dz) * 180 / kPi;
    const V3 mid{(a.x + b.x) / 2, y, (a.z + b.z) / 2};
    SceneObject box = SceneObject::Named(name + " " + std::to_string(piece++)).Position(mid).Rotation({0, yaw, 0});
    if (trigger) {
      box.Layer(kTriggerLayer).Component("BoxCollider", BoxFields({width, height, length}, {}, true));
    } else {
      box.Component("MeshRenderer", MeshFields("Cube", material)).Scale({width, height, length});
    }
    parent.Child(std::move(box));
    k = end;
  }
}

/// A gate across the road at `s`: two posts and a banner, `material` coloured.
SceneObject Gate(const std::string& name, const Sample& s, double width, const std::string& material) {
  SceneObject gate = SceneObject::Named(name).Position({s.x, 0, s.z}).Rotation({0, s.heading, 0});
  const double half = width / 2 + 0.8;
  gate.Child(Shape("Post Left", "Cube", "MetalDark", {-half, 2.6, 0}, {0.4, 5.2, 0.4}));
  gate.Child(Shape("Post Right", "Cube", "MetalDark", {half, 2.6, 0}, {0.4, 5.2, 0.4}));
  gate.Child(Shape("Banner", "Cube", material, {0, 5.0, 0}, {2 * half, 0.8, 0.15}));
  return gate;
}

/// A small deterministic generator for the scenery's scatter.
struct Scatter {
  unsigned state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

/// Ground distance from (x, z) to the nearest centre-line sample.
double DistanceToLine(const std::vector<Sample>& line, double x, double z) {
  double best = 1e18;
  for (const Sample& s : line) best = std::min(best, std::hypot(s.x - x, s.z - z));
  return best;
}

/// The lateral reach of the bounds from the centre line: road, run-off, then the volume.
double BoundsOffset(const RacePlan& plan) { return plan.width / 2 + plan.runOff + kBoundsThickness / 2; }

SceneObject Scenery(const RacePlan& plan, const std::vector<Sample>& line, int race) {
  SceneObject scenery = SceneObject::Named("Scenery").Component("MeshCombiner");
  Scatter random{static_cast<unsigned>(race * 7919)};
  const double clear = BoundsOffset(plan) + kBoundsThickness;
  int n = 0;
  for (double along = -kLeadIn; along < line.back().along; along += 14) {
    const Sample s = At(line, along);
    for (int side : {-1, 1}) {
      if (random.Next() < 0.35) continue;
      const double lateral = side * (clear + 4 + random.Next() * 30);
      const V3 p = Offset(s, lateral);
      if (DistanceToLine(line, p.x, p.z) < clear + 3) continue;
      const std::string name = "Scenery " + std::to_string(n++);
      if (plan.scenery == "trees") {
        scenery.Child(SceneObject::Placed("Tree").Name(name).Position(p).Rotation({0, random.Next() * 360, 0}).Scale(
            0.8 + random.Next() * 0.8));
      } else if (plan.scenery == "city") {
        const double w = 10 + random.Next() * 12, h = 8 + random.Next() * 30;
        scenery.Child(SceneObject::Placed(h > 26 ? "Building_Tower" : "Building_Low")
                          .Name(name)
                          .Position(Offset(s, lateral + side * w / 2))
                          .Rotation({0, s.heading, 0})
                          .Scale({w, h, w}));
      } else if (plan.scenery == "rocks") {
        const double size = 2 + random.Next() * 7;
        scenery.Child(Shape(name, "Cube", "RaceRock", {p.x, size * 0.35, p.z}, {size, size * 0.9, size * 1.2},
                            {random.Next() * 20 - 10, random.Next() * 360, random.Next() * 20 - 10}));
      } else {
        const double size = 0.6 + random.Next() * 1.6;
        scenery.Child(Shape(name, "Cube", "RaceDune", {p.x, size * 0.2, p.z}, {size * 4, size * 0.6, size * 3},
                            {0, random.Next() * 360, 0}));
      }
    }
  }
  return scenery;
}

/// The ground under the whole course and its scenery: its centre and its size, metres.
struct Extent {
  V3 centre, size;
};

Extent GroundExtent(const std::vector<Sample>& line) {
  double minX = 1e18, maxX = -1e18, minZ = 1e18, maxZ = -1e18;
  for (const Sample& s : line) {
    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x), minZ = std::min(minZ, s.z), maxZ = std::max(maxZ, s.z);
  }
  const double margin = 160;
  return {{(minX + maxX) / 2, 0, (minZ + maxZ) / 2}, {maxX - minX + 2 * margin, 1, maxZ - minZ + 2 * margin}};
}

SceneObject Course(const RacePlan& plan, const std::vector<Sample>& line, int race, std::vector<std::string>& gates,
                   double& length) {
  length = CourseLength(plan);
  SceneObject course = SceneObject::Named("Course");
  const Extent ground = GroundExtent(line);
  course.Child(SceneObject::Named("Ground")
                   .Position({ground.centre.x, -0.5, ground.centre.z})
                   .Component("BoxCollider", BoxFields({ground.size.x, 1, ground.size.z}))
                   .Child(Shape("Surface", "Cube", plan.ground, {}, {ground.size.x, 1, ground.size.z})));

  SceneObject road = SceneObject::Named("Road");
  Strip(road, "Asphalt", line, 0, plan.width, 0.01, 0.02, plan.road);
  Strip(road, "Edge Left", line, -(plan.width / 2 - 0.4), 0.25, 0.025, 0.02, "LaneWhite");
  Strip(road, "Edge Right", line, plan.width / 2 - 0.4, 0.25, 0.025, 0.02, "LaneWhite");
  Strip(road, "Kerb Left", line, -(plan.width / 2 + 0.5), 1.0, 0.02, 0.04, "BarrierStripe");
  Strip(road, "Kerb Right", line, plan.width / 2 + 0.5, 1.0, 0.02, 0.04, "BarrierStripe");
  // The road and the scenery never move: each is drawn as a few combined meshes.
  road.Component("MeshCombiner");
  course.Child(std::move(road));

  // The start grid: the start line and the box the car stands in.
  SceneObject grid = SceneObject::Named("Start Grid");
  grid.Child(Shape("Start Line", "Cube", "LaneWhite", {0, 0.03, 0}, {plan.width, 0.02, 0.6}));
  grid.Child(Shape("Grid Box Left", "Cube", "LaneWhite", {-1.4, 0.03, -2.5}, {0.2, 0.02, 5}));
  grid.Child(Shape("Grid Box Right", "Cube", "LaneWhite", {1.4, 0.03, -2.5}, {0.2, 0.02, 5}));
  grid.Child(Gate("Start Gate", At(line, 0), plan.width, "RaceStart").Position({0, 0, 0}));
  course.Child(std::move(grid));

  // Checkpoints at even spacing between the start and the finish.
  const int count = std::max(3, static_cast<int>(std::lround(length / kCheckpointSpacing)));
  SceneObject checkpoints = SceneObject::Named("Checkpoints");
  for (int k = 1; k <= count; ++k) {
    const Sample s = At(line, length * k / (count + 1));
    const std::string name = "Checkpoint " + std::to_string(k);
    SceneObject gate = Gate(name, s, plan.width, "RaceCheckpoint");
    gate.Layer(kTriggerLayer)
        .Component("BoxCollider", BoxFields({plan.width + 2 * plan.runOff, 6, 2}, {0, 3, 0}, true))
        .Component("RaceCheckpoint", Json{{"index", k - 1}});
    gates.push_back("Course/Checkpoints/" + name);
    checkpoints.Child(std::move(gate));
  }
  course.Child(std::move(checkpoints));

  // The finish: its line on the road, and the gate the car's contacts answer.
  const Sample end = At(line, length);
  SceneObject finish = SceneObject::Named("Finish").Position({end.x, 0, end.z}).Rotation({0, end.heading, 0});
  for (int k = 0; k < static_cast<int>(plan.width); ++k) {
    for (int row = 0; row < 2; ++row) {
      finish.Child(Shape("Check " + std::to_string(k) + "." + std::to_string(row), "Cube",
                         (k + row) % 2 == 0 ? "LaneWhite" : "MetalDark",
                         {-plan.width / 2 + k + 0.5, 0.03, row * 1.0 - 0.5}, {1, 0.02, 1}));
    }
  }
  SceneObject gate = Gate(std::string(limo::objects::kLevelFinish), At(line, length), plan.width, "RaceFinish").Position({0, 0, 0}).Rotation({});
  gate.Layer(kTriggerLayer).Component("BoxCollider", BoxFields({plan.width + 2 * plan.runOff, 6, 2}, {0, 3, 0}, true));
  finish.Child(std::move(gate));
  course.Child(std::move(finish));

  // Leaving the course: bounds beyond the run-off on both sides and across both ends.
  SceneObject bounds = SceneObject::Named("Bounds Volumes");
  const double off = BoundsOffset(plan);
  Strip(bounds, std::string(limo::objects::kBounds) + " Left", line, -off, kBoundsThickness, kBoundsHeight / 2 - 1, kBoundsHeight, "", true);
  Strip(bounds, std::string(limo::objects::kBounds) + " Right", line, off, kBoundsThickness, kBoundsHeight / 2 - 1, kBoundsHeight, "", true);
  for (const Sample* s : {&line.front(), &line.back()}) {
    const double back = s == &line.front() ? -kBoundsThickness / 2 : kBoundsThickness / 2;
    const V3 d = Dir(s->heading);
    bounds.Child(SceneObject::Named(std::string(limo::objects::kBounds) + (s == &line.front() ? " Behind" : " Ahead"))
                     .Position({s->x + d.x * back, kBoundsHeight / 2 - 1, s->z + d.z * back})
                     .Rotation({0, s->heading, 0})
                     .Layer(kTriggerLayer)
                     .Component("BoxCollider", BoxFields({2 * off + kBoundsThickness, kBoundsHeight, kBoundsThickness}, {}, true)));
  }
  course.Child(std::move(bounds));

  // Coins, a run of five every so often, off the centre line, switching sides.
  SceneObject coins = SceneObject::Named("Coins");
  int n = 0;
  for (double along = 40; along < length - 20; along += kCoinSpacing * 4) {
    const double side = (n / 5) % 2 == 0 ? 1 : -1;
    for (int k = 0; k < 5 && along + k * 6 < length - 20; ++k) {
      const Sample s = At(line, along + k * 6);
      coins.Child(SceneObject::Placed("Race_Coin").Name("Coin " + std::to_string(n++)).Position(
          Offset(s, side * plan.width * kCoinOffsetShare, 1.0)));
    }
  }
  course.Child(std::move(coins));

  course.Child(Scenery(plan, line, race));

  // The racing line: the centre line every few metres, for drivers.
  std::vector<V3> points;
  for (const Sample& s : line) points.push_back({s.x, 0, s.z});
  course.Child(Waypoints("Racing Line", points, false));
  return course;
}

}  // namespace

const std::vector<RacePlan>& RacePlans() {
  static const std::vector<RacePlan> all = {
      {"MEADOW SPRINT", 16, 10, "Asphalt", "Grass", "SkySunny", "#c4d9ee", "trees", 3,
       {{220, 0}, {95, 90}, {160, 0}, {95, -90}, {220, 0}}},
      {"LAKESIDE LOOP", 15, 9, "Asphalt", "Meadow", "SkySunny", "#c8dcee", "trees", 3,
       {{160, 0}, {90, -60}, {120, 0}, {110, 120}, {160, 0}, {80, -60}, {200, 0}}},
      {"DESERT HIGHWAY", 15, 10, "RaceTarmacPale", "RaceSand", "SkySunny", "#e8d8b8", "desert", 3,
       {{340, 0}, {160, 60}, {240, 0}, {160, -90}, {260, 0}, {120, 90}, {140, 0}, {60, -60}, {160, 0}}},
      {"FOREST ESSES", 14, 8, "Asphalt", "Grass", "SkySunny", "#b8cce0", "trees", 2,
       {{140, 0}, {60, 70}, {60, -70}, {90, 0}, {60, -80}, {60, 80}, {150, 0}, {70, 90}, {180, 0}}},
      {"NIGHT DISTRICT", 13, 7, "Asphalt", "Forecourt", "SkyNight", "#1a2233", "city", 2,
       {{180, 0}, {48, 90}, {150, 0}, {48, -90}, {120, 0}, {48, -90}, {140, 0}, {48, 90}, {100, 0}, {40, 45},
        {40, -45}, {160, 0}}},
      {"CANYON RUN", 12, 7, "RaceDirt", "RaceCanyon", "SkySunny", "#e0c4a0", "rocks", 2,
       {{200, 0}, {80, 150}, {140, 0}, {70, -60}, {60, -60}, {160, 0}, {90, 100}, {120, 0}, {60, -80}, {200, 0}}},
      {"RAIN COAST", 12, 6, "Asphalt", "Meadow", "SkyRainy", "#8a96a4", "trees", 1,
       {{160, 0}, {70, -80}, {90, 0}, {50, 70}, {50, -70}, {200, 0}, {90, 130}, {150, 0}, {60, -90}, {90, 0},
        {60, 60}, {220, 0}}},
      {"MOUNTAIN PASS", 11, 6, "RaceDirt", "RaceCanyon", "SkySunny", "#d8ccb8", "rocks", 1,
       {{140, 0}, {60, 160}, {110, 0}, {60, -160}, {110, 0}, {45, 90}, {60, 0}, {45, -90}, {140, 0}, {70, 150},
        {120, 0}, {50, -80}, {50, 80}, {200, 0}}},
      {"GRAND TOUR", 11, 6, "Asphalt", "Grass", "SkyNight", "#202a3a", "city", 1,
       {{260, 0}, {60, 90}, {120, 0}, {50, -70}, {50, 70}, {300, 0}, {70, -150}, {160, 0}, {50, 90}, {80, 0},
        {50, -90}, {240, 0}, {80, 120}, {140, 0}, {50, -70}, {50, 70}, {260, 0}}},
  };
  return all;
}

double CourseLength(const RacePlan& plan) {
  double length = 0;
  for (const CourseSegment& s : plan.segments) length += s.length;
  return length;
}

std::vector<std::string> CheckRacePlan(const RacePlan& plan) {
  std::vector<std::string> problems;
  for (std::size_t k = 0; k < plan.segments.size(); ++k) {
    const CourseSegment& s = plan.segments[k];
    if (s.turn != 0 && s.length / (std::fabs(s.turn) * kPi / 180) < kTightestBend) {
      problems.push_back("segment " + std::to_string(k) + " bends tighter than " + std::to_string(kTightestBend) + " m");
    }
  }
  // Two parts of the course far apart along it must stay clear of each other's bounds.
  const std::vector<Sample> line = CentreLine(plan);
  const double clear = 2 * BoundsOffset(plan) + kBoundsThickness;
  for (std::size_t a = 0; a < line.size(); ++a) {
    for (std::size_t b = a + 1; b < line.size(); ++b) {
      if (line[b].along - line[a].along < 3 * clear) continue;
      if (std::hypot(line[a].x - line[b].x, line[a].z - line[b].z) < clear) {
        problems.push_back("the course at " + std::to_string(static_cast<int>(line[a].along)) + " m runs into itself at " +
                           std::to_string(static_cast<int>(line[b].along)) + " m");
        return problems;
      }
    }
  }
  return problems;
}

std::vector<MaterialLook> RaceMaterials() {
  return {{"RaceTarmacPale", "#5a5652", ""}, {"RaceDirt", "#7a5e44", ""},   {"RaceSand", "#d6bf8e", ""},
          {"RaceCanyon", "#b07a52", ""},     {"RaceRock", "#8a6a54", ""},   {"RaceDune", "#cdb07e", ""},
          {"RaceCheckpoint", "#2a8cff", "#1a5ab0"}, {"RaceStart", "#30d060", "#1a8040"}, {"RaceFinish", "#ff3a3a", "#b01a1a"},
          {"RaceCoinGold", "#ffd030", "#8a6a10"}, {"RaceGhost", "#a8ecff70", "#203848"}};
}

SceneObject RaceCoinTemplate() {
  SceneObject coin = SceneObject::Named("Race_Coin").Component("RaceCoin");
  coin.Child(Shape("Disc", "Cylinder", "RaceCoinGold", {}, {0.9, 0.06, 0.9}, {90, 0, 0}));
  return coin;
}

std::vector<SceneObject> RaceScene(int race) {
  const RacePlan& plan = RacePlans()[static_cast<std::size_t>(race - 1)];
  const std::vector<Sample> line = CentreLine(plan);
  std::vector<SceneObject> roots;
  const bool night = plan.sky == "SkyNight";
  roots.push_back(SceneObject::Named("Render Settings").Component(
      "SceneRenderSettings",
      Json{{"settings", Json{{"fog", true},
                             {"fogMode", "Linear"},
                             {"fogColor", plan.fog},
                             {"fogStartDistance", 160},
                             {"fogEndDistance", 700},
                             {"ambientLight", night ? Json{0.2, 0.22, 0.3} : Json{0.34, 0.34, 0.38}}}}}));
  roots.push_back(SceneObject::Named("Sun").Rotation({night ? 30.0 : 50.0, 30, 0}).Component(
      "Light", Json{{"color", night ? "#8fa4d8" : "#fff4e0"}, {"intensity", night ? 0.6 : 1.0}}));
  roots.push_back(SceneObject::Named("Main Camera")
                      .Tag("MainCamera")
                      .Position({0, 3, -8})
                      .Component("Camera", Json{{"fieldOfView", 62}, {"farClipPlane", 900}, {"cullingMask", kAllButMap}})
                      .Component("Skybox", Json{{"material", plan.sky}})
                      .Component("AudioListener")
                      .Component("RaceCamera", Json{{"viewButton", Ref(std::string(kRaceUi) + "/HUD/Camera")}}));
  // The map in the top right corner: straight down over the car, north up, square
  // whatever the window's shape. The scene cannot name the car (the GameController
  // shows the one bought), so the map follows the object tagged "Player".
  roots.push_back(SceneObject::Named("Map Camera")
                      .Position({0, kMapHeight, -2.5})
                      .Rotation({90, 0, 0})
                      .Component("Camera", Json{{"orthographic", true},
                                                {"orthographicSize", kMapHalfSpan},
                                                {"nearClipPlane", 1},
                                                {"farClipPlane", kMapHeight + 10},
                                                {"clearFlags", "SolidColor"},
                                                {"backgroundColor", "#0d1620"},
                                                {"depth", 1},
                                                {"rect", Json{{"x", 0.822}, {"y", 0.485}, {"width", 0.17}, {"height", 0.302}}}})
                      .Component("OrthographicMultiRes", Json{{"mapCamera", ComponentRef("Map Camera", "Camera")},
                                                              {"aspactRatio", {1, 1}}})
                      .Component("Camerafallow", Json{{"offset", {0, kMapHeight, 0}}}));
  // The car on the map: a gold disc over it, on a layer only the map draws, following
  // the car as the map does.
  roots.push_back(MeshShape("Map Marker", "Cylinder_Low", "StarGold", {0, kMarkerHeight, -2.5}, {6, 0.1, 6})
                      .Layer(kMapLayer)
                      .Component("Camerafallow", Json{{"offset", {0, kMarkerHeight, 0}}}));
  // The look back, in a strip under the clock and the ghost's gap: a camera ahead of the car that keeps
  // its place as the car turns and looks back at it, so the road behind (and the best
  // run's ghost) shows over the car's roof. The pointer does not turn it: the car is
  // steered by its controls alone.
  roots.push_back(SceneObject::Named("Look Back Camera")
                      .Position({0, 2.6, 5.5})
                      .Component("Camera", Json{{"fieldOfView", 28},
                                                {"farClipPlane", 160},
                                                {"cullingMask", kAllButMap},
                                                {"clearFlags", "Skybox"},
                                                {"depth", 1},
                                                {"rect", Json{{"x", 0.4}, {"y", 0.682}, {"width", 0.2}, {"height", 0.11}}}})
                      .Component("Skybox", Json{{"material", plan.sky}})
                      .Component("CameraFollow", Json{{"rotateSpeed", 0}}));
  SceneObject effects = SceneObject::Named("Effects").Component(
      "SoundControllerSuper", Json{{"ClickSound", "ButtonClick"},
                                   {"Clips", {"Claps", "CheckPoint", "EngineStart", "CarHit", "Coin"}},
                                   {"ClipsName", {"claps", "CheckPoint", "start", "carHit", "coin"}},
                                   {"audioSources", {Ref("Effects/Channel 1"), Ref("Effects/Channel 2")}},
                                   {"bgSound", ComponentRef("Effects/Music", "AudioSource")},
                                   {"nitrousBG", ComponentRef("Effects/Nitro", "AudioSource")}});
  for (const char* channel : {"Channel 1", "Channel 2"}) {
    effects.Child(SceneObject::Named(channel).Component("AudioSource", Json{{"playOnAwake", false}, {"spatial", false}}));
  }
  effects.Child(SceneObject::Named("Music").Component(
      "AudioSource", Json{{"clip", "BGMusic"}, {"volume", 0.35}, {"loop", true}, {"playOnAwake", true}, {"spatial", false}}));
  effects.Child(SceneObject::Named("Nitro").Active(false).Component(
      "AudioSource", Json{{"clip", "Nitro"}, {"loop", true}, {"playOnAwake", true}, {"spatial", false}}));
  roots.push_back(std::move(effects));

  const std::string ui = kRaceUi;
  roots.push_back(SceneObject::Placed(ui).Change("Kov_IngameUiControl", Json{{"chancesCount", plan.chances}}));

  std::vector<std::string> gates;
  double length = 0;
  roots.push_back(Course(plan, line, race, gates, length));

  // The cars, hidden until the GameController shows the one bought; all on the grid.
  SceneObject cars = SceneObject::Named("Cars");
  Json playerCars = Json::array();
  for (const ArcadeModel& m : ArcadeModels()) {
    cars.Child(SceneObject::Placed(m.name).Active(false).Position({0, 0.3, -2.5}).Change(
        "ArcadeCarInput", Json{{"joystickPanel", Ref(ui + "/Joystick Controls")},
                               {"buttonsPanel", Ref(ui + "/Button Controls")},
                               {"joystick", ComponentRef(ui + "/Joystick Controls/Pad", "OnScreenJoystick")},
                               {"gasButton", Ref(ui + "/Button Controls/Gas")},
                               {"brakeButton", Ref(ui + "/Button Controls/Brake")},
                               {"leftButton", Ref(ui + "/Button Controls/Left")},
                               {"rightButton", Ref(ui + "/Button Controls/Right")}}));
    playerCars.push_back(Ref("Cars/" + m.name));
  }
  roots.push_back(std::move(cars));
  roots.push_back(SceneObject::Named("Game Controller").Component("GameController", Json{{"playerCars", playerCars}}));

  // The best run's ghost: a translucent showroom copy of each car, shown by the ghost.
  SceneObject ghost = SceneObject::Named("Ghost");
  Json ghostCars = Json::array();
  for (const ArcadeModel& m : ArcadeModels()) {
    ghost.Child(SceneObject::Placed(m.name + "_Display").Name(m.name + " Ghost").Active(false));
    ghostCars.push_back(Ref("Ghost/" + m.name + " Ghost"));
  }
  ghost.Component("RaceGhost", Json{{"ghostCars", ghostCars},
                                    {"ghostMaterial", "RaceGhost"},
                                    {"gapText", ComponentRef(ui + "/HUD/Gap", "Text")}});
  roots.push_back(std::move(ghost));

  // The race: its course component, the start, and the reset volume over the whole course.
  Json checkpointRefs = Json::array();
  for (const std::string& g : gates) checkpointRefs.push_back(Ref(g));
  SceneObject raceRoot = SceneObject::Named("Race").Component(
      "RaceCourse", Json{{"checkpoints", checkpointRefs},
                         {"finishGate", Ref("Course/Finish/" + std::string(limo::objects::kLevelFinish))},
                         {"startPoint", Ref("Race/Start")},
                         {"racingLine", ComponentRef("Course/Racing Line", "WaypointPath")},
                         {"timeText", ComponentRef(ui + "/HUD/Time", "Text")},
                         {"bestText", ComponentRef(ui + "/HUD/Best", "Text")},
                         {"checkpointText", ComponentRef(ui + "/HUD/Checkpoint", "Text")},
                         {"chancesText", ComponentRef(ui + "/HUD/Chances", "Text")},
                         {"coinsText", ComponentRef(ui + "/HUD/Coins", "Text")}});
  raceRoot.Child(SceneObject::Named("Start").Tag(limo::tags::kStartPoint).Position({0, 0, -2.5}));
  // One volume over all the ground, so that a car is caught once wherever it turns over.
  const Extent ground = GroundExtent(line);
  raceRoot.Child(SceneObject::Named("Reset Volume")
                     .Position({ground.centre.x, (kResetTop - 1.0) / 2, ground.centre.z})
                     .Layer(kTriggerLayer)
                     .Component("BoxCollider", BoxFields({ground.size.x, kResetTop + 1.0, ground.size.z}, {}, true))
                     .Component("Startpoint"));
  roots.push_back(std::move(raceRoot));
  return roots;
}

}  // namespace citygen
