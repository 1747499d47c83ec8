/*
 * Builds the template object for each traffic vehicle from one row of a fixed model table. The
 * template function puts the physics and path components on the root, then hangs the body, the
 * wheels and a forward sensor under it. Dimensions come from the model row and the constants
 * below, with the origin on the ground at the vehicle's middle and +Z forward.
 */
#include "tools/citygen/traffic_vehicles.h"

#include "game/progress/names.h"
#include "tools/citygen/city_pieces.h"

namespace citygen {
namespace {

constexpr double kWheelRadius = 0.33;
constexpr double kTyreWidth = 0.24;
/// Top of the lower body, where the glass starts.
constexpr double kBeltLine = 0.95;
/// The sensor: this many metres ahead of the bumper, narrower than the car so that it
/// sees its own lane only.
constexpr double kSensorReach = 5;
// Taken off the full width, so each side gives up half: 0.2 m.
constexpr double kSensorInset = 0.4;

SceneObject Body(const TrafficModel& m) {
  const double w = m.width, l = m.length;
  // A 5.0 m van gets a 3.9 m cabin from z = -2.4 to 1.5, leaving a short nose; a 4.4 m car gets
  // 2.2 m set back behind its bonnet.
  const double cabin = m.van ? l - 1.1 : l * 0.5;
  const double cabinZ = m.van ? -0.45 : -0.15 * l;
  // Leaves room for the 0.08 m roof slab: with a 1.45 roof the glass spans 0.95 to 1.37 and the
  // slab fills the rest.
  const double glass = m.roof - kBeltLine - 0.08;
  SceneObject body = SceneObject::Named("Body");
  body.Child(Shape("Lower", "Cube", m.paint, {0, 0.3 + (kBeltLine - 0.3) / 2, 0}, {w, kBeltLine - 0.3, l}));
  body.Child(Shape("Glass", "Cube", "CarGlass", {0, kBeltLine + glass / 2, cabinZ}, {w - 0.14, glass, cabin - 0.1}));
  body.Child(Shape("Roof", "Cube", m.paint, {0, m.roof - 0.04, cabinZ}, {w - 0.1, 0.08, cabin}));
  for (int k = 0; k < 2; ++k) {
    const double sx = k == 0 ? -1 : 1;
    const std::string n = k == 0 ? "Left" : "Right";
    body.Child(Shape("Headlight " + n, "Cube", "HeadLight", {sx * (w / 2 - 0.28), 0.72, l / 2 + 0.01}, {0.32, 0.12, 0.03}));
    body.Child(Shape("Taillight " + n, "Cube", "TailLight", {sx * (w / 2 - 0.24), 0.75, -l / 2 - 0.01}, {0.28, 0.12, 0.03}));
  }
  body.Child(HeadlightBeams(l / 2));
  if (m.taxi) body.Child(Shape("Taxi Sign", "Cube", "TaxiSign", {0, m.roof + 0.1, cabinZ}, {0.7, 0.18, 0.3}));
  return body;
}

SceneObject Wheels(const TrafficModel& m) {
  // Insetting by half the tyre width sets the tyres' outer faces flush with the body sides.
  const double track = m.width / 2 - 0.12, half = m.length / 2 - 0.8;
  SceneObject wheels = SceneObject::Named("Wheels");
  const struct {
    const char* name;
    double x, z;
  } places[] = {{"FL", -track, half}, {"FR", track, half}, {"RL", -track, -half}, {"RR", track, -half}};
  for (const auto& p : places) {
    // The 90 degree roll lays the cylinder's Y axis along the axle, so the Y scale sets tyre
    // width.
    wheels.Child(MeshShape(std::string("Wheel ") + p.name, "Cylinder_Low", "Tyre", {p.x, kWheelRadius, p.z},
                           {2 * kWheelRadius, kTyreWidth / 2, 2 * kWheelRadius}, {0, 0, 90}));
  }
  return wheels;
}

}  // namespace

const std::vector<TrafficModel>& TrafficModels() {
  // Fields are positional: the taxi must spell out false for van to reach its own flag.
  static const std::vector<TrafficModel> all = {
      {"Traffic_Sedan", "A red saloon.", "BodyRed", 4.4, 1.8, 1.45},
      {"Traffic_Hatch", "A small blue hatchback.", "BodyBlue", 3.8, 1.7, 1.5},
      {"Traffic_Van", "A white delivery van.", "BodyWhite", 5.0, 2.0, 2.1, true},
      {"Traffic_Taxi", "A yellow taxi with its roof sign.", "TaxiYellow", 4.5, 1.8, 1.45, false, true},
  };
  return all;
}

SceneObject TrafficVehicleTemplate(const TrafficModel& m) {
  SceneObject root = SceneObject::Named(m.name).Tag(limo::tags::kTrafficVehicle);
  root.Component("Rigidbody", Json{{"isKinematic", true}, {"useGravity", false}});
  // Spans from 0.25 m above the road up to the roof.
  root.Component("BoxCollider", BoxFields({m.width, m.roof - 0.25, m.length}, {0, 0.25 + (m.roof - 0.25) / 2, 0}));
  // The traffic generator hands it its path and speed; it turns through a corner in
  // about half a second.
  root.Component("PathFollower", Json{{"loop", true}, {"turnSpeed", 180}});
  root.Child(Body(m));
  root.Child(Wheels(m));
  root.Child(SceneObject::Named("Sensor")
                 .Component("BoxCollider", BoxFields({m.width - kSensorInset, 1.2, kSensorReach},
                                                     {0, 0.9, m.length / 2 + kSensorReach / 2}, true))
                 .Component("TrafficController"));
  return root;
}

}  // namespace citygen
