// The waypoint path follower and traffic cars moved by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/waypoint_path.h"
#include "support/test_world.h"
#include "tests/support/physics_step.h"

namespace {

using engine::GameObject;
using engine::PathFollower;
using engine::Vec3;
using engine::WaypointPath;

using limo::testing::kStep;

class PhysicsPath : public ::testing::Test {
 protected:
  engine::World& world() { return test_.world(); }
  void Steps(int n) { test_.Frames(n, kStep); }

  /// A path through the given points; each leg's length is what the tests time.
  WaypointPath* Path(std::initializer_list<Vec3> points, bool closed = false) {
    GameObject* o = world().CreateObject("Path");
    for (Vec3 p : points) world().CreateObject("Waypoint", o)->transform().SetPosition(p);
    auto* path = o->AddComponent<WaypointPath>();
    path->loop = closed;
    return path;
  }
  PathFollower* Follower(WaypointPath* path, float speed, Vec3 at = {}) {
    GameObject* o = world().CreateObject("Car");
    o->transform().SetPosition(at);
    auto* f = o->AddComponent<PathFollower>();
    f->path = path;
    f->speed = speed;
    return f;
  }
  Vec3 At(const PathFollower* f) const { return f->transform().position(); }

  struct Carried {
    GameObject* carrier;
    WaypointPath* path;
    PathFollower* follower;
  };
  // A follower at 5 m/s on an object that carries it, 20 steps (2 m) into the one leg from
  // (0, 0, 0) to (20, 0, 0).
  Carried CarriedMidLeg() {
    GameObject* carrier = world().CreateObject("Carrier");
    WaypointPath* path = Path({{0, 0, 0}, {20, 0, 0}});
    PathFollower* f = Follower(path, 5);
    f->gameObject().SetParent(carrier);
    f->loop = false;
    Steps(20);
    return {carrier, path, f};
  }

  limo::testing::TestWorld test_;
};

TEST_F(PhysicsPath, ReachesEachWaypointAtTheSetSpeed) {
  // Legs of 10 m and 20 m at 5 m/s: waypoint 1 after 2 s, waypoint 2 after 6 s.
  PathFollower* f = Follower(Path({{0, 0, 0}, {0, 0, 10}, {20, 0, 10}}), 5);
  f->loop = false;
  struct Checkpoint {
    int steps;  // total since the start
    Vec3 expected;
  };
  const Checkpoint checkpoints[] = {{50, {0, 0, 5}}, {100, {0, 0, 10}}, {200, {10, 0, 10}}, {300, {20, 0, 10}}};
  int done = 0;
  for (const Checkpoint& c : checkpoints) {
    Steps(c.steps - done);
    done = c.steps;
    EXPECT_NEAR(Distance(At(f), c.expected), 0.0f, 1e-3f) << "after " << c.steps << " steps";
  }
  // Facing along the leg it drives: +X on the second leg.
  EXPECT_NEAR(f->transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsPath, HoldsWhilePausedAndGoesOnFromThereAfterResume) {
  PathFollower* f = Follower(Path({{0, 0, 0}, {0, 0, 100}}), 10);
  Steps(50);
  f->Pause();
  Vec3 held = At(f);
  Steps(100);
  EXPECT_EQ(At(f), held);
  f->Resume();
  Steps(50);
  EXPECT_NEAR(At(f).z, held.z + 10, 1e-3f);
}

TEST_F(PhysicsPath, PauseAndResumeAreCallableByName) {
  PathFollower* f = Follower(Path({{0, 0, 0}, {0, 0, 100}}), 10);
  f->CallMethod("Pause");
  Steps(10);
  EXPECT_EQ(At(f), Vec3{});
  f->CallMethod("Resume");
  Steps(10);
  EXPECT_GT(At(f).z, 1.0f);
}

TEST_F(PhysicsPath, HoldsWhileTheGameIsPaused) {
  PathFollower* f = Follower(Path({{0, 0, 0}, {0, 0, 100}}), 10);
  Steps(10);
  Vec3 held = At(f);
  world().time().timeScale = 0;
  Steps(60);
  EXPECT_EQ(At(f), held);
}

TEST_F(PhysicsPath, AtTheEndItStartsOverOrStopsOrGoesRoundAClosedPath) {
  struct Case {
    bool closedPath;
    bool followerLoops;
    Vec3 expected;  // 26 m along legs of 10 m: 0→(0,0,10)→(10,0,10), then past the end
    bool finished;
  };
  const Case cases[] = {
      {false, true, {0, 0, 6}, false},   // placed back at the start after 20 m, then 6 m on
      {false, false, {10, 0, 10}, true},  // stops at the last waypoint
      {true, false, {4, 0, 10}, false},   // drives back to the first: 6 m of the closing leg
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld local;
    GameObject* p = local->CreateObject("Path");
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{0, 0, 10}, Vec3{10, 0, 10}}) {
      local->CreateObject("Waypoint", p)->transform().SetPosition(w);
    }
    auto* path = p->AddComponent<WaypointPath>();
    path->loop = c.closedPath;
    auto* f = local->CreateObject("Car")->AddComponent<PathFollower>();
    f->path = path;
    f->loop = c.followerLoops;
    f->speed = 10;
    local.Frames(130, kStep);  // 26 m
    Vec3 at = f->transform().position();
    // On the closed path the closing leg runs from (10,0,10) to the origin.
    Vec3 expected = c.closedPath ? Vec3{10, 0, 10} + (Vec3{0, 0, 0} - Vec3{10, 0, 10}).Normalized() * 6.0f : c.expected;
    EXPECT_NEAR(Distance(at, expected), 0.0f, 1e-3f) << c.closedPath << c.followerLoops;
    EXPECT_EQ(f->finished(), c.finished);
  }
}

