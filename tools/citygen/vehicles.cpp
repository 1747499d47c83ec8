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
/// Stiffness of the anti-roll bars, newtons per unit of travel difference: stiff enough
/// to keep the body flat on the grip a junction turn at 35 km/h uses.
constexpr double kAntiRoll = 8000;
/// Speed (controller units) at which the steering lock has come down to its high-speed
/// angle. Far beyond the top speed: the cockpit cuts button steering by the grip the
/// speed needs, so the lock itself only narrows slowly.
constexpr double kSteerFadeSpeed = 300;
/// Metres per second squared a limousine loses rolling with no pedal down, from the
/// engine's braking on all four wheels: let go at 50 km/h it stops in about 12 s, where
/// a light drag had the heaviest roll on for half a minute and a couple of hundred metres.
constexpr double kCoastDeceleration = 1.2;

/// Height of the sills above the car's root, metres: every body stands on them.
constexpr double kSill = 0.42;

struct Cabin {
  double width, length, centreZ;
  /// Heights above the car's root of the waist (the cabin's foot), the cabin's middle
  /// and its roof.
  double waist, middle, roof;
};

/// The greenhouse sits behind a 1.5 m bonnet and ahead of a 0.9 m boot, on the waist.
Cabin CabinOf(const LimoModel& s) {
  const double waist = kSill + s.bodyHeight;
  return {s.width - 0.12, s.length - 2.4, -0.3, waist, waist + s.cabinHeight / 2, waist + s.cabinHeight};
}

/// A limousine's body and the names of its parts in the body's own paint (children of
/// "Body"), which the bought colour repaints: the glass, lights, trim and stickers keep
/// theirs.
struct LimoBody {
  SceneObject object = SceneObject::Named("Body");
  std::vector<std::string> painted;

  /// Adds a cube in the model's paint.
  void Painted(const LimoModel& s, std::string name, V3 position, V3 scale) {
    painted.push_back(name);
    object.Child(Shape(std::move(name), "Cube", s.paint, position, scale));
  }
};

/// Wing, rails and pennants: what the model adds to the common body.
void AddExtras(LimoBody& limo, const LimoModel& s, const Cabin& c) {
  SceneObject& body = limo.object;
  const double w = s.width, l = s.length;
  if (s.spoiler) {
    const double z = -l / 2 + 0.3;
    limo.Painted(s, "Wing", {0, c.waist + 0.26, z}, {w - 0.3, 0.05, 0.36});
    for (int k = 0; k < 2; ++k) {
      const double sx = k == 0 ? -1 : 1;
      body.Child(Shape(std::string("Wing Post ") + (k == 0 ? "Left" : "Right"), "Cube", "MetalDark",
                       {sx * (w / 2 - 0.45), c.waist + 0.13, z}, {0.06, 0.24, 0.12}));
    }
  }
  for (int k = 0; k < 2; ++k) {
    const double sx = k == 0 ? -1 : 1;
    const std::string n = k == 0 ? "Left" : "Right";
    if (s.roofRails) {
      body.Child(Shape("Roof Rail " + n, "Cube", s.trim, {sx * (c.width / 2 - 0.12), c.roof + 0.05, c.centreZ},
                       {0.05, 0.06, c.length - 0.6}));
    }
    if (s.pennants) {
      const double x = sx * (w / 2 - 0.22), z = l / 2 - 0.35;
      body.Child(Shape("Pennant Pole " + n, "Cube", s.trim, {x, c.waist + 0.14, z}, {0.025, 0.28, 0.025}));
      body.Child(Shape("Pennant " + n, "Cube", "Pennant", {x, c.waist + 0.22, z - 0.11}, {0.012, 0.1, 0.2}));
    }
  }
}

/// The painted parts of `body` on the limousine whose object is `root`, and the paints
/// the menus sell, in their order: the one the player picked and owns is worn.
Json BodyPaintFields(const std::string& root, const LimoBody& body) {
  Json parts = Json::array();
  for (const std::string& part : body.painted) parts.push_back(Ref(root + "/Body/" + part));
  return Json{{"parts", parts}, {"colorList", BodyColours()}};
}

