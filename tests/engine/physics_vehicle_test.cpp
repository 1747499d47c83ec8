// Wheel colliders and the vehicle controller on a limousine built in code, and the
// determinism of the whole physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/waypoint_path.h"
#include "engine/physics/wheel_collider.h"
#include "support/test_world.h"
#include "tests/support/physics_step.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;
using engine::VehicleController;
using engine::WheelCollider;

using limo::testing::kStep;

/// A flat road and a 2-tonne, 5.5-metre limousine standing on it, facing +Z.
struct Road {
  // The road box is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and contact
  // heights can be read as plain world heights. The car is built wheels first, controller last.
  // The world is held by reference and must outlive this struct.
  explicit Road(engine::World& w) : world(w) {
    ground = w.CreateObject("Road");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {2000, 1, 2000};

    car = w.CreateObject("Limo");
    car->transform().SetPosition({0, 0.25f, 0});
    body = car->AddComponent<Rigidbody>();
    body->mass = 2000;
    auto* shell = car->AddComponent<engine::BoxCollider>();
    // Centred 0.6 m up and 1 m tall, the shell spans 0.1 m to 1.1 m above the car's origin, which
    // keeps its underside off the road so that the wheels carry the weight.
    shell->size = {1.9f, 1.0f, 5.5f};
    shell->center = {0, 0.6f, 0};
    // Order is front left, front right, rear left, rear right, since the car faces +Z with +X to
    // its right. Tests take wheels[0] as the front left one, so a new order would break their x
    // checks.
    const Vec3 mounts[] = {{-0.85f, 0.35f, 1.75f}, {0.85f, 0.35f, 1.75f}, {-0.85f, 0.35f, -1.75f},
                           {0.85f, 0.35f, -1.75f}};
    for (Vec3 m : mounts) {
      GameObject* mount = w.CreateObject("Wheel", car);
      mount->transform().SetLocalPosition(m);
      wheels.push_back(mount->AddComponent<WheelCollider>());
    }
    controller = car->AddComponent<VehicleController>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  float Forward() const { return controller->forwardSpeed(); }

  engine::World& world;
  GameObject* ground;
  GameObject* car;
  Rigidbody* body;
  VehicleController* controller;
  std::vector<WheelCollider*> wheels;
};

class PhysicsVehicle : public ::testing::Test {
 protected:
  limo::testing::TestWorld test_;
  // Must stay below test_: members are constructed in the order they are declared, and the road is
  // built in that world.
  Road road_{test_.world()};
};

TEST_F(PhysicsVehicle, TheLimousineSettlesOnItsSprings) {
  // 150 steps of 0.02 s give the springs three seconds to come to rest.
  road_.Steps(150);
  // Each spring carries a quarter of 2000 kg: 4905 N on 35000 N/m is 0.14 m of 0.3 m.
  for (WheelCollider* w : road_.wheels) {
    EXPECT_TRUE(w->isGrounded);
    // Compression is a fraction of the travel, not metres: 0.14 / 0.3 = 0.467. Zero means hanging
    // free.
    EXPECT_NEAR(w->compression, 0.467f, 0.03f);
    EXPECT_NEAR(w->contactPoint.y, 0.0f, 1e-3f);
    EXPECT_NEAR(w->contactNormal.y, 1.0f, 1e-4f);
    // wheelPosition is the wheel's centre, so on a road at y = 0 it stands one radius up.
    EXPECT_NEAR(w->wheelPosition.y, w->radius, 1e-3f);
    EXPECT_EQ(w->groundCollider.get(), road_.ground->GetComponent<engine::Collider>());
  }
  EXPECT_LT(road_.body->velocity.Length(), 0.01f);
}

TEST_F(PhysicsVehicle, AWheelOffTheGroundReportsIt) {
  road_.Steps(50);
  WheelCollider* front = road_.wheels[0];
  ASSERT_TRUE(front->isGrounded);
  // Lifted into the air, every wheel hangs at full travel with no ground under it.
  road_.car->transform().Translate({0, 3, 0});
  // A single step, so that the car has hardly begun to fall and the wheels are still far out of
  // reach of the road.
  road_.Steps(1);
  for (WheelCollider* w : road_.wheels) {
    EXPECT_FALSE(w->isGrounded);
    EXPECT_EQ(w->groundCollider.get(), nullptr);
    EXPECT_FLOAT_EQ(w->compression, 0.0f);
  }
  // The local height of the reported point gives the travel the anti-roll bar reads.
  Vec3 local = front->transform().InverseTransformPoint(front->contactPoint);
  // Below the mount the point lies at radius plus spring length. Taking off the radius and
  // dividing by the full travel gives 1 for a hanging wheel; one at rest with compression 0.467
  // would give about 0.53.
  EXPECT_NEAR((-local.y - front->radius) / front->suspensionDistance, 1.0f, 1e-4f);
  // A free fall of 3 m takes about 0.8 s, so two seconds are enough to land.
  road_.Steps(100);
  EXPECT_TRUE(front->isGrounded);
}

TEST_F(PhysicsVehicle, AWheelMountMovedOnTheChassisCastsFromItsNewPlaceAtTheNextStep) {
  road_.Steps(150);
  WheelCollider* front = road_.wheels[0];
  EXPECT_NEAR(front->contactPoint.x, -0.85f, 1e-3f);
  // Track widened by half a metre, then the mount set back: each reads at the next step.
  front->transform().SetLocalPosition({-1.35f, 0.35f, 1.75f});
  road_.Steps(1);
  EXPECT_NEAR(front->contactPoint.x, -1.35f, 1e-2f);
  EXPECT_NEAR(front->wheelPosition.x, -1.35f, 1e-2f);
  road_.Steps(20);
  front->transform().SetLocalPosition({-0.85f, 0.35f, 1.75f});
  road_.Steps(1);
  EXPECT_NEAR(front->contactPoint.x, -0.85f, 1e-2f);
  // A chassis scaled across carries its mounts out with it, and back; without its shell
  // nothing else of the car is built anew.
  road_.car->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  road_.Steps(20);
  road_.car->transform().SetLocalScale({2, 1, 1});
  road_.Steps(1);
  // The mount's local x of -0.85 is doubled by the chassis scale to -1.7, though its local
  // position was not touched.
  EXPECT_NEAR(front->contactPoint.x, -1.7f, 1e-2f);
  road_.Steps(20);
  road_.car->transform().SetLocalScale({1, 1, 1});
  road_.Steps(1);
  EXPECT_NEAR(front->contactPoint.x, -0.85f, 1e-2f);
}

TEST_F(PhysicsVehicle, FullForwardPedalAcceleratesThroughTheGears) {
  road_.Steps(50);
  road_.controller->gasInput = 1;
  road_.Steps(250);  // five seconds
  EXPECT_GT(road_.Forward(), 27.8f) << "past 100 km/h";
  // The controller's speed is the velocity in m/s times 2.7, as checked below, so 80 here takes
  // about 29.6 m/s, a little more than the 27.8 m/s asked for above.
  EXPECT_GT(road_.controller->speed, 80.0f);
  EXPECT_GT(road_.controller->currentGear, 2);
  EXPECT_FALSE(road_.controller->neutralGear);
  EXPECT_NEAR(road_.car->transform().position().x, 0.0f, 0.05f) << "straight ahead";
  EXPECT_GT(road_.controller->engineRPM, road_.controller->idleRPM);
  // A step of another length than kStep shows that speed is taken from the velocity after the step
  // and does not depend on the step's length.
  road_.world.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(road_.controller->speed, road_.body->velocity.Length() * 2.7f);
}

TEST_F(PhysicsVehicle, TheReversePedalBrakesHardThenReverses) {
  road_.Steps(50);
  road_.controller->gasInput = 1;
  while (road_.Forward() < 20.0f) road_.Steps(1);
  road_.controller->gasInput = 0;
  // The pedal's input is negative, from 0 down to -1. It stays pressed to the end of the test,
  // first as a brake and then as the throttle for reverse.
  road_.controller->brakeInput = -1;
  float previous = road_.Forward();
  int steps = 0;
  // The cap of 500 steps, ten seconds, ends the loop if the car never slows down; the time check
  // below then fails instead of the test hanging.
  while (road_.Forward() > 0.5f && steps < 500) {
    road_.Steps(1);
    ++steps;
    EXPECT_LE(road_.Forward(), previous + 1e-3f) << "braking at step " << steps;
    previous = road_.Forward();
  }
  EXPECT_LT(steps * kStep, 3.0f) << "20 m/s to a stop in under 3 s";
  road_.Steps(100);
  EXPECT_LT(road_.Forward(), -2.0f);
  // Gear 0 alone does not tell reverse from neutral, so neutralGear has to be read with it.
  EXPECT_EQ(road_.controller->currentGear, 0);
  EXPECT_FALSE(road_.controller->neutralGear) << "reverse, not neutral";
}

TEST_F(PhysicsVehicle, SteeringApproachesItsInputByAtMostSevenHundredthsAStep) {
  struct Case {
    float input;
    float limit;  // where steering settles
  };
  // At 0.07 a step, full lock takes 15 steps (14 × 0.07 = 0.98, then held at 1) and 0.3 takes 5.
  // The 20 steps below therefore also show that steering stays at its limit. An input of 1.3 is
  // held to 1.
  for (const Case& c : {Case{1, 1}, Case{-1, -1}, Case{0.3f, 0.3f}, Case{1.3f, 1}}) {
    // The cases share one car, so steering left over from the last case must be cleared for k to
    // count from zero.
    road_.controller->steering = 0;
    road_.controller->steerInput = c.input;
    for (int k = 1; k <= 20; ++k) {
      road_.Steps(1);
      float expected = c.limit > 0 ? std::min(k * 0.07f, c.limit) : std::max(-k * 0.07f, c.limit);
      ASSERT_NEAR(road_.controller->steering, expected, 1e-5f) << "input " << c.input << " step " << k;
    }
  }
}

TEST_F(PhysicsVehicle, SteeringRightTurnsRightWithoutTippingOver) {
  road_.Steps(50);
  road_.controller->gasInput = 1;
  while (road_.Forward() < 15.0f) road_.Steps(1);
  road_.controller->gasInput = 0.4f;
  road_.controller->steerInput = 1;
  float lowestUp = 1;
  // The lean is sampled at each step because a car that tipped and came back would pass a check
  // made only at the end. The up vector's y is the cosine of the tilt, so 0.95 allows about 18
  // degrees.
  for (int i = 0; i < 200; ++i) {
    road_.Steps(1);
    lowestUp = std::min(lowestUp, road_.car->transform().up().y);
  }
  EXPECT_GT(road_.car->transform().position().x, 5.0f) << "turned towards +X";
  EXPECT_GT(lowestUp, 0.95f) << "it leans, it does not roll over";
  for (WheelCollider* w : road_.wheels) EXPECT_TRUE(w->isGrounded);
}

TEST_F(PhysicsVehicle, BoostSpendsTheReserveForMorePowerAndRefills) {
  // A second car in a world of its own gets the same steps and throttle, so the boost is the only
  // difference between the two speeds.
  limo::testing::TestWorld other;
  Road plain(other.world());
  for (Road* r : {&road_, &plain}) {
    r->Steps(50);
    r->controller->gasInput = 1;
  }
  road_.controller->boostInput = true;
  road_.Steps(100);
  plain.Steps(100);
  // Boosting costs 25 a second: two seconds take the reserve from 100 to 50.
  EXPECT_NEAR(road_.controller->boost, 100 - 25 * 2.0f, 0.5f);
  EXPECT_FLOAT_EQ(plain.controller->boost, 100.0f);
  EXPECT_GT(road_.Forward(), plain.Forward() + 2.0f);

  // The 50 left last two seconds more; the third second runs with the button still held and
  // nothing to spend.
  road_.Steps(150);
  EXPECT_FLOAT_EQ(road_.controller->boost, 0.0f);
  EXPECT_FALSE(road_.controller->boosting) << "an empty reserve gives nothing";

  road_.controller->boostInput = false;
  road_.Steps(50);
  // One second without boost gives back 4, far slower than the 25 a second it costs.
  EXPECT_NEAR(road_.controller->boost, 4.0f, 0.1f);
}

TEST_F(PhysicsVehicle, WithoutActiveControlEveryInputIsClearedEachStep) {
  road_.Steps(50);
  road_.controller->canControl = false;
  // The inputs are set again before each step, since a step clears them. This shows that the
  // clearing is repeated and not done once when control is lost.
  for (int i = 0; i < 10; ++i) {
    road_.controller->gasInput = 1;
    road_.controller->brakeInput = -1;
    road_.controller->steerInput = 1;
    road_.controller->handbrakeInput = true;
    road_.controller->boostInput = true;
    road_.Steps(1);
    EXPECT_EQ(road_.controller->gasInput, 0.0f);
    EXPECT_EQ(road_.controller->brakeInput, 0.0f);
    EXPECT_EQ(road_.controller->steerInput, 0.0f);
    EXPECT_FALSE(road_.controller->handbrakeInput);
    EXPECT_FALSE(road_.controller->boostInput);
  }
  EXPECT_LT(road_.body->velocity.Length(), 0.05f);
  EXPECT_FLOAT_EQ(road_.controller->boost, 100.0f);
}

TEST_F(PhysicsVehicle, AFrozenVehicleStillFeelsTheGround) {
  road_.Steps(50);
  road_.body->isKinematic = true;
  road_.Steps(20);
  for (WheelCollider* w : road_.wheels) EXPECT_TRUE(w->isGrounded);
  // Exact equality, not a tolerance: the springs of a kinematic car must not add even a trace of
  // velocity.
  EXPECT_EQ(road_.body->velocity, Vec3{});
}

TEST_F(PhysicsVehicle, WheelModelsFollowTheWheelsAndSpinWhenRolling) {
  // Turned to face +X: a model must turn with the chassis it hangs from.
  road_.car->transform().SetRotation(engine::Quat::AngleAxis(90, Vec3::Up()));
  std::vector<GameObject*> models;
  for (WheelCollider* w : road_.wheels) {
    GameObject* model = road_.world.CreateObject("Tyre", &w->gameObject());
    w->visual = model;
    models.push_back(model);
  }
  road_.Steps(50);
  for (std::size_t i = 0; i < models.size(); ++i) {
    Vec3 gap = models[i]->transform().position() - road_.wheels[i]->wheelPosition;
    EXPECT_LT(gap.Length(), 1e-4f);
  }
  road_.controller->gasInput = 1;
  road_.controller->steerInput = -1;
  // Steering needs 15 of these 30 steps to reach full left lock, so the wheels have time to turn
  // while the car picks up speed.
  road_.Steps(30);
  WheelCollider* front = road_.wheels[0];
  EXPECT_LT(front->steerAngle, -10.0f);
  EXPECT_GT(front->rpm, 10.0f);
  // The model's axle turns with the steered wheel: a wheel turned left has its right
  // side swung forwards.
  Vec3 axle = road_.car->transform().InverseTransformDirection(models[0]->transform().right());
  EXPECT_GT(axle.z, 0.1f);
  EXPECT_LT((axle - engine::Quat::AngleAxis(front->steerAngle, Vec3::Up()) * Vec3::Right()).Length(), 0.02f);
}

/// Drives a limousine, a traffic car on a loop and a loose crate for `steps` steps with
/// scripted inputs, and returns the raw bytes of their final placements.
std::vector<float> ScriptedRun(int steps) {
  // Each run builds its own world, so nothing can carry over from one run to the next.
  limo::testing::TestWorld test;
  Road road(test.world());
  GameObject* loop = test->CreateObject("Loop");
  loop->AddComponent<engine::WaypointPath>()->loop = true;
  for (Vec3 p : {Vec3{20, 0.5f, 0}, Vec3{20, 0.5f, 60}, Vec3{-20, 0.5f, 60}, Vec3{-20, 0.5f, 0}}) {
    test->CreateObject("Waypoint", loop)->transform().SetPosition(p);
  }
  GameObject* traffic = test->CreateObject("Traffic");
  traffic->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, 4};
  traffic->AddComponent<Rigidbody>()->isKinematic = true;
  auto* follower = traffic->AddComponent<engine::PathFollower>();
  follower->path = loop->GetComponent<engine::WaypointPath>();
  follower->speed = 8;
  GameObject* crate = test->CreateObject("Crate");
  // The crate drops from 3 m, half a metre off the centre line of the car's starting lane.
  crate->transform().SetPosition({0.5f, 3, 30});
  crate->AddComponent<engine::BoxCollider>();
  crate->AddComponent<Rigidbody>()->mass = 30;