TEST_F(PhysicsPath, StartsFromWhereItStandsAndStartsOverOnANewPath) {
  PathFollower* f = Follower(Path({{0, 0, 10}, {0, 0, 20}}), 5, {0, 0, 5});
  Steps(50);
  EXPECT_NEAR(At(f).z, 10.0f, 1e-3f) << "first to waypoint 0";
  f->path = Path({{50, 0, 10}, {60, 0, 10}});
  Steps(1);
  EXPECT_EQ(f->targetWaypoint(), 0);
  EXPECT_GT(f->transform().forward().x, 0.99f) << "heading for the new path's first waypoint";
}

TEST_F(PhysicsPath, FollowsItsWaypointsWhenTheyOrWhatCarriesThemMove) {
  WaypointPath* path = Path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  GameObject* street = world().CreateObject("Street");
  path->gameObject().SetParent(street);
  PathFollower* f = Follower(path, 5);
  f->loop = false;
  Steps(10);
  EXPECT_NEAR(At(f).x, 1.0f, 1e-3f);
  // The street moves aside: the car heads for where the next waypoint stands now.
  street->transform().SetPosition({0, 0, 4});
  Steps(20);
  const Vec3 towards = Vec3{9, 0, 4}.Normalized();
  EXPECT_NEAR(Distance(At(f), Vec3{1, 0, 0} + towards * 2.0f), 0.0f, 1e-3f);
  // The last waypoint moved by hand: the car ends there.
  path->gameObject().child(2)->transform().SetPosition({10, 0, 14});
  Steps(250);
  EXPECT_NEAR(Distance(At(f), Vec3{10, 0, 14}), 0.0f, 1e-3f);
}

