// The parts that steady the player vehicle: the anti-roll bar of an axle, the vertical
// speed cap, and the ground watch that shows skid marks and puts a vehicle stuck off the
// ground back at the level's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/gameplay/level_manager.h"
#include "game/progress/ui_controller.h"
#include "game/support/selection_scope.h"
#include "game/vehicle/anti_roll_wheels.h"
#include "game/vehicle/car_tweek.h"
#include "game/vehicle/is_wheels_on_ground.h"
#include "support/test_world.h"
#include "tools/citygen/vehicles.h"
#include "tests/support/content_files.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::WheelCollider;

constexpr float kStep = 0.02f;

/// Roll of `object` in degrees, signed (−180 … 180).
float Roll(const GameObject& object) {
  const float z = object.transform().eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

/// A 1-tonne body tagged "Player" with one axle (left and right wheel 0.8 m either side
/// of its centre of mass), floating without gravity high above any ground: the physics
/// reports both wheels in the air, and a test can say what they touch before a step.
struct FloatingAxle {
  explicit FloatingAxle(engine::World& w) : world(w) {
    car = w.CreateObject("Car");
    car->tag = "Player";
    car->transform().SetPosition({0, 100, 0});
    body = car->AddComponent<engine::Rigidbody>();
    body->mass = 1000;
    body->useGravity = false;
    body->angularDrag = 0;
    auto* shell = car->AddComponent<engine::BoxCollider>();
    shell->size = {1.8f, 1.0f, 4.0f};
    left = Wheel("Left", -0.8f);
    right = Wheel("Right", 0.8f);
    bar = w.CreateObject("Axle", car)->AddComponent<AntiRollWheels>();
    bar->WheelL = left;
    bar->WheelR = right;
  }
  WheelCollider* Wheel(const std::string& name, float x) {
    GameObject* mount = world.CreateObject(name, car);
    mount->transform().SetLocalPosition({x, 0, 0});
    return mount->AddComponent<WheelCollider>();
  }
  /// Tells `wheel` it touches the ground at `travel` (0 compressed … 1 extended), as
  /// the physics would after a step.
  static void Touch(WheelCollider& wheel, float travel) {
    wheel.isGrounded = true;
    wheel.contactPoint = wheel.transform().TransformPoint({0, -(wheel.radius + travel * wheel.suspensionDistance), 0});
  }

  engine::World& world;
  GameObject* car;
  engine::Rigidbody* body;
  WheelCollider* left;
  WheelCollider* right;
  AntiRollWheels* bar;
};

TEST(AntiRollWheels, PushesEachGroundedSideByTheTravelDifference) {
  struct Case {
    const char* what;
    float leftTravel, rightTravel;  // < 0: off the ground
    float leftForce, rightForce;    // newtons up, at each wheel
  };
  const Case cases[] = {
      {"both wheels in the air", -1, -1, 0, 0},
      {"only the left wheel down, compressed more", 0.4f, -1, 3000, 0},
      {"only the right wheel down", -1, 0.2f, 0, 4000},
      {"left compressed more than right", 0.2f, 0.6f, 2000, -2000},
      {"right compressed more than left", 0.9f, 0.5f, -2000, 2000},
      {"level", 0.5f, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestWorld w;
    FloatingAxle axle(w.world());
    w->Step(kStep);  // starts the bar; the physics now knows the body
    if (c.leftTravel >= 0) FloatingAxle::Touch(*axle.left, c.leftTravel);
    if (c.rightTravel >= 0) FloatingAxle::Touch(*axle.right, c.rightTravel);
    const Vec3 before = axle.body->velocity;
    w->Step(kStep);

    // Net force from the change of velocity over one step (F = m Δv / Δt).
    const float lift = (axle.body->velocity.y - before.y) * axle.body->mass / kStep;
    EXPECT_NEAR(lift, c.leftForce + c.rightForce, 1.0f);
    EXPECT_NEAR(axle.body->velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(axle.body->velocity.z, 0.0f, 1e-5f);
    // The side pushed up harder rises faster: the bar turns the body about its length.
    const float leftRise = axle.body->GetPointVelocity(axle.left->transform().position()).y;
    const float rightRise = axle.body->GetPointVelocity(axle.right->transform().position()).y;
    const float push = c.leftForce - c.rightForce;
    if (push == 0) {
      EXPECT_NEAR(leftRise - rightRise, 0.0f, 1e-5f);
    } else {
      EXPECT_GT((leftRise - rightRise) * push, 0.0f);
    }
  }
}

TEST(AntiRollWheels, WithoutAPlayerOrAWheelItPushesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(FloatingAxle&);
  };
  const Case cases[] = {
      {"no object tagged Player", [](FloatingAxle& a) { a.car->tag = "Untagged"; }},
      {"no right wheel", [](FloatingAxle& a) { a.bar->WheelR = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestWorld w;
    FloatingAxle axle(w.world());
    c.spoil(axle);
    w->Step(kStep);
    FloatingAxle::Touch(*axle.left, 0.1f);
    w->Step(kStep);
    EXPECT_EQ(axle.body->velocity, Vec3{});
  }
}

/// A 2-tonne limousine on a flat road, tagged "Player", with an anti-roll bar on each
/// axle of stiffness `stiffness` (none when 0), driven round a steady curve.
float LeanInACurve(float stiffness) {
  testing::TestWorld w;
  GameObject* road = w->CreateObject("Road");
  road->transform().SetPosition({0, -0.5f, 0});
  road->AddComponent<engine::BoxCollider>()->size = {2000, 1, 2000};
  GameObject* car = w->CreateObject("Limo");
  car->tag = "Player";
  car->transform().SetPosition({0, 0.25f, 0});
  auto* body = car->AddComponent<engine::Rigidbody>();
  body->mass = 2000;
  auto* shell = car->AddComponent<engine::BoxCollider>();
  shell->size = {1.9f, 1.0f, 5.5f};
  shell->center = {0, 0.6f, 0};
  std::vector<WheelCollider*> wheels;
  for (Vec3 m : {Vec3{-0.85f, 0.35f, 1.75f}, Vec3{0.85f, 0.35f, 1.75f}, Vec3{-0.85f, 0.35f, -1.75f},
                 Vec3{0.85f, 0.35f, -1.75f}}) {
    GameObject* mount = w->CreateObject("Wheel", car);
    mount->transform().SetLocalPosition(m);
    wheels.push_back(mount->AddComponent<WheelCollider>());
    wheels.back()->rollInfluence = 0.5f;
  }
  if (stiffness > 0) {
    for (int axle = 0; axle < 2; ++axle) {
      auto* bar = w->CreateObject("Anti-roll", car)->AddComponent<AntiRollWheels>();
      bar->WheelL = wheels[2 * axle];
      bar->WheelR = wheels[2 * axle + 1];
      bar->AntiRoll = stiffness;
    }
  }
  for (int i = 0; i < 50; ++i) w->Step(kStep);
  for (WheelCollider* wheel : wheels) wheel->motorTorque = 900;
  for (int i = 0; i < 150; ++i) w->Step(kStep);
  for (WheelCollider* wheel : {wheels[0], wheels[1]}) wheel->steerAngle = 12;
  for (WheelCollider* wheel : wheels) wheel->motorTorque = 200;
  float lean = 0;
  for (int i = 0; i < 150; ++i) {
    w->Step(kStep);
    lean = std::max(lean, std::fabs(Roll(*car)));
  }
  EXPECT_GT(body->velocity.Length(), 5.0f) << "still driving";
  return lean;
}

TEST(AntiRollWheels, TheBarsKeepALimousineFlatterInACurve) {
  const float free = LeanInACurve(0);
  const float barred = LeanInACurve(AntiRollWheels{}.AntiRoll);
  EXPECT_GT(free, 1.0f) << "the curve leans the body";
  EXPECT_LT(barred, 0.7f * free) << "without bars " << free << " degrees, with bars " << barred;
}

TEST(CarTweek, CapsTheVerticalSpeedOfThePlayerAndKeepsTheRest) {
  struct Case {
    float limit;
    Vec3 velocity, capped;
  };
  const Case cases[] = {
      {1, {3, -12, 4}, {3, -1, 4}},
      {1, {0, 7, -2}, {0, 1, -2}},
      {2.5f, {5, 0.5f, 0}, {5, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    testing::TestWorld w;
    GameObject* car = w->CreateObject("Car");
    car->tag = "Player";
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* tweek = w->CreateObject("Jump Pad")->AddComponent<CarTweek>();
    tweek->limit = c.limit;
    w.Frames(1);
    ASSERT_EQ(tweek->carRigidBody.get(), body);
    body->velocity = c.velocity;
    tweek->CallMethod("rigidbodyfunction");
    EXPECT_EQ(body->velocity, c.capped) << "velocity (" << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z
                                        << "), limit " << c.limit;
  }
}

// ---------------------------------------------------------------------------------------
// The ground watch.

/// A vehicle (no rigid body: the test says which wheels touch), its ground watch on a
/// child with the skid marks, and a start point 50 m away facing east.
struct WatchedVehicle {
  WatchedVehicle() {
    start = w->CreateObject("Start 3");
    start->tag = "StartPoint";
    start->transform().SetPosition({50, 0.3f, 20});
    start->transform().SetEulerAngles({0, 90, 0});
    vehicle = w->CreateObject("Limo");
    vehicle->transform().SetPosition(kParked);
    for (int i = 0; i < 4; ++i) {
      wheels.push_back(w->CreateObject("Wheel " + std::to_string(i), vehicle)->AddComponent<WheelCollider>());
      wheels.back()->isGrounded = true;
    }
    GameObject* holder = w->CreateObject("Ground Watch", vehicle);
    skidmarks = w->CreateObject("Skid Marks", holder);
    watch = holder->AddComponent<IsWheelsOnGround>();
    watch->Skidmarks = skidmarks;
    for (WheelCollider* wheel : wheels) watch->colliders.push_back(wheel);
  }

  bool AtStart() const {
    return (vehicle->transform().position() - start->transform().position()).Length() < 1e-4f &&
           std::fabs(engine::Dot(vehicle->transform().forward(), Vec3::Right()) - 1.0f) < 1e-4f;
  }

  static constexpr Vec3 kParked{-10, 0, 5};
  testing::TestWorld w;
  GameObject* start;
  GameObject* vehicle;
  std::vector<WheelCollider*> wheels;
  GameObject* skidmarks;
  IsWheelsOnGround* watch;
};

class GroundWatch : public ::testing::Test, protected WatchedVehicle {};

TEST_F(GroundWatch, SkidMarksShowOnlyWhileAllFourWheelsTouch) {
  w.Frames(1);
  EXPECT_TRUE(skidmarks->activeSelf());
  for (WheelCollider* lifted : wheels) {
    lifted->isGrounded = false;
    w.Frames(1);
    EXPECT_FALSE(skidmarks->activeSelf()) << lifted->name() << " in the air";
    lifted->isGrounded = true;
    w.Frames(1);
    EXPECT_TRUE(skidmarks->activeSelf());
    EXPECT_EQ(watch->timeTicks, 0.0f);
  }
}

TEST_F(GroundWatch, AVehicleOffTheGroundForFramesOnEndIsPutBackAtTheStart) {
  w.Frames(1);
  wheels[3]->isGrounded = false;
  w.Frames(333);
  EXPECT_TRUE(vehicle->transform().position() == kParked) << "333 frames with a wheel up is not yet stuck";
  w.Frames(1);
  EXPECT_TRUE(AtStart()) << "frame 334";
  EXPECT_FALSE(watch->isstartpointonce);

  // Still up: it is put back again each frame.
  vehicle->transform().SetPosition(kParked);
  w.Frames(1);
  EXPECT_TRUE(AtStart());

  // Down on all four: it stays where it is.
  wheels[3]->isGrounded = true;
  vehicle->transform().SetPosition(kParked);
  w.Frames(1);
  EXPECT_TRUE(vehicle->transform().position() == kParked);
  EXPECT_EQ(watch->timeTicks, 0.0f);
}

TEST_F(GroundWatch, ABriefLandingStartsTheCountAgain) {
  w.Frames(1);
  wheels[0]->isGrounded = false;
  w.Frames(300);
  wheels[0]->isGrounded = true;
  w.Frames(1);
  wheels[0]->isGrounded = false;
  w.Frames(300);
  EXPECT_TRUE(vehicle->transform().position() == kParked);
}

TEST_F(GroundWatch, ARequestPutsTheVehicleBackAtOnce) {
  w.Frames(1);
  watch->isstartpointonce = true;
  w.Frames(1);
  EXPECT_TRUE(AtStart());
  EXPECT_FALSE(watch->isstartpointonce);
}

TEST(GroundWatchWithout, AStartPointOrFourWheelsItDoesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(WatchedVehicle&);
  };
  const Case cases[] = {
      {"no object tagged StartPoint", [](WatchedVehicle& g) { g.start->tag = "Untagged"; }},
      {"three wheels", [](WatchedVehicle& g) { g.watch->colliders.pop_back(); }},
      {"a wheel gone", [](WatchedVehicle& g) { g.w->DestroyImmediate(&g.wheels[1]->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedVehicle g;
    c.spoil(g);
    g.wheels[0]->isGrounded = false;
    g.w.Frames(400);
    EXPECT_TRUE(g.vehicle->transform().position() == WatchedVehicle::kParked);
    EXPECT_TRUE(g.skidmarks->activeSelf()) << "left as it was";
    EXPECT_EQ(g.watch->timeTicks, 0.0f);
  }
}

// ---------------------------------------------------------------------------------------
// On the real limousines, in the gameplay scene.

using limo::testing::kContent;

class LimousineInTheGameplayScene : public ::testing::TestWithParam<int> {
 protected:
  LimousineInTheGameplayScene() : assets_(engine::AssetLibrary::Get().contentRoot()) {
    engine::AssetLibrary::Get().SetContentRoot(kContent);
  }
  ~LimousineInTheGameplayScene() override { engine::AssetLibrary::Get().SetContentRoot(assets_); }

  /// Loads the gameplay scene at `level` of mission mode 1 in vehicle `vehicle`.
  GameObject* Load(int level, int vehicle) {
    UIController::SelectedLevel = level;
    engine::Prefs::SetInt("SelectedVehicle", vehicle);
    // Not a first gameplay: its steering choice would hold the game.
    engine::Prefs::SetInt("ControlsPopUpOnceShow", 1);
    auto& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    EXPECT_TRUE(scenes.LoadSceneNow("GamePlaynew", error)) << error;
    LevelManager* levels = w->FindObjectOfType<LevelManager>();
    return levels != nullptr ? levels->CarsList[vehicle].get() : nullptr;
  }

  testing::SelectionScope selection{1, 1};
  testing::TestWorld w;

 private:
  std::filesystem::path assets_;
};

// Each limousine carries a bar on each axle (left and right wheel of the same axle) and
// a ground watch on a child over its four wheels.
TEST_P(LimousineInTheGameplayScene, CarriesItsAntiRollBarsAndGroundWatch) {
  GameObject* car = Load(1, GetParam());
  ASSERT_NE(car, nullptr);
  SCOPED_TRACE(car->name);
  w.Frames(1);
  const auto bars = car->GetComponentsInChildren<AntiRollWheels>();
  ASSERT_EQ(bars.size(), 2u);
  for (AntiRollWheels* bar : bars) {
    ASSERT_TRUE(bar->WheelL && bar->WheelR);
    const Vec3 l = car->transform().InverseTransformPoint(bar->WheelL->transform().position());
    const Vec3 r = car->transform().InverseTransformPoint(bar->WheelR->transform().position());
    EXPECT_LT(l.x, 0.0f);
    EXPECT_GT(r.x, 0.0f);
    EXPECT_FLOAT_EQ(l.z, r.z) << "one axle";
    EXPECT_EQ(bar->carRigidBody.get(), car->GetComponent<engine::Rigidbody>());
  }
  EXPECT_NE(bars[0]->WheelL->transform().localPosition().z, bars[1]->WheelL->transform().localPosition().z);

  auto* watch = car->GetComponentInChildren<IsWheelsOnGround>();
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->gameObject().parent(), car);
  EXPECT_EQ(watch->colliders.size(), 4u);
  EXPECT_TRUE(watch->Skidmarks);
}

INSTANTIATE_TEST_SUITE_P(AllVehicles, LimousineInTheGameplayScene,
                         ::testing::Range(0, static_cast<int>(citygen::Limousines().size())));

// A limousine turned over on its roof, or fallen off the city, is put back upright where
// the level started, and settles there on its wheels with the skid marks showing,
// however fast it was falling.
TEST_F(LimousineInTheGameplayScene, AStuckLimousineIsPutBackAtTheLevelsStart) {
  constexpr int kLevel = 4;
  struct Case {
    const char* what;
    Vec3 ahead;  // from the start, metres along its forward axis and up
    float roll;
  };
  for (const Case& c : {Case{"on its roof", {0, 2, 30}, 180}, Case{"below the city", {0, -60, 30}, 0}}) {
    SCOPED_TRACE(c.what);
    GameObject* car = Load(kLevel, 0);
    ASSERT_NE(car, nullptr);
    // The level's own start point, where the level set the car down, at road level.
    GameObject* start = w->FindWithTag("StartPoint");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parent()->name, "Level " + std::to_string(kLevel));
    const GameObject* placement = w->Find("Career_Levels/Start Points/Start " + std::to_string(kLevel));
    ASSERT_NE(placement, nullptr);
    EXPECT_NEAR(start->transform().position().x, placement->transform().position().x, 1e-4f);
    EXPECT_NEAR(start->transform().position().z, placement->transform().position().z, 1e-4f);
    EXPECT_NEAR(engine::Dot(start->transform().forward(), placement->transform().forward()), 1.0f, 1e-4f);
    w.Seconds(2);
    auto* watch = car->GetComponentInChildren<IsWheelsOnGround>();
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->Skidmarks->activeSelf()) << "standing on its wheels";

    const engine::Transform& at = start->transform();
    car->transform().SetPosition(at.position() + at.forward() * c.ahead.z + Vec3{0, c.ahead.y, 0});
    car->transform().SetEulerAngles({0, at.eulerAngles().y, c.roll});
    w.Seconds(1);
    EXPECT_FALSE(watch->Skidmarks->activeSelf());
    EXPECT_GT((car->transform().position() - at.position()).Length(), 20.0f) << "not yet";
    // Once back, it settles on its springs: it neither sinks into the road nor bounces.
    float lowest = at.position().y, highest = lowest;
    for (int frame = 0; frame < 7 * 60; ++frame) {
      w.Frames(1);
      const Vec3 p = car->transform().position();
      if (std::hypot(p.x - at.position().x, p.z - at.position().z) > 0.5f) continue;
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    EXPECT_GT(lowest, at.position().y - 0.1f);
    EXPECT_LT(highest, at.position().y + 0.1f);
    EXPECT_LT((car->transform().position() - at.position()).Length(), 0.1f);
    EXPECT_GT(car->transform().up().y, 0.99f);
    EXPECT_LT(car->GetComponent<engine::Rigidbody>()->velocity.Length(), 0.2f);
    EXPECT_TRUE(watch->Skidmarks->activeSelf());
  }
}

}  // namespace
}  // namespace limo