  for (int i = 0; i < steps; ++i) {
    // Phases of 150 steps, three seconds each: straight with boost, right, left, then braking.
    // Step 320 gives 320 / 150 = 2, the left turn. The cycle repeats every 600 steps, so 3000
    // steps run it five times.
    int phase = (i / 150) % 4;
    road.controller->gasInput = phase == 3 ? 0.0f : 1.0f;
    road.controller->brakeInput = phase == 3 ? -1.0f : 0.0f;
    road.controller->steerInput = phase == 1 ? 0.6f : (phase == 2 ? -0.4f : 0.0f);
    road.controller->boostInput = phase == 0;
    road.Steps(1);
  }
  std::vector<float> out;
  for (GameObject* o : {road.car, traffic, crate}) {
    Vec3 p = o->transform().position();
    engine::Quat q = o->transform().rotation();
    // Seven floats for each of three objects, the car first, so index 0 is its x and index 2 its
    // z.
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, TheSameInputsGiveBitIdenticalPlacementsInTwoWorlds) {
  std::vector<float> first = ScriptedRun(3000);
  std::vector<float> second = ScriptedRun(3000);
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than comparing floats: it tells 0.0 from -0.0, and the slightest
  // rounding difference fails.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Two worlds in which nothing moved would match as well, so the car must have left its start.
  EXPECT_GT(std::fabs(first[0]) + std::fabs(first[2]), 10.0f) << "the limousine went somewhere";
}

}  // namespace
