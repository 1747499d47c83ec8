// Contact reports: trigger enter and exit, collision begin, who is told, and reports
// around colliders that leave the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_world.h"
#include "tests/support/physics_step.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

using limo::testing::kStep;

/// Writes every report it gets as "<its object> <event> <other collider's object>".
class ContactLog : public engine::Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  /// Deactivates the other collider's object on the first enter.
  bool deactivateOtherOnEnter = false;

  void OnTriggerEnter(Collider& other) override {
    Write("enter", other);
    if (deactivateOtherOnEnter) other.gameObject().SetActive(false);
  }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Write("collide", *c.collider);
    collisions.push_back(c);
  }

 private:
  void Write(const char* what, Collider& other) {
    log->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
  }
};

class PhysicsContacts : public ::testing::Test {
 protected:
  engine::World& world() { return test_.world(); }
  void Steps(int n) { test_.Frames(n, kStep); }

  ContactLog* Listen(GameObject* o) {
    auto* l = o->AddComponent<ContactLog>();
    l->log = &log_;
    return l;
  }
  /// A sensor volume: a trigger box on a kinematic body.
  GameObject* Sensor(const char* name, Vec3 at, Vec3 size) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    o->AddComponent<Rigidbody>()->isKinematic = true;
    return o;
  }
  /// A dynamic ball gliding without gravity.
  Rigidbody* Mover(const char* name, Vec3 at, Vec3 velocity) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = velocity;
    return rb;
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log_.begin(), log_.end(), line)); }

  limo::testing::TestWorld test_;
  std::vector<std::string> log_;
};

TEST_F(PhysicsContacts, ABodyPassingThroughASensorEntersOnceAndExitsOnce) {
  GameObject* sensor = Sensor("Sensor", {0, 0, 0}, {4, 4, 4});
  Rigidbody* car = Mover("Car", {0, 0, -6}, {0, 0, 5});
  Listen(sensor);
  Listen(&car->gameObject());

  Steps(30);  // 3 m on: the ball's front reaches the box's back face at 3.5 m
  EXPECT_TRUE(log_.empty());
  Steps(20);
  EXPECT_EQ(log_, (std::vector<std::string>{"Sensor enter Car", "Car enter Sensor"}));
  log_.clear();
  Steps(60);  // through and out of the far face
  EXPECT_EQ(log_, (std::vector<std::string>{"Sensor exit Car", "Car exit Sensor"}));
}

TEST_F(PhysicsContacts, ATriggerEnteredTwiceReportsTwice) {
  GameObject* sensor = Sensor("Sensor", {0, 0, 0}, {2, 2, 2});
  Rigidbody* car = Mover("Car", {0, 0, -4}, {0, 0, 10});
  Listen(sensor);
  for (int pass = 0; pass < 2; ++pass) {
    Steps(40);
    car->velocity = -car->velocity;
  }
  EXPECT_EQ(Count("Sensor enter Car"), 2);
  EXPECT_EQ(Count("Sensor exit Car"), 2);
}

TEST_F(PhysicsContacts, ADynamicCarHittingAStaticWallBeginsOneCollisionWithPoints) {
  GameObject* wall = world().CreateObject("Wall");
  wall->transform().SetPosition({0, 0, 5});
  wall->AddComponent<BoxCollider>()->size = {10, 4, 1};
  GameObject* car = world().CreateObject("Car");
  car->transform().SetPosition({0, 0, 0});
  car->AddComponent<BoxCollider>()->size = {2, 1, 4};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {0, 0, 8};
  ContactLog* carLog = Listen(car);
  ContactLog* wallLog = Listen(wall);

  Steps(60);  // it reaches the wall after 2.5 m and stays pressed against it
  EXPECT_EQ(log_, (std::vector<std::string>{"Wall collide Car", "Car collide Wall"}));
  ASSERT_EQ(carLog->collisions.size(), 1u);
  const Collision& hit = carLog->collisions[0];
  EXPECT_EQ(hit.thisCollider.get(), car->GetComponent<Collider>());
  EXPECT_EQ(hit.collider.get(), wall->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.relativeVelocity.z, 8.0f, 1e-3f);
  ASSERT_FALSE(hit.contacts.empty());
  for (const auto& p : hit.contacts) {
    EXPECT_NEAR(p.point.z, 4.5f, 0.1f);
    EXPECT_NEAR(p.normal.z, -1.0f, 1e-3f) << "from the wall towards the car";
  }
  const Collision& seen = wallLog->collisions.at(0);
  EXPECT_EQ(seen.rigidbody.get(), rb);
  EXPECT_NEAR(seen.contacts.at(0).normal.z, 1.0f, 1e-3f);
  EXPECT_NEAR(seen.relativeVelocity.z, -8.0f, 1e-3f);
}