TEST_F(PhysicsPath, FacesItsWaypointAgainAfterAnythingElseTurnsOrMovesIt) {
  // Mid-leg, heading along +X for the waypoint at (20, 0, 0); then one disturbance, and
  // one step later the car faces where that waypoint now stands, in world space.
  struct Case {
    const char* name;
    void (*disturb)(GameObject& car, GameObject& carrier, WaypointPath& path);
    Vec3 waypoint;  // where the waypoint stands afterwards
  };
  const Case cases[] = {
      {"the car turned by hand", [](GameObject& car, GameObject&, WaypointPath&) {
         car.transform().SetRotation(engine::Quat::Euler(0, 120, 0));
       }, {20, 0, 0}},
      {"what carries the car turned", [](GameObject&, GameObject& carrier, WaypointPath&) {
         carrier.transform().SetRotation(engine::Quat::Euler(0, -70, 0));
       }, {20, 0, 0}},
      {"the car moved onto a new carrier", [](GameObject& car, GameObject& carrier, WaypointPath&) {
         carrier.transform().SetRotation(engine::Quat::Euler(0, 45, 0));
         car.SetParent(nullptr);
         car.SetParent(&carrier, false);
       }, {20, 0, 0}},
      {"the waypoint moved aside", [](GameObject&, GameObject&, WaypointPath& path) {
         path.gameObject().child(1)->transform().SetPosition({10, 0, 10});
       }, {10, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [carrier, path, f] = CarriedMidLeg();
    ASSERT_EQ(f->targetWaypoint(), 1);
    ASSERT_GT(f->transform().forward().x, 0.999f);
    c.disturb(f->gameObject(), *carrier, *path);
    Steps(1);
    const Vec3 towards = (c.waypoint - At(f)).Normalized();
    EXPECT_GT(Dot(f->transform().forward(), towards), 0.9999f);
    world().DestroyImmediate(carrier);
    world().DestroyImmediate(&path->gameObject());
  }
}

TEST_F(PhysicsPath, GoesOnFromWhereverAnythingElsePutsIt) {
  // Mid-leg at (2, 0, 0), heading for (20, 0, 0); then the car ends up 3 m aside by one
  // of these, and one step later it has driven its 0.1 m from there, not from where it
  // left itself.
  struct Case {
    const char* name;
    void (*disturb)(GameObject& car, GameObject& carrier);
  };
  const Case cases[] = {
      {"the car put there by hand", [](GameObject& car, GameObject&) { car.transform().SetPosition({2, 0, 3}); }},
      {"its local placement set", [](GameObject& car, GameObject&) { car.transform().SetLocalPosition({2, 0, 3}); }},
      {"what carries the car moved", [](GameObject&, GameObject& carrier) { carrier.transform().SetPosition({0, 0, 3}); }},
      {"the car moved onto a carrier standing aside", [](GameObject& car, GameObject& carrier) {
         car.SetParent(nullptr);
         carrier.transform().SetPosition({0, 0, 3});
         car.SetParent(&carrier, false);
       }},
  };
  const Vec3 aside{2, 0, 3};
  const Vec3 expected = aside + (Vec3{20, 0, 0} - aside).Normalized() * 0.1f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [carrier, path, f] = CarriedMidLeg();
    ASSERT_NEAR(Distance(At(f), Vec3{2, 0, 0}), 0.0f, 1e-4f);
    c.disturb(f->gameObject(), *carrier);
    Steps(1);
    EXPECT_NEAR(Distance(At(f), expected), 0.0f, 1e-4f);
    world().DestroyImmediate(carrier);
    world().DestroyImmediate(&path->gameObject());
  }
}

// At a stride of 4 a car moves every fourth step by four steps' worth: at each fourth
// step it stands where one moving every step does, through the corner too, and holds
// still between; once both have turned the corner they face alike; set back to 1 it
// makes up what it owes at its next step.
TEST_F(PhysicsPath, AtAStrideItMovesInCoarserStepsTheSameWayAlongThePath) {
  WaypointPath* path = Path({{0, 0, 0}, {0, 0, 3}, {8, 0, 3}});
  PathFollower* every = Follower(path, 5);
  PathFollower* coarse = Follower(path, 5);
  for (PathFollower* f : {every, coarse}) {
    f->loop = false;
    f->turnSpeed = 180;
  }
  coarse->SetStride(4);
  for (int step = 1; step <= 66; ++step) {
    const Vec3 before = At(coarse);
    Steps(1);
    if (step % 4 == 0) {
      EXPECT_NEAR(Distance(At(coarse), At(every)), 0.0f, 1e-3f) << "step " << step;
    } else {
      EXPECT_EQ(At(coarse), before) << "step " << step;
    }
  }
  // The corner at step 30, a quarter turn at 3.6 degrees a step.
  EXPECT_NEAR(Dot(coarse->transform().forward(), every->transform().forward()), 1.0f, 1e-5f);
  EXPECT_NEAR(every->transform().forward().x, 1.0f, 1e-5f);
  coarse->SetStride(1);
  Steps(1);
  EXPECT_NEAR(Distance(At(coarse), At(every)), 0.0f, 1e-3f) << "caught up";
}

TEST_F(PhysicsPath, ATrafficCarOnItsPathSetsOffASensorAsItPasses) {
  std::vector<std::string> log;
  struct Watch : engine::Behaviour {
    std::vector<std::string>* log;
    void OnTriggerEnter(engine::Collider& other) override { log->push_back("enter " + other.gameObject().name); }
    void OnTriggerExit(engine::Collider& other) override { log->push_back("exit " + other.gameObject().name); }
  };
  GameObject* gate = world().CreateObject("Gate");
  gate->transform().SetPosition({0, 0, 20});
  auto* zone = gate->AddComponent<engine::BoxCollider>();
  zone->isTrigger = true;
  zone->size = {6, 4, 2};
  gate->AddComponent<Watch>()->log = &log;

  PathFollower* f = Follower(Path({{0, 0, 0}, {0, 0, 40}}), 10);
  f->gameObject().AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
  f->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
  Steps(100);  // 0 → 20 m: inside the gate
  EXPECT_EQ(log, (std::vector<std::string>{"enter Car"}));
  Steps(100);  // on to 40 m: out again
  EXPECT_EQ(log, (std::vector<std::string>{"enter Car", "exit Car"}));
}

}  // namespace