LimoBody Body(const LimoModel& s) {
  const double w = s.width, l = s.length;
  const Cabin c = CabinOf(s);
  const double side = c.width / 2;
  const double glassHeight = s.cabinHeight - 0.18, glassY = c.middle + 0.02;
  LimoBody limo;
  SceneObject& body = limo.object;
  limo.Painted(s, "Lower", {0, kSill + s.bodyHeight / 2, 0}, {w, s.bodyHeight, l});
  limo.Painted(s, "Cabin", {0, c.middle, c.centreZ}, {c.width, s.cabinHeight, c.length});
  if (!s.roof.empty()) {
    body.Child(Shape("Roof", "Cube", s.roof, {0, c.roof + 0.012, c.centreZ}, {c.width + 0.02, 0.03, c.length + 0.02}));
  }
  const double glassLength = c.length - 0.3;
  body.Child(Shape("Window Left", "Cube", "CarGlass", {-side - 0.005, glassY, c.centreZ}, {0.02, glassHeight, glassLength}));
  body.Child(Shape("Window Right", "Cube", "CarGlass", {side + 0.005, glassY, c.centreZ}, {0.02, glassHeight, glassLength}));
  // A stretched car shows more side windows.
  const int panes = l > 7 ? 4 : 3;
  for (int k = 1; k < panes; ++k) {
    double z = c.centreZ + glassLength * (static_cast<double>(k) / panes - 0.5);
    limo.Painted(s, "Pillar Left " + std::to_string(k), {-side - 0.01, glassY, z}, {0.03, glassHeight + 0.02, 0.14});
    limo.Painted(s, "Pillar Right " + std::to_string(k), {side + 0.01, glassY, z}, {0.03, glassHeight + 0.02, 0.14});
  }
  const double front = c.centreZ + c.length / 2, back = c.centreZ - c.length / 2;
  if (s.rake > 0) {
    // Wedges of glass whose tall ends meet the cabin: turned half round, the front one
    // slopes down towards the bonnet.
    body.Child(Shape("Windscreen", "Wedge", "CarGlass", {0, c.middle, front + s.rake / 2}, {c.width - 0.1, s.cabinHeight, s.rake},
                     {0, 180, 0}));
    body.Child(Shape("Rear Window", "Wedge", "CarGlass", {0, c.middle, back - s.rake / 2}, {c.width - 0.1, s.cabinHeight, s.rake}));
  } else {
    body.Child(Shape("Windscreen", "Cube", "CarGlass", {0, c.middle, front + 0.005}, {w - 0.3, s.cabinHeight - 0.12, 0.02}));
    body.Child(Shape("Rear Window", "Cube", "CarGlass", {0, glassY, back - 0.005}, {w - 0.3, glassHeight, 0.02}));
  }
  body.Child(Shape("Bumper Front", "Cube", s.trim, {0, 0.5, l / 2 + 0.05}, {w - 0.05, 0.16, 0.12}));
  body.Child(Shape("Bumper Rear", "Cube", s.trim, {0, 0.5, -l / 2 - 0.05}, {w - 0.05, 0.16, 0.12}));
  body.Child(Shape("Grille", "Cube", s.trim, {0, c.waist - 0.24, l / 2 + 0.01}, {0.8, 0.22, 0.03}));
  body.Child(HeadlightBeams(l / 2));
  // The stickers: a stripe down each flank and one over the bonnet, bare until the
  // player picks a look (the Stickers component switches their material).
  const double bonnet = l / 2 - front;
  body.Child(Shape(StickerParts()[0], "Cube", StickerLooks()[0], {-w / 2 - 0.007, c.waist - 0.22, 0}, {0.02, 0.1, l - 1.6}));
  body.Child(Shape(StickerParts()[1], "Cube", StickerLooks()[0], {w / 2 + 0.007, c.waist - 0.22, 0}, {0.02, 0.1, l - 1.6}));
  body.Child(Shape(StickerParts()[2], "Cube", StickerLooks()[0], {0, c.waist + 0.005, front + bonnet / 2}, {0.5, 0.01, bonnet}));
  for (int k = 0; k < 2; ++k) {
    const double sx = k == 0 ? -1 : 1;
    const std::string n = k == 0 ? "Left" : "Right";
    body.Child(Shape("Headlight " + n, "Cube", "HeadLight", {sx * (w / 2 - 0.3), c.waist - 0.2, l / 2 + 0.01}, {0.36, 0.14, 0.03}));
    body.Child(Shape("Taillight " + n, "Cube", "TailLight", {sx * (w / 2 - 0.25), c.waist - 0.17, -l / 2 - 0.01}, {0.3, 0.12, 0.03}));
    limo.Painted(s, "Mirror " + n, {sx * (w / 2 + 0.08), c.waist + 0.1, front - 0.2}, {0.16, 0.1, 0.18});
    body.Child(Shape("Trim " + n, "Cube", s.trim, {sx * (w / 2 + 0.005), c.waist - 0.12, 0}, {0.02, 0.05, l - 1.8}));
    if (s.police) {
      body.Child(Shape("Stripe " + n, "Cube", "PoliceStripe", {sx * (w / 2 + 0.006), c.waist - 0.36, 0}, {0.02, 0.18, l - 1.0}));
    }
  }
  AddExtras(limo, s, c);
  return limo;
}