TEST_F(PhysicsContacts, OnlyPairsWithABodyReportAndCollisionsNeedADynamicOne) {
  enum Kind { kStatic, kKinematic, kDynamic };
  struct Side {
    Kind kind;
    bool trigger;
  };
  struct Case {
    Side a, b;
    const char* expected;  // what A's object is told, or "" for nothing
  };
  const Case cases[] = {
      {{kStatic, true}, {kStatic, false}, ""},
      {{kStatic, false}, {kKinematic, false}, ""},
      {{kKinematic, false}, {kKinematic, false}, ""},
      {{kStatic, true}, {kKinematic, false}, "A enter B"},
      {{kKinematic, true}, {kStatic, false}, "A enter B"},
      {{kKinematic, true}, {kKinematic, true}, "A enter B"},
      {{kStatic, false}, {kDynamic, false}, "A collide B"},
      {{kKinematic, false}, {kDynamic, false}, "A collide B"},
      {{kStatic, true}, {kDynamic, false}, "A enter B"},
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld local;
    std::vector<std::string> log;
    auto make = [&](const char* name, Side side, float x) {
      GameObject* o = local->CreateObject(name);
      o->transform().SetPosition({x, 0, 0});
      auto* box = o->AddComponent<BoxCollider>();
      box->isTrigger = side.trigger;
      if (side.kind != kStatic) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = side.kind == kKinematic;
        rb->useGravity = false;
      }
      return o;
    };
    // Overlapping by half a metre from the start.
    GameObject* a = make("A", c.a, 0);
    make("B", c.b, 0.5f);
    a->AddComponent<ContactLog>()->log = &log;
    local.Frames(5, kStep);
    std::vector<std::string> expected;
    if (*c.expected != '\0') expected.push_back(c.expected);
    EXPECT_EQ(log, expected) << "case " << (&c - cases);
  }
}

TEST_F(PhysicsContacts, ATriggerSphereMeetsABoxWhereTheirShapesTouch) {
  // A walker (a static trigger sphere, 0.5 m) beside the shell of a parked kinematic car:
  // a 2 x 1 x 4 m box on a child 1.5 m ahead of the body, the car turned 30 degrees. The
  // walker stands at `inShell`, given in the shell's own axes (half extents 1, 0.5, 2).
  struct Case {
    Vec3 inShell;
    bool meets;
  };
  const Case cases[] = {
      {{0, 0, 2.495f}, true},   // 5 mm into the front face
      {{0, 0, 2.56f}, false},   // 6 cm off it
      {{1.3f, 0, 0}, true},     // 20 cm into the side
      {{1.55f, 0, 0}, false},   // 5 cm off the side
      {{0, 0, 0}, true},        // wholly inside
      {{1.3f, 0, 2.3f}, true},  // over the corner, 42 cm from it
      {{1.4f, 0, 2.4f}, false}, // beyond the corner, 57 cm from it
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld local;
    std::vector<std::string> log;
    GameObject* car = local->CreateObject("Car");
    car->transform().SetPosition({3, 0, -2});
    car->transform().SetEulerAngles({0, 30, 0});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* shell = local->CreateObject("Shell", car);
    shell->transform().SetLocalPosition({0, 0, 1.5f});
    shell->AddComponent<BoxCollider>()->size = {2, 1, 4};
    GameObject* walker = local->CreateObject("Walker");
    walker->transform().SetPosition(shell->transform().TransformPoint(c.inShell));
    auto* body = walker->AddComponent<SphereCollider>();
    body->radius = 0.5f;
    body->isTrigger = true;
    walker->AddComponent<ContactLog>()->log = &log;
    local.Frames(10, kStep);
    std::vector<std::string> expected;
    if (c.meets) expected.push_back("Walker enter Shell");
    EXPECT_EQ(log, expected) << "case " << (&c - cases) << ": entered once and never left, or never met";
  }
}

