#include "tools/citygen/level_props.h"

#include "game/progress/names.h"

#include <string>
#include <utility>

#include "tools/citygen/city_plan.h"

namespace citygen {
namespace {

/// What a figure wears: its jacket (or dress) and trousers (or stockings), and whether a
/// skirt hangs over the legs.
struct Outfit {
  std::string top, legs;
  bool skirt = false;
};

const Outfit kSuit{"SuitNavy", "SuitNavy"};

/// `shape` on the layer of small props when `prop` (the gameplay camera stops drawing it
/// a little way off).
SceneObject Part(SceneObject shape, bool prop) { return prop ? shape.Layer(kPropsLayer) : shape; }

/// One bare leg of a figure: hip joint at `x`.
SceneObject BareLeg(const std::string& name, double x, const Outfit& outfit, bool prop) {
  SceneObject leg = SceneObject::Named(name).Position({x, 0.45, 0});
  leg.Child(Part(Shape("Trouser", "Cube", outfit.legs, {0, 0, 0}, {0.16, 0.9, 0.18}), prop));
  leg.Child(Part(Shape("Shoe", "Cube", "MetalDark", {0, -0.42, 0.05}, {0.16, 0.08, 0.28}), prop));
  return leg;
}

/// The body above the legs, 1.8 m tall in all, facing +Z.
SceneObject UpperBody(const Outfit& outfit, bool prop) {
  SceneObject body = SceneObject::Named("Body");
  body.Child(Part(Shape("Jacket", "Cube", outfit.top, {0, 1.22, 0}, {0.46, 0.64, 0.26}), prop));
  if (outfit.skirt) body.Child(Part(Shape("Skirt", "Cube", outfit.top, {0, 0.8, 0}, {0.5, 0.36, 0.32}), prop));
  body.Child(Part(Shape("Shirt", "Cube", "FuelWhite", {0, 1.38, 0.131}, {0.14, 0.3, 0.01}), prop));
  body.Child(Part(Shape("Arm Left", "Cube", outfit.top, {-0.29, 1.2, 0}, {0.12, 0.6, 0.14}), prop));
  body.Child(Part(Shape("Arm Right", "Cube", outfit.top, {0.29, 1.2, 0}, {0.12, 0.6, 0.14}), prop));
  body.Child(Part(MeshShape("Head", "Sphere_Low", "Skin", {0, 1.65, 0}, {0.24, 0.28, 0.26}), prop));
  body.Child(Part(Shape("Hair", "Cube", "Hair", {0, 1.78, -0.02}, {0.25, 0.08, 0.26}), prop));
  return body;
}

/// One leg of a passenger: hip joint at `x`, swinging 0.15 m either way along Z while
/// the walk plays; the two legs swing in opposite phase.
SceneObject Leg(const std::string& name, double x, double phase) {
  SceneObject leg = BareLeg(name, x, kSuit, false);
  leg.Component("Tweener", Json{{"target", "Position"},
                                {"from", ToJson({x, 0.45, -0.15 * phase})},
                                {"to", ToJson({x, 0.45, 0.15 * phase})},
                                {"duration", 0.35},
                                {"easing", "EaseInOut"},
                                {"style", "PingPong"},
                                {"ignoreTimeScale", false}});
  return leg;
}

/// A passenger, 1.8 m tall, facing +Z. Its animator stands idle until the ride sets
/// "CanWalk"; the walk state then sets both legs swinging. Passengers carry no collider:
/// the ride moves them by hand and the car never runs into them.
Piece Passenger() {
  SceneObject root = SceneObject::Named("Passenger");
  Json walk = Json::array();
  for (const char* leg : {"Leg Left", "Leg Right"}) {
    walk.push_back(Json{{"time", 0},
                        {"call", Json{{"target", Ref(std::string("Passenger/") + leg)},
                                      {"component", "Tweener"},
                                      {"method", "PlayForward"}}}});
  }
  root.Component("Animator",
                 Json{{"controllerName", "Passenger"},
                      {"parameters", Json::array({Json{{"name", "CanWalk"}, {"value", false}}})},
                      {"states", Json::array({Json{{"name", "Idle"},
                                                   {"length", 1},
                                                   {"loop", true},
                                                   {"transitions", Json::array({Json{{"to", "Walk"}, {"parameter", "CanWalk"}}})}},
                                              Json{{"name", "Walk"}, {"length", 1}, {"loop", false}, {"events", walk}}})}});
  root.Child(Leg("Leg Left", -0.11, 1));
  root.Child(Leg("Leg Right", 0.11, -1));
  root.Child(UpperBody(kSuit, false));
  return {"Passenger", "A passenger: walks (legs swinging) once the ride sets its animator's \"CanWalk\".", root};
}

/// A pedestrian of the city, named `name` ("Male" or "Female": the car's contacts know
/// a pedestrian by that name and its animator). Its animator, of the controller
/// "Civilian" that the car's health knows a pedestrian by, starts switched off: the car
/// switches it on through the big trigger as it comes near, and the walk runs only then.
/// The solid box is what the car can hit ("Hurdles": a pedestrian hit wrecks the car).
/// Each placement gives its Pedestrian the route round its block.
Piece PedestrianFigure(const std::string& name, const Outfit& outfit) {
  SceneObject root = SceneObject::Named(name).Tag(limo::tags::kHurdles);
  root.Component(
      "Animator",
      Json{{"enabled", false},
           {"controllerName", "Civilian"},
           {"parameters", Json::array({Json{{"name", "CanWalk"}, {"value", false}}})},
           {"states", Json::array({Json{{"name", "Stand"},
                                        {"length", 1},
                                        {"loop", true},
                                        {"transitions", Json::array({Json{{"to", "Walk"}, {"parameter", "CanWalk"}}})}},
                                   Json{{"name", "Walk"},
                                        {"length", 1},
                                        {"loop", true},
                                        {"transitions", Json::array({Json{{"to", "Stand"},
                                                                          {"parameter", "CanWalk"},
                                                                          {"value", false}}})}}})}});
  root.Component("Pedestrian", Json{{"legLeft", Ref(name + "/Leg Left")}, {"legRight", Ref(name + "/Leg Right")}});
  root.Component("BoxCollider", BoxFields(kPedestrianBody, {0, kPedestrianBody.y / 2, 0}));
  // Only the player's car wakes a pedestrian: the trigger meets nothing else, however
  // much traffic passes through it.
  root.Component("SphereCollider", Json{{"isTrigger", true},
                                        {"radius", kPedestrianNear},
                                        {"center", ToJson({0, 1, 0})},
                                        {"contactLayers", 1 << limo::layers::kPlayerCar}});
  root.Child(BareLeg("Leg Left", -0.11, outfit, true));
  root.Child(BareLeg("Leg Right", 0.11, outfit, true));
  root.Child(UpperBody(outfit, true));
  return {name,
          "A pedestrian on the pavement: walks its route (set where it is placed) while the player's car is near; "
          "running one down wrecks the car.",
          root};
}

/// A green arch over one lane; driving through it counts a ring and removes it.
Piece GreenRing() {
  SceneObject root = SceneObject::Named("Green_Ring")
                         .Tag(limo::tags::kGreenPointer)
                         .Component("BoxCollider", BoxFields(kRingTrigger, {0, kRingTrigger.y / 2, 0}, true));
  const double half = kRingTrigger.x / 2;
  root.Child(MeshShape("Post Left", "Cylinder_Low", "RingGreen", {-half, 1.9, 0}, {0.22, 1.9, 0.22}));
  root.Child(MeshShape("Post Right", "Cylinder_Low", "RingGreen", {half, 1.9, 0}, {0.22, 1.9, 0.22}));
  root.Child(Shape("Top", "Cube", "RingGreen", {0, 3.8, 0}, {kRingTrigger.x + 0.22, 0.22, 0.22}));
  return {"Green_Ring", "A ring to drive through (tag \"GreenPointer\"); each pays a ring bonus.", root};
}

/// A gold star over the road inside its group: collecting it removes the whole group.
Piece StarPickup() {
  SceneObject star = SceneObject::Named("Star").Tag(limo::tags::kStar).Position({0, 1.4, 0}).Component(
      "BoxCollider", BoxFields(kStarTrigger, {}, true));
  star.Child(Shape("Point Upright", "Cube", "StarGold", {}, {0.3, 1.3, 0.3}, {0, 0, 0}));
  star.Child(Shape("Point Left", "Cube", "StarGold", {}, {0.3, 1.3, 0.3}, {0, 0, 72}));
  star.Child(Shape("Point Right", "Cube", "StarGold", {}, {0.3, 1.3, 0.3}, {0, 0, -72}));
  star.Child(MeshShape("Core", "Sphere_Low", "StarGold", {}, {0.6, 0.6, 0.35}));
  SceneObject root = SceneObject::Named("Star_Pickup");
  root.Child(std::move(star));
  return {"Star_Pickup", "The level's star (tag \"Star\" on its child): collected, it pays the star bonus.", root};
}

/// The burst of gold sparks where a star is collected: the car's contacts place a copy.
Piece StarEffect() {
  SceneObject root = SceneObject::Named("Star_Effect").Component("ParticleSystem", Json{{"looping", false},
                                                                                         {"duration", 1},
                                                                                         {"emissionRate", 0},
                                                                                         {"burstCount", 40},
                                                                                         {"startLifetime", 0.9},
                                                                                         {"startSpeed", 5},
                                                                                         {"startSize", 0.3},
                                                                                         {"startColor", "#ffd030ff"},
                                                                                         {"gravityModifier", 0.5},
                                                                                         {"shape", "Sphere"},
                                                                                         {"shapeRadius", 0.5}});
  return {"Star_Effect", "The sparks of a collected star, copied where the star was.", root};
}

/// A striped road-works barrier: an obstacle that costs a hit of health. Two white
/// boards with red blocks on both faces and an amber lamp at each end, bright enough to
/// read against the grey road by day and, lit a little, at night.
Piece RoadBarrier() {
  const V3 s = kBarrierSize;
  /// Blocks along a board, alternately red and white.
  constexpr int kBlocks = 6;
  SceneObject root = SceneObject::Named("Road_Barrier").Tag(limo::tags::kHurdles).Component(
      "BoxCollider", BoxFields(s, {0, s.y / 2, 0}));
  const double blockWidth = s.x / kBlocks;
  for (const auto& [name, height] : {std::pair<const char*, double>{"Board", 0.82}, {"Rail", 0.42}}) {
    root.Child(Shape(name, "Cube", "BarrierWhite", {0, height, 0}, {s.x, 0.3, 0.08}));
    for (int k = 0; k < kBlocks; k += 2) {
      const double x = -s.x / 2 + blockWidth * (k + 0.5);
      for (const double face : {-0.045, 0.045}) {
        root.Child(Shape(std::string(name) + " Stripe " + std::to_string(k / 2 + 1) + (face < 0 ? " Back" : " Front"),
                         "Cube", "BarrierRed", {x, height, face}, {blockWidth, 0.3, 0.01}));
      }
    }
  }
  root.Child(Shape("Leg Left", "Cube", "MetalDark", {-s.x / 2 + 0.15, 0.4, 0}, {0.08, 0.8, s.z}));
  root.Child(Shape("Leg Right", "Cube", "MetalDark", {s.x / 2 - 0.15, 0.4, 0}, {0.08, 0.8, s.z}));
  root.Child(Shape("Lamp Left", "Cube", "LampAmber", {-s.x / 2 + 0.15, 1.05, 0}, {0.16, 0.12, 0.16}));
  root.Child(Shape("Lamp Right", "Cube", "LampAmber", {s.x / 2 - 0.15, 1.05, 0}, {0.16, 0.12, 0.16}));
  return {"Road_Barrier", "A road-works barrier (tag \"Hurdles\"): hitting it costs one point of health.", root};
}

/// A glowing disc on the lane and a post on the kerb beside it (+X): where a ride is
/// picked up or set down.
SceneObject Beacon(const std::string& name, const std::string& material) {
  SceneObject root = SceneObject::Named(name);
  root.Child(Shape("Disc", "Cylinder", material, {0, 0.03, 0}, {4.2, 0.02, 4.2}));
  root.Child(MeshShape("Post", "Cylinder_Low", material, {kBeaconPostX, 3, 0}, {0.35, 3, 0.35}));
  root.Child(MeshShape("Lamp", "Sphere_Low", material, {kBeaconPostX, 6.3, 0}, {0.9, 0.9, 0.9}));
  return root;
}

}  // namespace

std::vector<Piece> LevelProps() {
  return {Passenger(),
          PedestrianFigure("Male", {"SuitGrey", "SuitNavy"}),
          PedestrianFigure("Female", {"DressRed", "Skin", true}),
          GreenRing(),
          StarPickup(),
          StarEffect(),
          RoadBarrier(),
          {"PickUp_Beacon", "The beacon over a ride's pick-up (shown while it waits).", Beacon("PickUp_Beacon", "PickUpGlow")},
          {"DropOff_Beacon", "The beacon over a ride's destination (shown once the passengers are in).",
           Beacon("DropOff_Beacon", "DropOffGlow")}};
}

}  // namespace citygen