/// The box traffic sensors and triggers see: from just over the sills to just over the roof.
Json CollisionBox(const LimoModel& s) {
  const double bottom = kSill + 0.005, top = CabinOf(s).roof + 0.035;
  return BoxFields({s.width, top - bottom, s.length + 0.2}, {0, (top + bottom) / 2, 0});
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
SceneObject WheelModel(const WheelPlace& w, const std::string& trim) {
  const V3 onSide{0, 0, 90};
  SceneObject model = SceneObject::Named(w.name + " Model").Position({w.x, kWheelRadius, w.z});
  model.Child(Shape("Tyre", "Cylinder", "Tyre", {}, {2 * kWheelRadius, kTyreWidth / 2, 2 * kWheelRadius}, onSide));
  model.Child(Shape("Hub", "Cylinder", trim, {}, {0.46, kTyreWidth / 2 + 0.005, 0.46}, onSide));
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
  points.Child(SceneObject::Named("Bonnet").Position({0, c.roof + 0.21, c.centreZ + c.length / 2 - 0.3}).Rotation({6, 0, 0}));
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
  return Shape("Light Bar", "Cube", "LightBar", {0, CabinOf(s).roof + 0.06, LightBarZ(s)}, {1.2, 0.1, 0.3});
}

void AddPoliceLights(SceneObject& root, const LimoModel& s) {
  const double z = LightBarZ(s), y = CabinOf(s).roof + 0.15;
  root.Child(LightBar(s));
  root.Child(Shape("Red Lamp", "Cube", "PoliceRed", {-0.32, y, z}, {0.5, 0.1, 0.26}));
  root.Child(Shape("Blue Lamp", "Cube", "PoliceBlue", {0.32, y, z}, {0.5, 0.1, 0.26}));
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
      {.name = "Limo_Black", .description = "The classic: balanced, rear-wheel drive.", .label = "CLASSIC",
       .title = "THE CLASSIC", .tagline = "Balanced, rear-wheel drive", .paint = "LimoBlackBody", .length = 6.6,
       .wheelBase = 4.2, .width = 2.0, .mass = 2400, .torque = 680, .maxSpeed = 160, .grip = 2.7, .spring = 42000,
       .damper = 4800, .maxSteer = 44, .drive = "Rear"},
      {.name = "Limo_White", .description = "The stretch: longest, soft and slow to turn, rear-wheel drive.",
       .label = "STRETCH", .title = "THE STRETCH", .tagline = "Longest of all, soft ride", .paint = "LimoWhiteBody",
       .length = 7.8, .wheelBase = 5.3, .width = 2.05, .mass = 2900, .torque = 820, .maxSpeed = 165, .grip = 2.6,
       .spring = 48000, .damper = 5400, .maxSteer = 43, .drive = "Rear"},
      {.name = "Limo_Police", .description = "The police escort: light, strong and grippy, all-wheel drive, with lights and siren.",
       .label = "ESCORT", .title = "THE ESCORT", .tagline = "Light and grippy, lights and siren",
       .paint = "LimoPoliceBody", .length = 6.2, .wheelBase = 3.9, .width = 2.0, .mass = 2200, .torque = 820,
       .maxSpeed = 185, .grip = 3.0, .spring = 46000, .damper = 5200, .maxSteer = 46, .drive = "All", .police = true},
      {.name = "Limo_Silver", .description = "The executive: a two-tone town car, quick off the line, rear-wheel drive.",
       .label = "EXECUTIVE", .title = "THE EXECUTIVE", .tagline = "Two-tone town car, quick away",
       .paint = "LimoSilverBody", .length = 6.9, .wheelBase = 4.4, .width = 2.0, .mass = 2350, .torque = 880,
       .maxSpeed = 190, .grip = 2.9, .spring = 44000, .damper = 5000, .maxSteer = 45, .drive = "Rear",
       .roof = "LimoRoofDark"},
      {.name = "Limo_Titan", .description = "The titan: a tall, heavy stretch on roof rails, all-wheel drive.",
       .label = "TITAN", .title = "THE TITAN", .tagline = "Tall and tough, all-wheel drive", .paint = "LimoTitanBody",
       .length = 7.4, .wheelBase = 4.8, .width = 2.15, .mass = 3200, .torque = 1150, .maxSpeed = 195, .grip = 2.85,
       .spring = 56000, .damper = 6200, .maxSteer = 43, .drive = "All", .bodyHeight = 0.78, .cabinHeight = 0.62,
       .trim = "MetalDark", .roofRails = true},
      {.name = "Limo_Royal", .description = "The royal: burgundy under a black roof with gold trim, smooth and swift.",
       .label = "ROYAL", .title = "THE ROYAL", .tagline = "Burgundy and gold, smooth and swift",
       .paint = "LimoRoyalBody", .length = 7.3, .wheelBase = 4.7, .width = 2.05, .mass = 2650, .torque = 960,
       .maxSpeed = 205, .grip = 3.0, .spring = 46000, .damper = 5200, .maxSteer = 45, .drive = "Rear",
       .roof = "LimoRoofDark", .trim = "Gold"},
      {.name = "Limo_Sport", .description = "The sport: low and light with a wing on the boot, all-wheel drive.",
       .label = "SPORT", .title = "THE SPORT", .tagline = "Low and light, a wing on the boot",
       .paint = "LimoSportBody", .length = 6.4, .wheelBase = 4.0, .width = 2.0, .mass = 2150, .torque = 1050,
       .maxSpeed = 220, .grip = 3.1, .spring = 50000, .damper = 5600, .maxSteer = 46, .drive = "All",
       .bodyHeight = 0.5, .cabinHeight = 0.44, .roof = "LimoRoofDark", .rake = 0.55, .spoiler = true},
      {.name = "Limo_Gold", .description = "The president: champagne and gold with pennants, the fastest and surest, rear-wheel drive.",
       .label = "PRESIDENT", .title = "THE PRESIDENT", .tagline = "The flagship: fastest and surest",
       .paint = "LimoPearlBody", .length = 7.6, .wheelBase = 5.0, .width = 2.1, .mass = 2800, .torque = 1250,
       .maxSpeed = 235, .grip = 3.1, .spring = 50000, .damper = 5600, .maxSteer = 44, .drive = "Rear", .trim = "Gold",
       .pennants = true},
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
                                           {"engineBrakeTorque", kCoastDeceleration * s.mass * kWheelRadius / 4},
                                           {"maxSteerAngle", s.maxSteer},
                                           {"highSpeedSteerAngle", 8},
                                           {"highSpeed", kSteerFadeSpeed}});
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
  // sensors and triggers see of the car, its layer what pedestrians wake for.
  root.Child(SceneObject::Named(std::string(limo::objects::kCollision))
                 .Tag(limo::tags::kPlayer)
                 .Layer(limo::layers::kPlayerCar)
                 .Component("BoxCollider", CollisionBox(s)));
  const LimoBody body = Body(s);
  root.Child(body.object);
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
  for (const WheelPlace& w : Wheels(s)) root.Child(WheelModel(w, s.trim));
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
  root.Component("BodyPaint", BodyPaintFields(n, body));
  if (s.police) AddPoliceLights(root, s);
  Json stickers = Json::array();
  for (const std::string& part : StickerParts()) stickers.push_back(Ref(n + "/Body/" + part));
  root.Component("Stickers", Json{{"stickersList", stickers}, {"matList", StickerLooks()}, {"wearSavedChoice", true}});
  return root;
}

SceneObject LimousineDisplayTemplate(const LimoModel& s) {
  const LimoBody body = Body(s);
  SceneObject root = SceneObject::Named(s.name + "_Display").Component("BodyPaint", BodyPaintFields(s.name + "_Display", body));
  root.Child(body.object);
  for (const WheelPlace& w : Wheels(s)) root.Child(WheelModel(w, s.trim));
  if (s.police) root.Child(LightBar(s));
  return root;
}

}  // namespace citygen