TEST_F(PhysicsContacts, ASensorSweepingPastAWalkerEntersAndExitsAtTheFacesItCrosses) {
  // A sensor box 4 m long on a kinematic car driven along +Z at 5 m/s (10 cm a step)
  // past a walker (trigger sphere, 0.5 m) standing on its path, 10 m ahead of its centre.
  GameObject* car = Sensor("Sensor", {0, 0, 0}, {2, 2, 4});
  GameObject* walker = world().CreateObject("Walker");
  walker->transform().SetPosition({0.8f, 0, 10});
  auto* body = walker->AddComponent<SphereCollider>();
  body->radius = 0.5f;
  body->isTrigger = true;
  Listen(walker);
  // The front face meets the walker after 7.5 m, the back face leaves it after 12.5 m.
  int entered = -1, left = -1;
  for (int step = 1; step <= 160 && left < 0; ++step) {
    car->transform().SetPosition({0, 0, 0.1f * step});
    Steps(1);
    if (entered < 0 && Count("Walker enter Sensor") == 1) entered = step;
    if (left < 0 && Count("Walker exit Sensor") == 1) left = step;
  }
  EXPECT_EQ(entered, 75);
  EXPECT_EQ(left, 126);
  EXPECT_EQ(log_, (std::vector<std::string>{"Walker enter Sensor", "Walker exit Sensor"}));
}

TEST_F(PhysicsContacts, AWalkerSteppingUpToAParkedCarEntersWhenItReachesItAndExitsWhenItLeaves) {
  // A walker (static trigger sphere, 0.5 m) moved by hand in 2 cm steps from 5.01 m in
  // front of a parked kinematic car (a 2 m box, front face at z = 1) to 0.5 m into it and
  // back: it reaches the face after 3.51 m (step 176) and clears it again as many steps later.
  GameObject* car = Sensor("Car", {0, 0, 0}, {2, 1, 2});
  car->GetComponent<BoxCollider>()->isTrigger = false;
  GameObject* walker = world().CreateObject("Walker");
  walker->transform().SetPosition({0, 0, 5.01f});
  auto* body = walker->AddComponent<SphereCollider>();
  body->radius = 0.5f;
  body->isTrigger = true;
  Listen(walker);
  Steps(1);
  int entered = -1, left = -1;
  for (int step = 1; step <= 402; ++step) {
    const int out = step <= 201 ? step : 402 - step;
    walker->transform().SetPosition({0, 0, 5.01f - 0.02f * out});
    Steps(1);
    if (entered < 0 && Count("Walker enter Car") == 1) entered = step;
    if (left < 0 && Count("Walker exit Car") == 1) left = step;
  }
  EXPECT_EQ(entered, 176);
  EXPECT_EQ(left, 402 - 175);
  EXPECT_EQ(log_, (std::vector<std::string>{"Walker enter Car", "Walker exit Car"}));
}

TEST_F(PhysicsContacts, ReportsGoToTheColliderObjectAndItsBodyObjectWhenEnabled) {
  GameObject* sensor = Sensor("Sensor", {0, 0, 0}, {2, 2, 2});
  GameObject* car = world().CreateObject("Car");
  car->transform().SetPosition({0, 0, 5});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  GameObject* bumper = world().CreateObject("Bumper", car);
  bumper->AddComponent<BoxCollider>();
  Listen(car);
  Listen(bumper);
  ContactLog* off = Listen(sensor);
  off->SetEnabled(false);
  Steps(1);
  car->transform().SetPosition({0, 0, 0});
  Steps(2);
  // Names compared are those of the other collider's own object.
  EXPECT_EQ(log_, (std::vector<std::string>{"Bumper enter Sensor", "Car enter Sensor"}));
}

