#include "tools/citygen/vehicles.h"

#include "game/progress/names.h"
#include "tools/citygen/city_pieces.h"
#include "tools/citygen/materials.h"

namespace citygen {
namespace {

// Suspension and wheel geometry shared by every model, metres.
constexpr double kMountHeight = 0.55;
constexpr double kWheelRadius = 0.38;
constexpr double kSuspension = 0.3;
constexpr double kTyreWidth = 0.3;
/// The skid marks: metres of rubber from just behind each rear tyre's contact patch, and
/// their height above the road the car rests on.
constexpr double kSkidMarkStart = 0.1;
constexpr double kSkidMarkLength = 1.2;
constexpr double kSkidMarkHeight = 0.006;
/// Stiffness of the anti-roll bars, newtons per unit of travel difference.
constexpr double kAntiRoll = 5000;

struct Cabin {
  double width, length, centreZ;
};

/// The greenhouse sits behind a 1.5 m bonnet and ahead of a 0.9 m boot.
Cabin CabinOf(const LimoModel& s) { return {s.width - 0.12, s.length - 2.4, -0.3}; }

SceneObject Body(const LimoModel& s) {
  const double w = s.width, l = s.length;
  const Cabin c = CabinOf(s);
  const double side = c.width / 2;
  SceneObject body = SceneObject::Named("Body");
  body.Child(Shape("Lower", "Cube", s.paint, {0, 0.72, 0}, {w, 0.6, l}));
  body.Child(Shape("Cabin", "Cube", s.paint, {0, 1.28, c.centreZ}, {c.width, 0.52, c.length}));
  const double glassLength = c.length - 0.3;
  body.Child(Shape("Window Left", "Cube", "CarGlass", {-side - 0.005, 1.3, c.centreZ}, {0.02, 0.34, glassLength}));
  body.Child(Shape("Window Right", "Cube", "CarGlass", {side + 0.005, 1.3, c.centreZ}, {0.02, 0.34, glassLength}));
  // A stretched car shows more side windows.
  const int panes = l > 7 ? 4 : 3;
  for (int k = 1; k < panes; ++k) {
    double z = c.centreZ + glassLength * (static_cast<double>(k) / panes - 0.5);
    body.Child(Shape("Pillar Left " + std::to_string(k), "Cube", s.paint, {-side - 0.01, 1.3, z}, {0.03, 0.36, 0.14}));
    body.Child(Shape("Pillar Right " + std::to_string(k), "Cube", s.paint, {side + 0.01, 1.3, z}, {0.03, 0.36, 0.14}));
  }
  const double front = c.centreZ + c.length / 2, back = c.centreZ - c.length / 2;
  body.Child(Shape("Windscreen", "Cube", "CarGlass", {0, 1.28, front + 0.005}, {w - 0.3, 0.4, 0.02}));
  body.Child(Shape("Rear Window", "Cube", "CarGlass", {0, 1.3, back - 0.005}, {w - 0.3, 0.34, 0.02}));
  body.Child(Shape("Bumper Front", "Cube", "Chrome", {0, 0.5, l / 2 + 0.05}, {w - 0.05, 0.16, 0.12}));
  body.Child(Shape("Bumper Rear", "Cube", "Chrome", {0, 0.5, -l / 2 - 0.05}, {w - 0.05, 0.16, 0.12}));
  body.Child(Shape("Grille", "Cube", "Chrome", {0, 0.78, l / 2 + 0.01}, {0.8, 0.22, 0.03}));
  body.Child(HeadlightBeams(l / 2));
  // The stickers: a stripe down each flank and one over the bonnet, bare until the
  // player picks a look (the Stickers component switches their material).
  const double bonnet = l / 2 - front;
  body.Child(Shape(StickerParts()[0], "Cube", StickerLooks()[0], {-w / 2 - 0.007, 0.8, 0}, {0.02, 0.1, l - 1.6}));
  body.Child(Shape(StickerParts()[1], "Cube", StickerLooks()[0], {w / 2 + 0.007, 0.8, 0}, {0.02, 0.1, l - 1.6}));
  body.Child(Shape(StickerParts()[2], "Cube", StickerLooks()[0], {0, 1.025, front + bonnet / 2}, {0.5, 0.01, bonnet}));
  for (int k = 0; k < 2; ++k) {
    const double sx = k == 0 ? -1 : 1;
    const std::string n = k == 0 ? "Left" : "Right";
    body.Child(Shape("Headlight " + n, "Cube", "HeadLight", {sx * (w / 2 - 0.3), 0.82, l / 2 + 0.01}, {0.36, 0.14, 0.03}));
    body.Child(Shape("Taillight " + n, "Cube", "TailLight", {sx * (w / 2 - 0.25), 0.85, -l / 2 - 0.01}, {0.3, 0.12, 0.03}));
    body.Child(Shape("Mirror " + n, "Cube", s.paint, {sx * (w / 2 + 0.08), 1.12, front - 0.2}, {0.16, 0.1, 0.18}));
    body.Child(Shape("Trim " + n, "Cube", "Chrome", {sx * (w / 2 + 0.005), 0.9, 0}, {0.02, 0.05, l - 1.8}));
    if (s.police) {
      body.Child(Shape("Stripe " + n, "Cube", "PoliceStripe", {sx * (w / 2 + 0.006), 0.66, 0}, {0.02, 0.18, l - 1.0}));
    }
  }
  return body;
}

struct WheelPlace {
  std::string name;
  double x, z;
};

std::vector<WheelPlace> Wheels(const LimoModel& s) {
  const double track = s.width / 2 - 0.1, half = s.wheelBase / 2;
  return {{"Wheel FL", -track, half}, {"Wheel FR", track, half}, {"Wheel RL", -track, -half}, {"Wheel RR", track, -half}};
}

/// The model the physics places at a wheel's centre each step, spun and steered; a dark
/// spoke across the chrome hub shows it turning.
SceneObject WheelModel(const WheelPlace& w) {
  const V3 onSide{0, 0, 90};
  SceneObject model = SceneObject::Named(w.name + " Model").Position({w.x, kWheelRadius, w.z});
  model.Child(Shape("Tyre", "Cylinder", "Tyre", {}, {2 * kWheelRadius, kTyreWidth / 2, 2 * kWheelRadius}, onSide));
  model.Child(Shape("Hub", "Cylinder", "Chrome", {}, {0.46, kTyreWidth / 2 + 0.005, 0.46}, onSide));
  model.Child(Shape("Spoke", "Cube", "MetalDark", {}, {kTyreWidth + 0.02, 0.4, 0.08}));
  return model;
}

/// The ground watch over the four wheels, and its skid marks: a dark streak of rubber
/// behind each rear tyre, shown while all four wheels touch the road.
SceneObject GroundWatch(const LimoModel& s) {
  const std::string& n = s.name;
  SceneObject watch = SceneObject::Named("Ground Watch");
  SceneObject marks = SceneObject::Named("Skid Marks");
  for (const WheelPlace& w : Wheels(s)) {
    if (w.z > 0) continue;
    marks.Child(Shape(w.name + " Mark", "Cube", "Tyre", {w.x, kSkidMarkHeight, w.z - kSkidMarkStart - kSkidMarkLength / 2},
                      {kTyreWidth - 0.04, 0.01, kSkidMarkLength}));
  }
  watch.Child(std::move(marks));
  Json wheels = Json::array();
  for (const WheelPlace& w : Wheels(s)) wheels.push_back(ComponentRef(n + "/" + w.name, "WheelCollider"));
  watch.Component("IsWheelsOnGround", Json{{"colliders", wheels}, {"Skidmarks", Ref(n + "/Ground Watch/Skid Marks")}});
  return watch;
}

SceneObject CameraPoints(const LimoModel& s) {
  const Cabin c = CabinOf(s);
  SceneObject points = SceneObject::Named("Camera Points");
  points.Child(SceneObject::Named("Bonnet").Position({0, 1.75, c.centreZ + c.length / 2 - 0.3}).Rotation({6, 0, 0}));
  points.Child(SceneObject::Named("High Chase").Position({0, 5.5, -s.length / 2 - 9}).Rotation({16, 0, 0}));
  points.Child(SceneObject::Named("Kerb Side")
                   .Position({-s.width / 2 - 3.5, 1.0, s.length / 2 + 1.5})
                   .Rotation({5, 150, 0}));
  return points;
}

/// The roof bar, and the red and blue lamps that the police lights switch on in turn.
/// Where the roof bar sits along the car.
double LightBarZ(const LimoModel& s) {
  const Cabin c = CabinOf(s);
  return c.centreZ + c.length / 2 - 0.6;
}

SceneObject LightBar(const LimoModel& s) {
  return Shape("Light Bar", "Cube", "LightBar", {0, 1.6, LightBarZ(s)}, {1.2, 0.1, 0.3});
}

void AddPoliceLights(SceneObject& root, const LimoModel& s) {
  const double z = LightBarZ(s);
  root.Child(LightBar(s));
  root.Child(Shape("Red Lamp", "Cube", "PoliceRed", {-0.32, 1.69, z}, {0.5, 0.1, 0.26}));
  root.Child(Shape("Blue Lamp", "Cube", "PoliceBlue", {0.32, 1.69, z}, {0.5, 0.1, 0.26}));
  root.Child(SceneObject::Named("Siren").Component(
      "AudioSource", Json{{"clip", "Siren"}, {"volume", 0.8}, {"loop", true}, {"playOnAwake", false}}));
  const std::string& n = s.name;
  root.Component("PoliceLights", Json{{"siren", Ref(n + "/Siren")}});
}

}  // namespace

const std::vector<std::string>& StickerParts() {
  static const std::vector<std::string> parts = {"Sticker Left", "Sticker Right", "Sticker Bonnet"};
  return parts;
}

const std::vector<LimoModel>& Limousines() {
  static const std::vector<LimoModel> all = {
      {"Limo_Black", "The classic: balanced, rear-wheel drive.", "LimoBlackBody", 6.6, 4.2, 2.0, 2400, 680, 160, 1.7,
       42000, 4800, 34, "Rear"},
      {"Limo_White", "The stretch: longest and heaviest, soft and slow to turn, rear-wheel drive.", "LimoWhiteBody", 7.8,
       5.3, 2.05, 2900, 760, 145, 1.55, 48000, 5400, 31, "Rear"},
      {"Limo_Police", "The police escort: light, strong and grippy, all-wheel drive, with lights and siren.",
       "LimoPoliceBody", 6.2, 3.9, 2.0, 2200, 820, 185, 1.9, 46000, 5200, 36, "All", true},
  };
  return all;
}

SceneObject LimousineTemplate(const LimoModel& s) {
  const std::string& n = s.name;
  SceneObject root = SceneObject::Named(n).Tag(limo::tags::kPlayer);
  root.Component("Rigidbody", Json{{"mass", s.mass}, {"angularDrag", 0.3}, {"centerOfMass", ToJson({0, 0.35, 0})}});
  Json points = Json::array();
  for (const char* p : {"Bonnet", "High Chase", "Kerb Side"}) points.push_back(Ref(n + "/Camera Points/" + p));
  root.Component("VehicleController", Json{{"touchMode", true},
                                           {"cameraPoints", points},
                                           {"maxEngineTorque", s.torque},
                                           {"drive", s.drive},
                                           {"maxSpeed", s.maxSpeed},
                                           {"maxReverseSpeed", 35},
                                           {"brakeTorque", 2 * s.mass},
                                           {"maxSteerAngle", s.maxSteer},
                                           {"highSpeedSteerAngle", 8}});
  root.Component("PlayerController", Json{{"starParticlesEffect", Json{{"template", "Star_Effect"}}}});
  root.Component("HealthManager", Json{{"totalHeath", 5}, {"currentHeath", 5}, {"smoke", Ref(n + "/Smoke")}});
  // One anti-roll bar per axle, left wheel first.
  for (const char* axle : {"F", "R"}) {
    const std::string wheel = n + "/Wheel " + axle;
    root.Component("AntiRollWheels", Json{{"WheelL", ComponentRef(wheel + "L", "WheelCollider")},
                                          {"WheelR", ComponentRef(wheel + "R", "WheelCollider")},
                                          {"AntiRoll", kAntiRoll}});
  }
  // The contacts switch this child off while the car is frozen; its tag is what traffic
  // sensors and triggers see of the car.
  root.Child(SceneObject::Named(std::string(limo::objects::kCollision)).Tag(limo::tags::kPlayer).Component(
      "BoxCollider", BoxFields({s.width, 1.15, s.length + 0.2}, {0, 1.0, 0})));
  root.Child(Body(s));
  for (const WheelPlace& w : Wheels(s)) {
    root.Child(SceneObject::Named(w.name).Position({w.x, kMountHeight, w.z}).Component(
        "WheelCollider", Json{{"radius", kWheelRadius},
                              {"suspensionDistance", kSuspension},
                              {"spring", s.spring},
                              {"damper", s.damper},
                              {"mass", 25},
                              {"friction", s.grip},
                              {"rollInfluence", 0.08},
                              {"visual", Ref(n + "/" + w.name + " Model")}}));
  }
  for (const WheelPlace& w : Wheels(s)) root.Child(WheelModel(w));
  // Grey smoke rising from under the bonnet, shown on the last point of health.
  root.Child(SceneObject::Named("Smoke")
                 .Active(false)
                 .Position({0, 1.2, s.length / 2 - 0.9})
                 .Rotation({-90, 0, 0})
                 .Component("ParticleSystem", Json{{"looping", true},
                                                   {"emissionRate", 14},
                                                   {"maxParticles", 60},
                                                   {"startLifetime", 2.2},
                                                   {"startSpeed", 1.6},
                                                   {"startSize", 1.1},
                                                   {"startColor", "#5a5a5ab0"},
                                                   {"shape", "Cone"},
                                                   {"shapeRadius", 0.4},
                                                   {"coneAngle", 18},
                                                   {"simulationSpace", "World"}}));
  root.Child(GroundWatch(s));
  root.Child(CameraPoints(s));
  root.Child(SceneObject::Named("Engine Sound").Component(
      "AudioSource", Json{{"clip", "EngineLoop"}, {"volume", 0.55}, {"loop", true}, {"playOnAwake", true}}));
  for (const auto& [name, clip] : {std::pair{"Boost Sound", "Nitro"}, std::pair{"Skid Sound", "Skid"}}) {
    root.Child(SceneObject::Named(name).Component(
        "AudioSource", Json{{"clip", clip}, {"volume", 0.7}, {"loop", true}, {"playOnAwake", false}}));
  }
  root.Component("VehicleSounds", Json{{"engineStart", "EngineStart"},
                                       {"door", "DoorOpen"},
                                       {"engineSource", ComponentRef(n + "/Engine Sound", "AudioSource")},
                                       {"boostSource", ComponentRef(n + "/Boost Sound", "AudioSource")},
                                       {"skidSource", ComponentRef(n + "/Skid Sound", "AudioSource")}});
  // The paints the menus sell, in their order: a machine-readable list, never drawn.
  SceneObject colours = SceneObject::Named("Body Colours").Active(false);
  int k = 0;
  for (const std::string& c : BodyColours()) {
    colours.Child(SceneObject::Named("Colour " + std::to_string(k++)).Component("MeshRenderer", MeshFields("Cube", c)));
  }
  root.Child(std::move(colours));
  if (s.police) AddPoliceLights(root, s);
  Json stickers = Json::array();
  for (const std::string& part : StickerParts()) stickers.push_back(Ref(n + "/Body/" + part));
  root.Component("Stickers", Json{{"stickersList", stickers}, {"matList", StickerLooks()}, {"wearSavedChoice", true}});
  return root;
}

SceneObject LimousineDisplayTemplate(const LimoModel& s) {
  SceneObject root = SceneObject::Named(s.name + "_Display");
  root.Child(Body(s));
  for (const WheelPlace& w : Wheels(s)) root.Child(WheelModel(w));
  if (s.police) root.Child(LightBar(s));
  return root;
}

}  // namespace citygen
