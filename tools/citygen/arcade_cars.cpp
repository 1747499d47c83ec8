#include "tools/citygen/arcade_cars.h"

#include <cmath>
#include <numbers>

#include "game/progress/names.h"

namespace citygen {
namespace {

// Wheel geometry shared by every model, metres.
constexpr double kWheelRadius = 0.34;
constexpr double kMountHeight = 0.5;
constexpr double kSuspension = 0.22;
constexpr double kTyreWidth = 0.28;
constexpr double kWheelBaseShare = 0.62;
constexpr double kMass = 1200;
/// Stiffness of the anti-roll bars, newtons per unit of travel difference.
constexpr double kAntiRoll = 6000;
/// The controller's speed units per km/h (its speed is m/s × 2.7).
constexpr double kSpeedUnitsPerKmh = 2.7 / 3.6;
/// Engine speeds and the top gear's ratio, as the controller has them by default: the
/// final drive is chosen so that the engine turns at kTopSpeedRpm at the top speed in
/// top gear, below the rev limiter, so the top speed is the limiter's and not the
/// engine's.
constexpr double kTopGear = 0.85;
constexpr double kTopSpeedRpm = 5400;
/// Air drag and downforce, newtons per (m/s)².
constexpr double kAirDrag = 0.32;
constexpr double kDownforce = 1.1;
/// Degrees the wing turns up as an air brake, and how fast (share of the way per second).
constexpr double kWingLift = 28;
constexpr double kWingSpeed = 4;
/// Metres above the car's origin (which rests about 0.1 m below the road) of the roof
/// sensor's centre.
constexpr double kRoofSensorHeight = 1.75;
/// The speedometer's scale: the dial's sweep (degrees, clockwise from straight down)
/// reads 0 to kDialTopKmh, figured every kDialFigureStepKmh at its long ticks.
constexpr double kDialSweepDegrees = 270;
constexpr int kDialTopKmh = 250;
constexpr int kDialFigureStepKmh = 50;
/// Degrees of speedometer needle per m/s, so that it points at the scale's figures.
constexpr double kNeedleDegreesPerMs = kDialSweepDegrees / (kDialTopKmh / 3.6);

double WheelBase(const ArcadeModel& m) { return m.length * kWheelBaseShare; }

double FinalDrive(const ArcadeModel& m) {
  const double metresPerSecond = m.topSpeedKmh / 3.6;
  const double wheelRpm = metresPerSecond / kWheelRadius * 60 / (2 * std::numbers::pi);
  return kTopSpeedRpm / (wheelRpm * kTopGear);
}

struct WheelPlace {
  std::string name;
  double x, z;
};

std::vector<WheelPlace> Wheels(const ArcadeModel& m) {
  const double track = m.width / 2 - 0.12, half = WheelBase(m) / 2;
  return {{"Wheel FL", -track, half}, {"Wheel FR", track, half}, {"Wheel RL", -track, -half}, {"Wheel RR", track, -half}};
}

SceneObject Body(const ArcadeModel& m) {
  const double w = m.width, l = m.length, h = m.bodyHeight;
  const double cabinLength = l * 0.42, cabinZ = -l * 0.08;
  SceneObject body = SceneObject::Named("Body");
  body.Child(Shape("Lower", "Cube", m.paint, {0, 0.55, 0}, {w, h, l}));
  body.Child(Shape("Cabin", "Cube", m.paint, {0, 0.55 + h / 2 + 0.2, cabinZ}, {w - 0.25, 0.4, cabinLength}));
  body.Child(Shape("Windscreen", "Cube", "CarGlass", {0, 0.55 + h / 2 + 0.2, cabinZ + cabinLength / 2 + 0.01},
                   {w - 0.35, 0.32, 0.02}));
  body.Child(Shape("Rear Window", "Cube", "CarGlass", {0, 0.55 + h / 2 + 0.2, cabinZ - cabinLength / 2 - 0.01},
                   {w - 0.35, 0.28, 0.02}));
  for (int k = 0; k < 2; ++k) {
    const double sx = k == 0 ? -1 : 1;
    const std::string n = k == 0 ? "Left" : "Right";
    body.Child(Shape("Window " + n, "Cube", "CarGlass", {sx * ((w - 0.25) / 2 + 0.005), 0.55 + h / 2 + 0.22, cabinZ},
                     {0.02, 0.28, cabinLength - 0.3}));
    body.Child(Shape("Headlight " + n, "Cube", "HeadLight", {sx * (w / 2 - 0.3), 0.6, l / 2 + 0.01}, {0.34, 0.1, 0.03}));
    body.Child(Shape("Taillight " + n, "Cube", "TailLight", {sx * (w / 2 - 0.28), 0.62, -l / 2 - 0.01}, {0.3, 0.1, 0.03}));
    body.Child(Shape("Stripe " + n, "Cube", "ArcadeStripe", {sx * (w / 2 + 0.005), 0.5, 0}, {0.02, 0.08, l - 0.6}));
  }
  body.Child(Shape("Splitter", "Cube", "MetalDark", {0, 0.34, l / 2 - 0.05}, {w - 0.1, 0.06, 0.2}));
  return body;
}

/// The wing's plate on two struts; the plate's object turns up about its front edge,
/// driven by a wingControl on the drivable car.
SceneObject Wing(const ArcadeModel& m, bool drivable) {
  const double z = -m.length / 2 + 0.25, top = 0.55 + m.bodyHeight / 2 + 0.35;
  SceneObject wing = SceneObject::Named("Wing");
  wing.Child(Shape("Strut Left", "Cube", "MetalDark", {-0.5, top - 0.17, z}, {0.06, 0.34, 0.12}));
  wing.Child(Shape("Strut Right", "Cube", "MetalDark", {0.5, top - 0.17, z}, {0.06, 0.34, 0.12}));
  SceneObject plate = SceneObject::Named("Plate").Position({0, top, z + 0.2});
  plate.Child(Shape("Blade", "Cube", m.paint, {0, 0, -0.2}, {m.width - 0.1, 0.05, 0.42}));
  if (drivable) {
    plate.Component("wingControl", Json{{"targetRotationAngle", ToJson({-kWingLift, 0, 0})},
                                        {"originalRotationAngle", ToJson({0, 0, 0})},
                                        {"liftSpeed", kWingSpeed}});
  }
  wing.Child(std::move(plate));
  return wing;
}

/// The model the physics places at a wheel's centre each step, spun and steered.
SceneObject WheelModel(const WheelPlace& w) {
  const V3 onSide{0, 0, 90};
  SceneObject model = SceneObject::Named(w.name + " Model").Position({w.x, kWheelRadius, w.z});
  model.Child(Shape("Tyre", "Cylinder", "Tyre", {}, {2 * kWheelRadius, kTyreWidth / 2, 2 * kWheelRadius}, onSide));
  model.Child(Shape("Rim", "Cylinder", "Chrome", {}, {0.42, kTyreWidth / 2 + 0.005, 0.42}, onSide));
  model.Child(Shape("Spoke", "Cube", "MetalDark", {}, {kTyreWidth + 0.02, 0.36, 0.07}));
  return model;
}

/// The speedometer over the race overlay: a dial at the bottom middle, its needle, the
/// scale's figures and the speed in whole km/h, shown only while this car is the one
/// driven. The needle hangs down from its pivot, so that standing still it points at the
/// scale's 0 straight down; the speed's figure sits in the quarter the sweep leaves
/// free, at the bottom right. The dial keeps its own colours (a dark face, a white ring
/// and ticks): a tint darker than white hides the ticks on the face.
SceneObject Dashboard(const ArcadeModel& m) {
  const std::string& n = m.name;
  SceneObject dash = SceneObject::Named("Dashboard")
                         .Component("Canvas", Json{{"sortOrder", 5}})
                         .Component("RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
  SceneObject dial = SceneObject::Named("Dial")
                         .Component("RectTransform", Json{{"anchorMin", {0.5, 0}},
                                                          {"anchorMax", {0.5, 0}},
                                                          {"anchoredPosition", {0, 112}},
                                                          {"sizeDelta", {200, 200}}})
                         .Component("Image", Json{{"sprite", "Dial"}, {"color", "#ffffff"}, {"raycastTarget", false}});
  const auto label = [](const std::string& name, V3 at, double width, double height, const Json& text) {
    return SceneObject::Named(name)
        .Component("RectTransform", Json{{"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {width, height}}})
        .Component("Text", text);
  };
  // Inside the long ticks (which start 58 from the middle), clear of the hub.
  constexpr double kFigureRadius = 42;
  for (int kmh = 0; kmh <= kDialTopKmh; kmh += kDialFigureStepKmh) {
    const double turn = kDialSweepDegrees * kmh / kDialTopKmh * std::numbers::pi / 180;
    dial.Child(label("Scale " + std::to_string(kmh), {-kFigureRadius * std::sin(turn), -kFigureRadius * std::cos(turn), 0}, 26,
                     16, Json{{"text", std::to_string(kmh)}, {"fontSize", 13}, {"alignment", "MiddleCenter"}, {"color", "#d8e0e8"}}));
  }
  dial.Child(SceneObject::Named("Needle").Component(
      "RectTransform", Json{{"pivot", {0.5, 0.94}}, {"sizeDelta", {8, 84}}}).Component(
      "Image", Json{{"color", "#ff5a36"}, {"raycastTarget", false}}));
  dial.Child(label("Speed", {42, -38, 0}, 56, 26,
                   Json{{"text", "0"}, {"fontSize", 24}, {"bold", true}, {"alignment", "MiddleCenter"}, {"color", "#ffffff"}}));
  dial.Child(label("Unit", {42, -62, 0}, 44, 16,
                   Json{{"text", "km/h"}, {"fontSize", 13}, {"alignment", "MiddleCenter"}, {"color", "#d8e0e8"}}));
  dash.Child(std::move(dial));
  dash.Component("SpeedoMeter", Json{{"needle", Ref(n + "/Dashboard/Dial/Needle")},
                                     {"speedMutlipler", kNeedleDegreesPerMs},
                                     {"carRigidBody", ComponentRef(n, "Rigidbody")},
                                     {"speedText", ComponentRef(n + "/Dashboard/Dial/Speed", "Text")}});
  return dash;
}

}  // namespace

const std::vector<ArcadeModel>& ArcadeModels() {
  static const std::vector<ArcadeModel> all = {
      {"Arcade_Speedster", "The free starter: a light red hatch, rear-wheel drive.", "ArcadeSpeedsterBody", "#c8322a", 160,
       260, 1.75, 4.0, 1.8, 0.5, false, "Rear"},
      {"Arcade_Volcano", "An orange coupé with a little more pull than the starter.", "ArcadeVolcanoBody", "#e8701e", 170,
       300, 1.8, 4.1, 1.82, 0.5, false, "Rear"},
      {"Arcade_Eagle", "A yellow coupé with a rear wing.", "ArcadeEagleBody", "#e8c020", 200, 380, 1.9, 4.2, 1.85, 0.48,
       true, "Rear"},
      {"Arcade_Jet", "A blue wedge with a rear wing, all-wheel drive.", "ArcadeJetBody", "#2a62c8", 210, 430, 1.95, 4.3,
       1.88, 0.46, true, "All"},
      {"Arcade_Muscle", "A long dark green muscle car: big torque, no wing.", "ArcadeMuscleBody", "#1f5a36", 220, 520,
       1.95, 4.6, 1.92, 0.56, false, "Rear"},
      {"Arcade_Lightning", "A white racer with a rear wing, all-wheel drive.", "ArcadeLightningBody", "#eeeef2", 230,
       560, 2.0, 4.35, 1.9, 0.45, true, "All"},
      {"Arcade_Blaster", "A purple racer with a rear wing, all-wheel drive.", "ArcadeBlasterBody", "#6a2aa8", 260, 680,
       2.1, 4.4, 1.92, 0.44, true, "All"},
      {"Arcade_Sonic", "The record car: a cyan arrow with a tall wing, all-wheel drive.", "ArcadeSonicBody", "#20c8d8",
       400, 1300, 2.3, 4.6, 1.95, 0.4, true, "All"},
  };
  return all;
}

std::vector<MaterialLook> ArcadeMaterials() {
  std::vector<MaterialLook> looks;
  for (const ArcadeModel& m : ArcadeModels()) looks.push_back({m.paint, m.paintColor, ""});
  looks.push_back({"ArcadeStripe", "#f4f4f0", ""});
  return looks;
}

SceneObject ArcadeCarTemplate(const ArcadeModel& m) {
  const std::string& n = m.name;
  SceneObject root = SceneObject::Named(n).Tag(limo::tags::kPlayer);
  root.Component("Rigidbody", Json{{"mass", kMass}, {"angularDrag", 0.4}, {"centerOfMass", ToJson({0, 0.3, 0})}});
  root.Component("VehicleController", Json{{"touchMode", true},
                                           {"maxEngineTorque", m.torque},
                                           {"finalDrive", FinalDrive(m)},
                                           {"drive", m.drive},
                                           {"maxSpeed", m.topSpeedKmh * kSpeedUnitsPerKmh},
                                           {"maxReverseSpeed", 30},
                                           {"brakeTorque", 2.5 * kMass},
                                           {"maxSteerAngle", 32},
                                           {"highSpeedSteerAngle", 9},
                                           {"highSpeed", 110},
                                           {"airDrag", kAirDrag},
                                           {"downforce", kDownforce}});
  Json wheels = Json::array();
  for (const WheelPlace& w : Wheels(m)) wheels.push_back(ComponentRef(n + "/" + w.name, "WheelCollider"));
  root.Component("Car", Json{{"wheelColliders", wheels}});
  root.Component("CarRayControl");
  root.Component("PlayerController");
  for (const char* axle : {"F", "R"}) {
    const std::string wheel = n + "/Wheel " + axle;
    root.Component("AntiRollWheels", Json{{"WheelL", ComponentRef(wheel + "L", "WheelCollider")},
                                          {"WheelR", ComponentRef(wheel + "R", "WheelCollider")},
                                          {"AntiRoll", kAntiRoll}});
  }
  Json input = Json::object();
  if (m.wing) input["wing"] = ComponentRef(n + "/Wing/Plate", "wingControl");
  root.Component("ArcadeCarInput", input);
  root.Child(SceneObject::Named(std::string(limo::objects::kCollision)).Tag(limo::tags::kPlayer).Component(
      "BoxCollider", BoxFields({m.width, m.bodyHeight + 0.35, m.length}, {0, 0.7, 0})));
  // Well above the roof: a car on its wheels keeps it clear of the course's reset
  // volumes, a car on its roof or side brings it into them.
  root.Child(SceneObject::Named(std::string(limo::objects::kContainer)).Position({0, kRoofSensorHeight, 0}).Component(
      "BoxCollider", BoxFields({0.8, 0.2, 1.2}, {}, true)));
  root.Child(Body(m));
  if (m.wing) root.Child(Wing(m, true));
  for (const WheelPlace& w : Wheels(m)) {
    root.Child(SceneObject::Named(w.name).Position({w.x, kMountHeight, w.z}).Component(
        "WheelCollider", Json{{"radius", kWheelRadius},
                              {"suspensionDistance", kSuspension},
                              {"spring", 32000},
                              {"damper", 3200},
                              {"mass", 20},
                              {"friction", m.grip},
                              {"rollInfluence", 0.06},
                              {"visual", Ref(n + "/" + w.name + " Model")}}));
  }
  for (const WheelPlace& w : Wheels(m)) root.Child(WheelModel(w));
  root.Child(Dashboard(m));
  root.Child(SceneObject::Named(std::string(limo::objects::kEngineSound)).Component(
      "AudioSource", Json{{"clip", "EngineLoop"}, {"volume", 0.5}, {"loop", true}, {"playOnAwake", true}}));
  return root;
}

SceneObject ArcadeDisplayTemplate(const ArcadeModel& m) {
  SceneObject root = SceneObject::Named(m.name + "_Display");
  root.Child(Body(m));
  if (m.wing) root.Child(Wing(m, false));
  for (const WheelPlace& w : Wheels(m)) root.Child(WheelModel(w));
  return root;
}

}  // namespace citygen