TEST_F(PhysicsContacts, AColliderLeavingATriggerByDeactivationOrDestructionExitsAtOnce) {
  for (bool destroy : {false, true}) {
    limo::testing::TestWorld local;
    std::vector<std::string> log;
    GameObject* sensor = local->CreateObject("Sensor");
    auto* box = sensor->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    sensor->AddComponent<ContactLog>()->log = &log;
    GameObject* car = local->CreateObject("Car");
    car->AddComponent<SphereCollider>();
    car->AddComponent<Rigidbody>()->useGravity = false;
    local.Frames(2, kStep);
    ASSERT_EQ(log, (std::vector<std::string>{"Sensor enter Car"}));
    if (destroy) {
      local->DestroyImmediate(car);
    } else {
      car->SetActive(false);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Sensor enter Car", "Sensor exit Car"})) << "destroy " << destroy;
    local.Frames(5, kStep);
    EXPECT_EQ(log.size(), 2u) << "no second exit";
  }
}

TEST_F(PhysicsContacts, UnloadingASceneTellsTheSurvivorsNothing) {
  GameObject* sensor = Sensor("Sensor", {0, 0, 0}, {4, 4, 4});
  world().MarkSurvivesLoad(sensor);
  Listen(sensor);
  Mover("Car", {0, 0, 0}, {});
  Steps(2);
  ASSERT_EQ(log_, (std::vector<std::string>{"Sensor enter Car"}));
  world().UnloadScene();
  Steps(2);
  EXPECT_EQ(log_.size(), 1u);
  // The sensor goes on working in the next scene.
  Mover("Next", {0, 0, 0}, {});
  Steps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"Sensor enter Car", "Sensor enter Next"}));
}

TEST_F(PhysicsContacts, AHandlerThatSwitchesOffATriggerLeavesBalancedReports) {
  // The car's two colliders enter the pick-up point in the same step; the first enter
  // switches the point off, as picking a passenger up does.
  GameObject* pickup = world().CreateObject("Pickup");
  pickup->transform().SetPosition({0, 0, 10});
  auto* zone = pickup->AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = {6, 6, 6};
  GameObject* car = world().CreateObject("Car");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  car->AddComponent<BoxCollider>();
  GameObject* roof = world().CreateObject("Roof", car);
  roof->transform().SetLocalPosition({0, 1, 0});
  roof->AddComponent<BoxCollider>();
  Listen(car)->deactivateOtherOnEnter = true;
  Steps(1);
  car->transform().SetPosition({0, 0, 10});
  Steps(3);
  EXPECT_EQ(Count("Car enter Pickup"), 1);
  EXPECT_EQ(Count("Car exit Pickup"), 1);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(PhysicsContacts, ReportsComeInTheOrderTheCollidersWereEnabled) {
  Sensor("First", {0, 0, 0}, {2, 2, 2});
  Sensor("Second", {0, 0, 0}, {2, 2, 2});
  Rigidbody* car = Mover("Car", {0, 0, 20}, {});
  Listen(&car->gameObject());
  Steps(1);
  car->transform().SetPosition({0, 0, 0});
  Steps(1);
  car->transform().SetPosition({0, 0, 20});
  Steps(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Car enter First", "Car enter Second", "Car exit First",
                                            "Car exit Second"}));
}

// A walker's wake-up sphere that listens for the player's car alone (layer 10): a car
// or a car's sensor on that layer enters and leaves it; one on any other layer is never
// even paired with it, so the traffic driving through it costs the step nothing.
TEST_F(PhysicsContacts, ATriggerMeetsOnlyCollidersOnTheLayersItListensTo) {
  constexpr int kCarLayer = 10;
  struct Case {
    int mask;
    int layer;
    bool meets;
  };
  const Case cases[] = {
      {engine::kAllLayers, 0, true},
      {engine::kAllLayers, 31, true},
      {1 << kCarLayer, kCarLayer, true},
      {1 << kCarLayer, 0, false},
      {1 << kCarLayer, kCarLayer + 1, false},
      {(1 << 3) | (1 << kCarLayer), 3, true},
      {1 << 31, 31, true},
      {1 << kCarLayer, 40, false},
  };
  for (const Case& c : cases) {
    for (bool sensor : {false, true}) {
      SCOPED_TRACE("mask " + std::to_string(c.mask) + ", layer " + std::to_string(c.layer) +
                   (sensor ? ", a sensor" : ", a solid car"));
      limo::testing::TestWorld local;
      std::vector<std::string> log;
      GameObject* walker = local->CreateObject("Walker");
      auto* near = walker->AddComponent<SphereCollider>();
      near->radius = 3;
      near->isTrigger = true;
      near->contactLayers = engine::ContactLayers{c.mask};
      walker->AddComponent<ContactLog>()->log = &log;
      GameObject* car = local->CreateObject("Car");
      car->layer = c.layer;
      car->transform().SetPosition({0, 0, 20});
      car->AddComponent<BoxCollider>()->isTrigger = sensor;
      car->AddComponent<Rigidbody>()->isKinematic = true;
      auto& physics = engine::PhysicsWorld::Of(local.world());

      local.Frames(2, kStep);
      car->transform().SetPosition({0, 0, 2});
      local.Frames(2, kStep);
      EXPECT_EQ(physics.pairCount(), c.meets ? 1 : 0);
      car->transform().SetPosition({0, 0, 20});
      local.Frames(2, kStep);
      const std::vector<std::string> both{"Walker enter Car", "Walker exit Car"};
      EXPECT_EQ(log, c.meets ? both : std::vector<std::string>{});
    }
  }
}

