#include "tools/citygen/city_pieces.h"

#include <array>
#include <cmath>

#include "game/progress/names.h"
#include "tools/citygen/city_plan.h"
#include "tools/citygen/low_poly_meshes.h"

namespace citygen {
namespace {

SceneObject Collider(SceneObject o, V3 size, V3 center) { return o.Component("BoxCollider", BoxFields(size, center)); }

/// `shape` on the layer of small props, which the gameplay camera stops drawing a little
/// way off (see kPropsLayer).
SceneObject Prop(SceneObject shape) { return shape.Layer(kPropsLayer); }

/// A road marking painted on the carriageway: an upward face (two triangles) `size`
/// metres (across, along Z) centred at `at` (x, z), 4 cm above the road.
SceneObject Marking(std::string name, std::array<double, 2> at, std::array<double, 2> size) {
  // The Plane is 10 m square.
  return Shape(std::move(name), "Plane", "LaneWhite", {at[0], 0.04, at[1]}, {size[0] / 10, 1, size[1] / 10});
}

/// Centre dashes, edge lines and stop lines of the carriageway between two junctions,
/// running along Z; the north-bound lane is on +X.
Piece RoadSegment() {
  const double length = kPitch - kCarriageway;
  SceneObject root = SceneObject::Named("Road_Segment");
  for (int k = 0; k < 6; ++k) {
    root.Child(Prop(Marking("Dash " + std::to_string(k), {0, -25 + 10.0 * k}, {0.2, 3})));
  }
  const double edge = kCarriageway / 2 - 0.4;
  root.Child(Marking("Edge East", {edge, 0}, {0.15, length}));
  root.Child(Marking("Edge West", {-edge, 0}, {0.15, length}));
  const double stop = length / 2 - 1;
  root.Child(Marking("Stop North", {kLaneOffset, stop}, {4.6, 0.5}));
  root.Child(Marking("Stop South", {-kLaneOffset, -stop}, {4.6, 0.5}));
  return {"Road_Segment", "The markings of a two-lane road between two junctions, along +Z.", root};
}

/// A raised pavement slab of one block; its kerb is the slab's edge.
Piece CityBlock() {
  SceneObject root = Collider(SceneObject::Named("City_Block"), {kSlab, kKerbHeight, kSlab}, {0, kKerbHeight / 2, 0});
  root.Child(Shape("Kerb", "Cube", "Kerb", {0, kKerbHeight / 2, 0}, {kSlab, kKerbHeight, kSlab}));
  root.Child(Shape("Pavement", "Cube", "Pavement", {0, kKerbHeight + 0.02, 0}, {kSlab - 0.6, 0.04, kSlab - 0.6}));
  return {"City_Block", "A block's raised pavement slab, 62 x 62 m, kerb 0.15 m high.", root};
}

/// A block laid out as a park: lawn, two crossing paths and a fountain in the middle.
Piece ParkBlock() {
  const double inner = kSlab - 2 * kPavementWidth;
  SceneObject root = SceneObject::Placed("City_Block").Name("Park_Block");
  root.Child(Shape("Lawn", "Cube", "Grass", {0, 0.21, 0}, {inner, 0.04, inner}));
  root.Child(Shape("Path North-South", "Cube", "ParkPath", {0, 0.23, 0}, {4, 0.04, inner}));
  root.Child(Shape("Path East-West", "Cube", "ParkPath", {0, 0.23, 0}, {inner, 0.04, 4}));
  SceneObject fountain = Collider(SceneObject::Named("Fountain"), {7, 0.8, 7}, {0, 0.4, 0});
  fountain.Position({0, kKerbHeight, 0});
  fountain.Child(Shape("Rim", "Cylinder", "Barrier", {0, 0.35, 0}, {7, 0.35, 7}));
  fountain.Child(Shape("Water", "Cylinder", "BuildingSlate", {0, 0.3, 0}, {6.2, 0.3, 6.2}));
  fountain.Child(Shape("Spout", "Cylinder", "Barrier", {0, 1.1, 0}, {0.6, 1.1, 0.6}));
  root.Child(fountain);
  return {"Park_Block", "A block's slab laid out as a park; trees and benches are placed with it.", root};
}

/// The shell of a building scaled to its footprint and height: the root's scale is
/// (width, height, depth) in metres, so every child here is in fractions of them.
SceneObject BuildingShell(const std::string& name) {
  SceneObject root = Collider(SceneObject::Named(name).Layer(kBuildingsLayer), {1, 1, 1}, {0, 0.5, 0});
  root.Child(Shape("Body", "Cube", "BuildingGrey", {0, 0.5, 0}, {1, 1, 1}));
  root.Child(Shape("Roof", "Cube", "Roof", {0, 1.0, 0}, {1.02, 0.015, 1.02}));
  return root;
}

/// Glass on the four façades: `strips` of (along, up) size at the given centres along
/// each face, with `heights` their centres up the building (fractions).
void AddGlass(SceneObject& root, const std::vector<double>& along, const std::vector<double>& up, double width,
              double height) {
  // Each pane is a one-sided Quad (it faces -Z before turning) just off the wall.
  struct Face {
    const char* name;
    bool alongX;
    double side;
    double turn;  // degrees about Y
  };
  const Face faces[] = {{"North", true, 0.506, 180},
                        {"South", true, -0.506, 0},
                        {"East", false, 0.506, -90},
                        {"West", false, -0.506, 90}};
  for (const Face& f : faces) {
    int k = 0;
    for (double a : along) {
      for (double u : up) {
        V3 p = f.alongX ? V3{a, u, f.side} : V3{f.side, u, a};
        // Every other pane, staggered from face to face, is a lit room at night.
        const bool lit = (k + (&f - faces)) % 2 == 0;
        root.Child(Shape(std::string("Glass ") + f.name + " " + std::to_string(k++), "Quad", lit ? "GlassLit" : "Glass",
                         p, {width, height, 1}, {0, f.turn, 0}));
      }
    }
  }
}

Piece BuildingTower() {
  SceneObject root = BuildingShell("Building_Tower");
  AddGlass(root, {-0.3, 0, 0.3}, {0.55}, 0.16, 0.8);
  root.Child(Shape("Plant Room", "Cube", "Roof", {0.12, 1.02, -0.1}, {0.3, 0.04, 0.25}));
  return {"Building_Tower",
          "A tall building with window columns; place it with scale [width, height, depth] in metres and "
          "override Body's material for its colour.",
          root};
}

Piece BuildingLow() {
  SceneObject root = BuildingShell("Building_Low");
  AddGlass(root, {0}, {0.25, 0.5, 0.75}, 0.8, 0.1);
  return {"Building_Low",
          "A low building with a window band per floor; place it with scale [width, height, depth] in metres and "
          "override Body's material for its colour.",
          root};
}

Piece Tree() {
  SceneObject root = Collider(SceneObject::Named("Tree"), {0.5, 3, 0.5}, {0, 1.5, 0});
  root.Child(MeshShape("Trunk", kCylinderLow, kCylinderFar, "TreeBark", {0, 1.25, 0}, {0.35, 1.25, 0.35}));
  root.Child(MeshShape("Crown", kSphereLow, kSphereFar, "TreeLeaves", {0, 3.6, 0}, {3.2, 3.0, 3.2}));
  root.Child(MeshShape("Crown Top", kSphereLow, kSphereFar, "TreeLeavesLight", {0.3, 4.7, -0.2}, {2.0, 1.8, 2.0}));
  return {"Tree", "A park tree, 5.6 m tall; its trunk stops cars.", root};
}

Piece Bench() {
  SceneObject root = Collider(SceneObject::Named("Bench"), {1.8, 0.9, 0.6}, {0, 0.45, 0});
  root.Child(Prop(Shape("Seat", "Cube", "Wood", {0, 0.45, 0.02}, {1.8, 0.08, 0.48})));
  root.Child(Prop(Shape("Back", "Cube", "Wood", {0, 0.75, -0.22}, {1.8, 0.36, 0.06})));
  root.Child(Prop(Shape("Leg Left", "Cube", "MetalDark", {-0.75, 0.21, 0}, {0.08, 0.42, 0.5})));
  root.Child(Prop(Shape("Leg Right", "Cube", "MetalDark", {0.75, 0.21, 0}, {0.08, 0.42, 0.5})));
  return {"Bench", "A park bench; it faces +Z.", root};
}

Piece Bin() {
  SceneObject root = Collider(SceneObject::Named("Bin"), {0.55, 1, 0.55}, {0, 0.5, 0});
  root.Child(Prop(MeshShape("Can", kCylinderLow, kCylinderFar, "BinGreen", {0, 0.45, 0}, {0.5, 0.45, 0.5})));
  root.Child(Prop(MeshShape("Lid", kCylinderLow, kCylinderFar, "MetalDark", {0, 0.92, 0}, {0.56, 0.03, 0.56})));
  return {"Bin", "A litter bin.", root};
}

Piece Hydrant() {
  SceneObject root = Collider(SceneObject::Named("Hydrant"), {0.4, 0.85, 0.4}, {0, 0.425, 0});
  root.Child(Prop(MeshShape("Barrel", kCylinderLow, kCylinderFar, "HydrantRed", {0, 0.35, 0}, {0.3, 0.35, 0.3})));
  root.Child(Prop(MeshShape("Cap", kSphereLow, kSphereFar, "HydrantRed", {0, 0.72, 0}, {0.32, 0.3, 0.32})));
  root.Child(Prop(Shape("Outlets", "Cube", "HydrantRed", {0, 0.5, 0}, {0.5, 0.1, 0.12})));
  return {"Hydrant", "A fire hydrant.", root};
}

Piece BusStop() {
  SceneObject root = Collider(SceneObject::Named("Bus_Stop"), {4, 2.7, 0.3}, {0, 1.35, -0.7});
  root.Child(Shape("Roof", "Cube", "BusStopBlue", {0, 2.65, 0}, {4.2, 0.1, 1.7}));
  root.Child(Shape("Back", "Cube", "Glass", {0, 1.4, -0.75}, {4, 2.3, 0.05}));
  root.Child(Shape("Post Left", "Cube", "MetalDark", {-1.95, 1.3, 0.7}, {0.08, 2.6, 0.08}));
  root.Child(Shape("Post Right", "Cube", "MetalDark", {1.95, 1.3, 0.7}, {0.08, 2.6, 0.08}));
  root.Child(Shape("Seat", "Cube", "Wood", {0, 0.45, -0.5}, {3, 0.08, 0.4}));
  root.Child(Shape("Sign", "Cube", "BusStopBlue", {2.3, 2.3, 0.7}, {0.5, 0.5, 0.05}));
  return {"Bus_Stop", "A bus shelter; it opens towards +Z (the road).", root};
}

Piece StreetLight() {
  SceneObject root = Collider(SceneObject::Named("Street_Light"), {0.3, 7, 0.3}, {0, 3.5, 0});
  root.Child(MeshShape("Pole", kCylinderLow, kCylinderFar, "MetalDark", {0, 3.5, 0}, {0.18, 3.5, 0.18}));
  root.Child(Shape("Arm", "Cube", "MetalDark", {0, 6.95, 0.85}, {0.12, 0.12, 1.8}));
  root.Child(Shape("Lamp", "Cube", "LampGlow", {0, 6.82, 1.6}, {0.45, 0.14, 0.8}));
  // The pool of light on the road below the lamp: two discs just above the road (the
  // template stands on the kerb, 0.15 m up), brighter where they overlap.
  root.Child(MeshShape("Pool", "Cylinder_Low", "LampPool", {0, -0.13, 2.6}, {9, 0.005, 9}));
  root.Child(MeshShape("Pool Core", "Cylinder_Low", "LampPool", {0, -0.125, 2.3}, {4.5, 0.005, 4.5}));
  return {"Street_Light", "A street light, 7 m tall; its lamp hangs out over +Z (the road) and lights it at night.",
          root};
}

/// A fuel station on one lot, facing +Z. Its pump (the trigger the car drives into) is
/// a separate template, placed outside the city's static batch so that it can be hidden.
Piece FuelStation() {
  SceneObject root = SceneObject::Named("Fuel_Station");
  root.Child(Shape("Forecourt", "Cube", "Forecourt", {0, 0.06, 0}, {kLot - 1, 0.04, kLot - 1}));
  root.Child(Collider(Shape("Island", "Cube", "Kerb", {kFuelPumpCentre.x, 0.15, kFuelPumpCentre.z}, {1.4, 0.3, 5}),
                      {1, 4, 1}, {0, 0.5, 0}));
  root.Child(Shape("Canopy", "Cube", "FuelWhite", {0, 5.3, 4}, {12, 0.5, 9}));
  root.Child(Shape("Canopy Band", "Cube", "FuelRed", {0, 5.0, 4}, {12.2, 0.3, 9.2}));
  const V3 pillars[] = {{-5.6, 0, 0.5}, {5.6, 0, 0.5}, {-5.6, 0, 7.5}, {5.6, 0, 7.5}};
  int k = 0;
  for (V3 p : pillars) {
    root.Child(Collider(Shape("Pillar " + std::to_string(k++), "Cube", "FuelWhite", {p.x, 2.5, p.z}, {0.4, 5, 0.4}),
                        {1, 1, 1}, {}));
  }
  root.Child(Collider(Shape("Shop", "Cube", "FuelWhite", {0, 2.2, -9}, {12, 4.4, 6}), {1, 1, 1}, {}));
  root.Child(Shape("Shop Sign", "Cube", "FuelRed", {0, 3.7, -5.95}, {12.2, 0.9, 0.12}));
  root.Child(Shape("Shop Window", "Cube", "Glass", {0, 1.5, -5.98}, {8, 1.8, 0.05}));
  SceneObject pylon = Collider(SceneObject::Named("Pylon"), {0.6, 6, 0.6}, {0, 3, 0});
  pylon.Position({11, 0, 11});
  pylon.Child(Shape("Post", "Cube", "MetalDark", {0, 2.5, 0}, {0.3, 5, 0.3}));
  pylon.Child(Shape("Board", "Cube", "FuelRed", {0, 5.2, 0}, {2, 1.6, 0.3}));
  pylon.Child(Shape("Mark", "Cube", "FuelMarker", {0, 5.3, 0}, {1.2, 0.5, 0.35}));
  root.Child(pylon);
  return {"Fuel_Station", "A fuel station on a 28 m lot, entered from +Z; its pump is the Fuel_Pump template.", root};
}

/// The pump: a trigger tagged "Fuel" over the island and the bays either side of it.
/// Driving into it opens the refill offer, which hides the whole pump for a while.
Piece FuelPump() {
  SceneObject root = SceneObject::Named("Fuel_Pump").Tag(limo::tags::kFuel);
  root.Component("BoxCollider", BoxFields(kFuelPumpTrigger, {0, kFuelPumpTrigger.y / 2, 0}, true));
  for (int k = 0; k < 2; ++k) {
    double z = k == 0 ? -1.5 : 1.5;
    std::string n = k == 0 ? "South" : "North";
    root.Child(Shape("Pump " + n, "Cube", "FuelRed", {0, 1.2, z}, {0.8, 1.8, 0.7}));
    root.Child(Shape("Display " + n, "Cube", "FuelMarker", {0, 1.75, z}, {0.84, 0.35, 0.5}));
    root.Child(Shape("Hose " + n, "Cube", "MetalDark", {0, 1.0, z + 0.38}, {0.9, 0.08, 0.08}));
  }
  root.Child(Shape("Marker", "Cube", "FuelMarker", {0, 3.6, 0}, {0.9, 0.9, 0.9}, {0, 45, 0}));
  return {"Fuel_Pump", "A fuel pump: a trigger tagged \"Fuel\" over the pump island and both bays.", root};
}

/// One side of the town's boundary: a solid barrier named "Bounds …" with a trigger
/// strip in front of it (on +Z, the town side).
Piece BoundsWall() {
  const double length = 2 * kWallInner + 2;
  SceneObject root = Collider(SceneObject::Named("Bounds"), {length, 1.4, 1}, {0, 0.7, 0});
  root.Child(Shape("Barrier", "Cube", "Barrier", {0, 0.6, 0}, {length, 1.2, 1}));
  root.Child(Shape("Stripe", "Cube", "BarrierStripe", {0, 1.3, 0}, {length, 0.2, 1.02}));
  SceneObject trigger = SceneObject::Named("Bounds Trigger").Position({0, 0, 1.25});
  trigger.Component("BoxCollider", BoxFields({length - 4, 2, 1.5}, {0, 1, 0}, true));
  root.Child(trigger);
  return {"Bounds", "A side of the town's boundary wall, 452 m long along X; the town lies on its +Z side.", root};
}

}  // namespace

SceneObject HeadlightBeams(double front) {
  SceneObject beams = SceneObject::Named("Head Beams");
  beams.Child(Shape("Beam", "Cube", "HeadBeam", {0, 0.03, front + 5}, {2.8, 0.01, 9}));
  beams.Child(Shape("Beam Core", "Cube", "HeadBeam", {0, 0.035, front + 2.5}, {2.0, 0.01, 4}));
  return beams;
}

V3 RotateY(V3 local, double yawDegrees) {
  const double r = yawDegrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  return {local.x * c + local.z * s, local.y, -local.x * s + local.z * c};
}

std::vector<Piece> CityPieces() {
  return {RoadSegment(), CityBlock(), ParkBlock(), BuildingTower(), BuildingLow(), Tree(),       Bench(),
          Bin(),         Hydrant(),   BusStop(),   StreetLight(),   FuelStation(), FuelPump(), BoundsWall()};
}

}  // namespace citygen
