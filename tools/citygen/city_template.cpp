/*
 * Builds the scene tree of the city from the ground plan's grid and the piece templates.
 * CityTemplate joins four parts: the static scenery, the fuel pumps, the pedestrians and the road
 * graph of markers and waypoint paths. The parts don't read one another; they line up because they
 * take positions from the same plan functions and constants. Random choices are made only while
 * the blocks are built, from one seeded generator, so the order of its draws decides how the town
 * looks.
 */
#include "tools/citygen/city_template.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/citygen/city_pieces.h"
#include "tools/citygen/city_plan.h"
#include "tools/citygen/materials.h"
#include "tools/citygen/road_network.h"

namespace citygen {
namespace {

/// SplitMix64: the same numbers on every platform and compiler (the standard library's
/// distributions differ from one library to the next).
class Dice {
 public:
  // The seed fixes the whole sequence, so the same seed and the same order of calls give the same
  // city on each run.
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  /// Uniform in [0, 1).
  double Unit() {
    // Each draw moves the state on by a fixed odd step; the unsigned arithmetic is meant to wrap
    // around. The lines below mix a copy, so the state itself stays a plain counter.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // largest result is 1 - 2^-53, so 1 itself never comes out.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Gives 0 to count - 1, because Unit stays below 1. The count must be at least 1: with 0 it
  // still returns 0, which is no valid index.
  int Index(std::size_t count) { return static_cast<int>(Unit() * static_cast<double>(count)); }

 private:
  std::uint64_t state_;
};

/// Rounded to `step` metres (or degrees): what the files show is what the game gets.
double Snap(double v, double step) { return std::round(v / step) * step; }

std::string Num(int i) { return std::to_string(i); }

/// Placement of a fuel station on its lot: the side it opens to.
double StationYaw(const FuelLot& f) {
  // Stations in the westernmost and easternmost block columns open west or east, the others south
  // or north. Block column 0, lot 0 gives 270 (west); block column 3, lot 1 gives 180 (south).
  bool alongX = f.blockX == 0 || f.blockX == kBlocks - 1;
  return LotFrontYaw(f.lot, alongX);
}

// Returns a pointer into the static list behind FuelLots, so it stays valid; null means the lot
// gets a building.
const FuelLot* FuelLotAt(int bx, int bz, int lot) {
  for (const FuelLot& f : FuelLots()) {
    if (f.blockX == bx && f.blockZ == bz && f.lot == lot) return &f;
  }
  return nullptr;
}

// Asked only for blocks with buildings, so an entry naming a park block would have no effect.
bool HasBusStop(int bx, int bz) {
  static constexpr int stops[][2] = {{1, 1}, {3, 2}, {2, 4}, {4, 0}, {0, 4}, {5, 1}, {4, 5}, {1, 5}};
  for (const auto& s : stops) {
    if (s[0] == bx && s[1] == bz) return true;
  }
  return false;
}

// Takes a place relative to the block's centre. The y of `p` is ignored: props stand at kerb
// height, on top of the slab.
SceneObject Prop(const char* templ, std::string name, V3 p, double yaw) {
  return SceneObject::Placed(templ).Name(std::move(name)).Position({p.x, kKerbHeight, p.z}).Rotation({0, yaw, 0});
}

/// A building on lot `lot`, pushed out to the pavement on the lot's two street sides.
SceneObject Building(Dice& dice, int bx, int bz, int lot, std::string& lastPaint) {
  const double half = kLot;  // from the block's centre to its interior's edge
  double sx = lot % 2 == 0 ? -1 : 1;
  double sz = lot < 2 ? -1 : 1;
  double w = Snap(dice.Range(17, 25), 0.5);
  double d = Snap(dice.Range(17, 25), 0.5);
  // The two street faces always lie 28 m from the block's centre, whatever the size. With w = 20
  // the centre is at 18 and the building spans 8 to 28. At the largest width, 25, it still stops 3
  // m short of the block's middle line, which leaves at least 6 m between neighbours.
  V3 centre{sx * (half - w / 2), kKerbHeight, sz * (half - d / 2)};
  // Taller towards the middle of town.
  double fromMiddle = std::hypot(BlockCentre(bx) + centre.x, BlockCentre(bz) + centre.z);
  // Falls from 1 at the origin to 0 at 260 m and is held there, so buildings farther out get only
  // the base height of 8 to 18 m.
  double centrality = 1 - std::min(1.0, fromMiddle / 260);
  double tall = dice.Unit();
  // Squaring `tall` makes high towers rare. At 130 m out centrality is 0.5; with tall = 0.8 and a
  // second draw of 0.5 the sum is 8 + 5 + 14.72 = 27.72, snapped to 27.5, which makes it a tower.
  double h = Snap(8 + 10 * dice.Unit() + 46 * centrality * tall * tall, 0.5);
  std::string paint;
  // Draws again until the paint differs from that of the building placed just before in this
  // block. This needs at least two different paints or it never ends, and each repeat uses up a
  // draw, which shifts everything after it.
  do {
    paint = BuildingPaints()[static_cast<std::size_t>(dice.Index(BuildingPaints().size()))];
  } while (paint == lastPaint);
  lastPaint = paint;
  return SceneObject::Placed(h >= 22 ? "Building_Tower" : "Building_Low")
      .Name("Building " + Num(lot))
      .Position(centre)
      .Scale({w, h, d})
      .Override("Body", Json{{"MeshRenderer", Json{{"material", paint}}}});
}

/// Street lights on the north and east pavements of every block (and on the outer
/// sides of the edge blocks), so that every street has a row of them.
void AddStreetLights(SceneObject& block, int bx, int bz) {
  // 30.2 m from the block's centre, 0.8 m in from the edge of the slab.
  const double at = kSlab / 2 - 0.8;
  block.Child(Prop("Street_Light", "Light North", {0, 0, at}, 0));
  block.Child(Prop("Street_Light", "Light East", {at, 0, 0}, 90));
  // A street between two blocks is lit by the block to its south or west. The southernmost and
  // westernmost streets have no such block, so the first row and column light them.
  if (bz == 0) block.Child(Prop("Street_Light", "Light South", {0, 0, -at}, 180));
  if (bx == 0) block.Child(Prop("Street_Light", "Light West", {-at, 0, 0}, 270));
}

void AddStreetFurniture(SceneObject& block, int bx, int bz) {
  // 29.4 m out, on the kerb half of the pavement that runs from 28 to 31 m. Pedestrians walk at
  // 28.4 m, so moving these props inwards would put them in their way.
  const double kerbSide = kSlab / 2 - 1.6;
  block.Child(Prop("Bench", "Bench", {-10, 0, -kerbSide}, 180));
  block.Child(Prop("Bin", "Bin", {-7.5, 0, -kerbSide - 0.3}, 0));
  block.Child(Prop("Hydrant", "Hydrant", {-kerbSide - 0.3, 0, 10}, 0));
  if (HasBusStop(bx, bz)) block.Child(Prop("Bus_Stop", "Bus Stop", {kerbSide + 0.2, 0, -10}, 90));
}

void AddPark(SceneObject& block, Dice& dice) {
  std::vector<V3> trees;
  const double reach = kLot - 2;
  // Tries random places until 14 trees fit. The number of tries varies, so a change to the limits
  // also alters the blocks built later, and a count or spacing too large for the park would keep
  // the loop from ending.
  while (trees.size() < 14) {
    // Braces evaluate from left to right, so x is always drawn before z. As plain function
    // arguments the order would be up to the compiler, and the layout could differ between builds.
    V3 p{Snap(dice.Range(-reach, reach), 0.1), 0, Snap(dice.Range(-reach, reach), 0.1)};
    // Keeps trees off the two crossing paths and a round area in the middle. The point (5, 5)
    // clears both strips but is only 7.07 m from the centre, so it is rejected.
    bool onPath = std::fabs(p.x) < 4 || std::fabs(p.z) < 4 || std::hypot(p.x, p.z) < 8;
    bool crowded = false;
    for (V3 t : trees) crowded = crowded || std::hypot(t.x - p.x, t.z - p.z) < 6;
    if (!onPath && !crowded) trees.push_back(p);
  }
  int k = 0;
  for (V3 p : trees) {
    double yaw = Snap(dice.Range(0, 360), 1);
    double size = Snap(dice.Range(0.8, 1.3), 0.05);
    block.Child(Prop("Tree", "Tree " + Num(k++), p, yaw).Scale(size));
  }
  // The benches, bins and path lights stand less than 4 m from one of the axes, inside the strips
  // where no tree is planted, so they need no check against the random trees.
  block.Child(Prop("Bench", "Bench North", {3.6, 0, 14}, 270));
  block.Child(Prop("Bench", "Bench South", {-3.6, 0, -14}, 90));
  block.Child(Prop("Bench", "Bench East", {14, 0, -3.6}, 0));
  block.Child(Prop("Bench", "Bench West", {-14, 0, 3.6}, 180));
  block.Child(Prop("Bin", "Bin North", {3.6, 0, 16.5}, 0));
  block.Child(Prop("Bin", "Bin South", {-3.6, 0, -16.5}, 0));
  block.Child(Prop("Street_Light", "Path Light North", {2.6, 0, 22}, 270));
  block.Child(Prop("Street_Light", "Path Light South", {-2.6, 0, -22}, 90));
  block.Child(Prop("Street_Light", "Path Light East", {22, 0, -2.6}, 0));
  block.Child(Prop("Street_Light", "Path Light West", {-22, 0, 2.6}, 180));
}

SceneObject Blocks() {
  SceneObject blocks = SceneObject::Named("Blocks");
  // One generator serves all the blocks, row by row from the south-west. Adding, removing or
  // reordering a draw changes every random choice that follows it, in later blocks too.
  Dice dice(20240611);
  for (int bz = 0; bz < kBlocks; ++bz) {
    for (int bx = 0; bx < kBlocks; ++bx) {
      bool park = UseOf(bx, bz) == BlockUse::Park;
      SceneObject block = SceneObject::Placed(park ? "Park_Block" : "City_Block")
                              .Name("Block " + Num(bx) + " " + Num(bz))
                              .Position({BlockCentre(bx), 0, BlockCentre(bz)});
      if (park) {
        AddPark(block, dice);
      } else {
        // Starts afresh for each block, so only buildings within a block are compared. A fuel
        // station leaves it as it was.
        std::string lastPaint;
        for (int lot = 0; lot < 4; ++lot) {
          if (const FuelLot* f = FuelLotAt(bx, bz, lot)) {
            // LotCentre works on the whole plan, while children are placed relative to their
            // block, so the block's centre is taken off again. Lot 0 of block (0, 2) is at (-194,
            // -50); less the centre (-180, -36) this gives (-14, -14).
            V3 c = LotCentre(bx, bz, lot);
            block.Child(SceneObject::Placed("Fuel_Station")
                            .Name("Fuel Station")
                            .Position({c.x - BlockCentre(bx), kKerbHeight, c.z - BlockCentre(bz)})
                            .Rotation({0, StationYaw(*f), 0}));
          } else {
            block.Child(Building(dice, bx, bz, lot, lastPaint));
          }
        }
        AddStreetFurniture(block, bx, bz);
      }
      // Parks get these too, since they have streets round them, but not the street furniture.
      AddStreetLights(block, bx, bz);
      blocks.Child(std::move(block));
    }
  }
  return blocks;
}

SceneObject Roads() {
  SceneObject roads = SceneObject::Named("Roads");
  for (int i = 0; i < kRoadLines; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      // In a segment's name the road line comes first and the position along it second, for both
      // directions. Spots builds its marker names the same way.
      roads.Child(SceneObject::Placed("Road_Segment")
                      .Name("NS " + Num(i) + " " + Num(j))
                      .Position({RoadLine(i), 0, BlockCentre(j)}));
    }
  }
  for (int j = 0; j < kRoadLines; ++j) {
    for (int i = 0; i < kBlocks; ++i) {
      roads.Child(SceneObject::Placed("Road_Segment")
                      .Name("EW " + Num(j) + " " + Num(i))
                      .Position({BlockCentre(i), 0, RoadLine(j)})
                      .Rotation({0, 90, 0}));
    }
  }
  return roads;
}

/// The pavement strips outside the outer roads, up to the walls.
SceneObject Edges() {
  SceneObject edges = SceneObject::Named("Edges");
  const double width = kWallInner - (kOuterRoad + kCarriageway / 2);
  const double middle = kWallInner - width / 2;
  struct Side {
    const char* name;
    V3 position;
    V3 size;
  };
  // The north and south strips run the full 450 m and take in the corners; the east and west ones
  // are 442 m long, so that the four meet without overlapping.
  const double full = 2 * kWallInner, inner = full - 2 * width;
  const Side sides[] = {{"Edge North", {0, 0, middle}, {full, kKerbHeight, width}},
                        {"Edge South", {0, 0, -middle}, {full, kKerbHeight, width}},
                        {"Edge East", {middle, 0, 0}, {width, kKerbHeight, inner}},
                        {"Edge West", {-middle, 0, 0}, {width, kKerbHeight, inner}}};
  for (const Side& s : sides) {
    SceneObject edge = SceneObject::Named(s.name).Position(s.position);
    edge.Component("BoxCollider", BoxFields(s.size, {0, kKerbHeight / 2, 0}));
    edge.Child(Shape("Kerb", "Cube", "Kerb", {0, kKerbHeight / 2, 0}, s.size));
    edge.Child(Shape("Pavement", "Cube", "Pavement", {0, kKerbHeight + 0.02, 0}, {s.size.x - 0.6, 0.04, s.size.z - 0.6}));
    edges.Child(std::move(edge));
  }
  return edges;
}

SceneObject Walls() {
  SceneObject walls = SceneObject::Named("Walls");
  // Half a metre beyond the inner face at 225 m. The yaws turn each wall's +Z towards the town.
  const double at = kWallInner + 0.5;
  walls.Child(SceneObject::Placed("Bounds").Name("Bounds North").Position({0, 0, at}).Rotation({0, 180, 0}));
  walls.Child(SceneObject::Placed("Bounds").Name("Bounds South").Position({0, 0, -at}));
  walls.Child(SceneObject::Placed("Bounds").Name("Bounds East").Position({at, 0, 0}).Rotation({0, 270, 0}));
  walls.Child(SceneObject::Placed("Bounds").Name("Bounds West").Position({-at, 0, 0}).Rotation({0, 90, 0}));
  return walls;
}

// Holds the scenery that never moves, under one StaticBatch component. The pedestrians walk, so
// they are kept outside this branch.
SceneObject StaticPart() {
  SceneObject part = SceneObject::Named("Static").Component("StaticBatch");
  const double groundSize = 2 * kWallInner + 2;
  // One metre thick and centred at -0.5, so its top is at y 0, the level of the roads.
  part.Child(SceneObject::Named("Ground")
                 .Position({0, -0.5, 0})
                 .Scale({groundSize, 1, groundSize})
                 .Component("MeshRenderer", MeshFields("Cube", "Asphalt"))
                 .Component("BoxCollider", BoxFields({1, 1, 1})));
  // Its top is at -0.1, just under the ground slab, so the two surfaces don't coincide; it shows
  // only beyond the slab's edge, 226 m out.
  part.Child(Shape("Meadow", "Cube", "Meadow", {0, -0.6, 0}, {1600, 1, 1600}));
  part.Child(Roads());
  part.Child(Blocks());
  part.Child(Edges());
  part.Child(Walls());
  return part;
}

/// World placement of a point given in the space of fuel station `f`.
V3 InStation(const FuelLot& f, V3 local) {
  // Turns the point with the station, then moves it to the lot. For the station in block (0, 2),
  // yaw 270, the pump centre (0, 0, 4) turns to (-4, 0, 0) and lands at (-198, 0.15, -50).
  // Snapping to a centimetre also removes the rounding left by the rotation.
  V3 lot = LotCentre(f.blockX, f.blockZ, f.lot);
  V3 r = RotateY(local, StationYaw(f));
  return {Snap(lot.x + r.x, 0.01), kKerbHeight + local.y, Snap(lot.z + r.z, 0.01)};
}

// Numbered in the order of FuelLots, as the bay markers in RoadGraph are, so pump k and marker k
// belong to the same station.
SceneObject FuelPumps() {
  SceneObject pumps = SceneObject::Named("Fuel Pumps");
  int k = 0;
  for (const FuelLot& f : FuelLots()) {
    pumps.Child(SceneObject::Placed("Fuel_Pump")
                    .Name("Fuel Pump " + Num(k++))
                    .Position(InStation(f, kFuelPumpCentre))
                    .Rotation({0, StationYaw(f), 0}));
  }
  return pumps;
}

/// Two pedestrians round every block, on the pavement 0.4 m out from the lots (clear of
/// the lamp posts, bins and benches along the kerb), each starting in the middle of a
/// side and walking anticlockwise seen from above; they wait at the corners, by the
/// crossings.
SceneObject Pedestrians() {
  SceneObject walkers = SceneObject::Named("Pedestrians");
  const double d = kLot + 0.4;
  int k = 0;
  for (int bz = 0; bz < kBlocks; ++bz) {
    for (int bx = 0; bx < kBlocks; ++bx) {
      const double cx = BlockCentre(bx), cz = BlockCentre(bz);
      Json route = Json::array();
      // Corners in walking order: 0 south-west, 1 south-east, 2 north-east, 3 north-west. The
      // `nextCorner` values and starting yaws below depend on this order. The points are in city
      // space, not relative to the block.
      for (V3 c : {V3{cx - d, 0, cz - d}, V3{cx + d, 0, cz - d}, V3{cx + d, 0, cz + d}, V3{cx - d, 0, cz + d}}) {
        route.push_back(ToJson({c.x, kKerbHeight, c.z}));
      }
      // The first walks the south side towards its east corner, the second the north
      // side towards its west corner.
      walkers.Child(SceneObject::Placed("Male")
                        .Name("Male " + Num(k))
                        .Position({cx, kKerbHeight, cz - d})
                        .Rotation({0, 90, 0})
                        .Change("Pedestrian", Json{{"route", route}, {"nextCorner", 1}}));
      walkers.Child(SceneObject::Placed("Female")
                        .Name("Female " + Num(k))
                        .Position({cx, kKerbHeight, cz + d})
                        .Rotation({0, 270, 0})
                        .Change("Pedestrian", Json{{"route", route}, {"nextCorner", 3}}));
      ++k;
    }
  }
  return walkers;
}

// One path per lane, with a point at each junction in the order of travel; the southbound and
// westbound lanes therefore count down from the last road line. Traffic keeps right, so northbound
// is 2.5 m east of the centre line and eastbound 2.5 m south of it.
SceneObject Lanes() {
  SceneObject lanes = SceneObject::Named("Lanes");
  const int last = kRoadLines - 1;
  for (int i = 0; i < kRoadLines; ++i) {
    std::vector<V3> north, south;
    for (int k = 0; k < kRoadLines; ++k) {
      north.push_back({RoadLine(i) + kLaneOffset, 0, RoadLine(k)});
      south.push_back({RoadLine(i) - kLaneOffset, 0, RoadLine(last - k)});
    }
    lanes.Child(Waypoints("NS " + Num(i) + " North", north, false));
    lanes.Child(Waypoints("NS " + Num(i) + " South", south, false));
  }
  for (int j = 0; j < kRoadLines; ++j) {
    std::vector<V3> east, west;
    for (int k = 0; k < kRoadLines; ++k) {
      east.push_back({RoadLine(k), 0, RoadLine(j) - kLaneOffset});
      west.push_back({RoadLine(last - k), 0, RoadLine(j) + kLaneOffset});
    }
    lanes.Child(Waypoints("EW " + Num(j) + " East", east, false));
    lanes.Child(Waypoints("EW " + Num(j) + " West", west, false));
  }
  return lanes;
}

SceneObject Loops() {
  SceneObject loops = SceneObject::Named("Loops");
  struct Ring {
    const char* name;
    int from, to;
  };
  // Junction indices used for both axes, so each ring is a square about the centre. `from` must be
  // less than `to`, or Circuit returns no points. The outer ring has 4 × 6 = 24 waypoints, the
  // inner one 8.
  const Ring rings[] = {{"Outer", 0, 6}, {"Middle", 1, 5}, {"Inner", 2, 4}};
  for (const Ring& r : rings) {
    loops.Child(Waypoints(std::string(r.name) + " Clockwise", Circuit(r.from, r.from, r.to, r.to, true), true));
    loops.Child(Waypoints(std::string(r.name) + " Anticlockwise", Circuit(r.from, r.from, r.to, r.to, false), true));
  }
  return loops;
}

/// Mid-block places in every lane, facing the way the lane runs: starts, pick-ups and
/// drop-offs for levels.
SceneObject Spots() {
  SceneObject spots = SceneObject::Named("Spots");
  for (int i = 0; i < kRoadLines; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      std::string n = "NS " + Num(i) + " " + Num(j);
      spots.Child(Marker(n + " North", {RoadLine(i) + kLaneOffset, 0, BlockCentre(j)}, 0));
      spots.Child(Marker(n + " South", {RoadLine(i) - kLaneOffset, 0, BlockCentre(j)}, 180));
    }
  }
  for (int j = 0; j < kRoadLines; ++j) {
    for (int i = 0; i < kBlocks; ++i) {
      std::string n = "EW " + Num(j) + " " + Num(i);
      spots.Child(Marker(n + " East", {BlockCentre(i), 0, RoadLine(j) - kLaneOffset}, 90));
      spots.Child(Marker(n + " West", {BlockCentre(i), 0, RoadLine(j) + kLaneOffset}, 270));
    }
  }
  return spots;
}

SceneObject RoadGraph() {
  SceneObject graph = SceneObject::Named("RoadGraph").Component("RoadNetwork", RoadNetworkFields());
  SceneObject junctions = SceneObject::Named("Junctions");
  for (int j = 0; j < kRoadLines; ++j) {
    for (int i = 0; i < kRoadLines; ++i) {
      // The column comes first in the name although rows are the outer loop: "J 0 3" is the west
      // end of the middle road.
      junctions.Child(Marker("J " + Num(i) + " " + Num(j), {RoadLine(i), 0, RoadLine(j)}));
    }
  }
  graph.Child(std::move(junctions));
  graph.Child(Lanes());
  graph.Child(Loops());
  graph.Child(Spots());
  SceneObject pumps = SceneObject::Named("Fuel Pumps");
  int k = 0;
  for (const FuelLot& f : FuelLots()) {
    V3 bay = InStation(f, kFuelBay);
    // Placed at road level, not kerb height, like the other markers here. The added half turn
    // faces a car into the station: one that opens west (270) gives 450, wrapped to 90, so the car
    // points east.
    pumps.Child(Marker("Pump " + Num(k++), {bay.x, 0, bay.z}, std::fmod(StationYaw(f) + 180, 360)));
  }
  graph.Child(std::move(pumps));
  return graph;
}

}  // namespace

// None of the four parts is given a position of its own, so the coordinates inside them,
// pedestrian routes included, are measured from the city's origin at the centre junction.
SceneObject CityTemplate() {
  return SceneObject::Named("City").Child(StaticPart()).Child(FuelPumps()).Child(Pedestrians()).Child(RoadGraph());
}

}  // namespace citygen