// A body's solid colliders make one shape for Bullet: a trigger that meets one of them
// and not another still hears only the one on its layers, and balances its exits.
TEST_F(PhysicsContacts, ATriggerOnlyHearsTheChildrenOfABodyOnItsLayers) {
  GameObject* walker = world().CreateObject("Walker");
  auto* near = walker->AddComponent<SphereCollider>();
  near->radius = 3;
  near->isTrigger = true;
  near->contactLayers = engine::ContactLayers{1 << 10};
  Listen(walker);
  GameObject* car = world().CreateObject("Car");
  car->transform().SetPosition({0, 0, 20});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  GameObject* shell = world().CreateObject("Shell", car);
  shell->layer = 10;
  shell->AddComponent<BoxCollider>();
  GameObject* rack = world().CreateObject("Rack", car);
  rack->transform().SetLocalPosition({0, 1, 0});
  rack->AddComponent<BoxCollider>();
  Listen(car);
  Steps(1);

  car->transform().SetPosition({0, 0, 1});
  Steps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"Walker enter Shell", "Car enter Walker"}));
  log_.clear();
  shell->SetActive(false);
  Steps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"Walker exit Shell", "Car exit Walker"}));
  log_.clear();
  car->transform().SetPosition({0, 0, 20});
  Steps(2);
  EXPECT_TRUE(log_.empty()) << "the rack was never in";
}

// The layers a trigger listens to may change while something is inside it: what it no
// longer meets leaves it at the next step, and comes back when it listens again.
TEST_F(PhysicsContacts, ATriggerThatStopsListeningToALayerLetsWhatIsInsideLeave) {
  GameObject* walker = world().CreateObject("Walker");
  auto* near = walker->AddComponent<SphereCollider>();
  near->radius = 3;
  near->isTrigger = true;
  Listen(walker);
  GameObject* car = world().CreateObject("Car");
  car->AddComponent<BoxCollider>();
  car->AddComponent<Rigidbody>()->isKinematic = true;
  Steps(2);
  ASSERT_EQ(log_, std::vector<std::string>{"Walker enter Car"});

  near->contactLayers = engine::ContactLayers{1 << 10};
  Steps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"Walker enter Car", "Walker exit Car"}));
  near->contactLayers = engine::ContactLayers{};
  Steps(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"Walker enter Car", "Walker exit Car", "Walker enter Car"}));
}

// Only a trigger can pass by layers: a solid collider given a mask says so and still
// meets every layer (Bullet resolves a body's solid shapes as one).
TEST_F(PhysicsContacts, ASolidColliderGivenLayersSaysItMeetsEveryLayer) {
  GameObject* wall = world().CreateObject("Wall");
  auto* box = wall->AddComponent<BoxCollider>();
  box->size = {4, 4, 1};
  box->contactLayers = engine::ContactLayers{1 << 10};
  Listen(wall);
  Mover("Ball", {0, 0, -2}, {0, 0, 10});
  Steps(20);
  EXPECT_EQ(Count("Wall collide Ball"), 1);
  EXPECT_TRUE(test_.log().Contains("Collider on 'Wall': contactLayers is for triggers"));
}

}  // namespace
