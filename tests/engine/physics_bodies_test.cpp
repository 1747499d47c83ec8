// Rigid bodies and colliders in the physics step: gravity, kinematic freeze, forces,
// hand-made moves, activation and re-parenting, and ray casts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_world.h"
#include "tests/support/physics_step.h"

namespace {

using engine::BoxCollider;
using engine::ForceMode;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

using limo::testing::kStep;

// Holds one fresh world per test. Tests that run a table of cases build a local world for each
// case instead, so that no body or clock remainder carries over from one case to the next.
class PhysicsBodies : public ::testing::Test {
 protected:
  engine::World& world() { return test_.world(); }
  PhysicsWorld& physics() { return PhysicsWorld::Of(world()); }
  /// Runs whole physics steps (one frame of 0.02 s each).
  void Steps(int n) { test_.Frames(n, kStep); }

  // The box is 1 m thick and centred half a metre below `top`, so its upper face lies exactly
  // there: top 0 gives a centre at -0.5. Without a Rigidbody it is static.
  GameObject* Ground(float top = 0.0f) {
    GameObject* g = world().CreateObject("Ground");
    g->transform().SetPosition({0, top - 0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {200, 1, 200};
    return g;
  }
  // With a radius of 0.5 the ball's centre rests 0.5 above whatever it lies on, which is the
  // height the tests below expect.
  Rigidbody* Ball(Vec3 at, float mass = 1.0f) {
    GameObject* o = world().CreateObject("Ball");
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }

  limo::testing::TestWorld test_;
};

TEST_F(PhysicsBodies, GravityMovesDynamicBodiesAndKinematicOnesStayFrozen) {
  struct Case {
    bool kinematic;
    bool useGravity;
    float expectedDrop;  // metres after one second
  };
  // Semi-implicit Euler over 50 steps of 0.02 s: g × dt² × (1 + 2 + … + 50).
  const float freeFall = 9.81f * kStep * kStep * (50 * 51 / 2);
  // The sum comes to 9.81 × 0.0004 × 1275 = 5.003 m, while the exact parabola gives 4.905 m. The
  // margin of 1 mm therefore also pins down the integration order: velocity first, then position.
  for (const Case& c : {Case{false, true, freeFall}, Case{true, true, 0}, Case{false, false, 0}}) {
    limo::testing::TestWorld local;
    GameObject* o = local->CreateObject("Body");
    o->transform().SetPosition({0, 100, 0});
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = c.kinematic;
    rb->useGravity = c.useGravity;
    local.Frames(50, kStep);
    EXPECT_NEAR(100 - o->transform().position().y, c.expectedDrop, 1e-3f)
        << "kinematic " << c.kinematic << " gravity " << c.useGravity;
    if (c.kinematic) {
      // Compared exactly and not within a margin: a kinematic body's transform must not be written
      // back with even a rounding error.
      EXPECT_EQ(o->transform().position(), (Vec3{0, 100, 0}));
      EXPECT_EQ(rb->velocity, Vec3{});
    }
  }
}

TEST_F(PhysicsBodies, AFrozenBodyHoldsItsPlaceUntilReleased) {
  Rigidbody* rb = Ball({0, 20, 0});
  Steps(25);
  // Makes sure that there is a fall to stop: 25 steps of 0.1962 m/s reach about -4.9 m/s.
  ASSERT_LT(rb->velocity.y, -4.0f);
  // Frozen in mid-fall, moved by hand, then released: it falls again from rest.
  rb->isKinematic = true;
  Steps(1);
  // One step is enough for the switch to kinematic to clear the speed gathered in the fall.
  EXPECT_EQ(rb->velocity, Vec3{});
  rb->transform().SetPosition({5, 20, 0});
  Steps(50);
  // Neither gravity nor the place where the body was frozen may win over the move by hand, however
  // many steps pass.
  EXPECT_EQ(rb->transform().position(), (Vec3{5, 20, 0}));
  rb->isKinematic = false;
  Steps(1);
  // A single step of gravity gives -0.196 m/s. Had the old fall speed survived the freeze, this
  // would be near -5.1.
  EXPECT_NEAR(rb->velocity.y, -9.81f * kStep, 1e-4f);
  EXPECT_NEAR(rb->transform().position().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsBodies, StepsOnceForEachFixedStepOfScaledTime) {
  // The frame length and the fixed step need not divide evenly, so the time left over has to carry
  // into the next frame. Ten frames of 0.05 s make 0.5 s, which is 25 steps, or 2.5 a frame; sixty
  // frames of 1/60 s make one second and 50 steps.
  struct Case {
    int frames;
    float frameSeconds;
    int steps;
  };
  for (const Case& c : {Case{50, 0.02f, 50}, Case{60, 1.0f / 60.0f, 50}, Case{10, 0.05f, 25}}) {
    limo::testing::TestWorld local;
    local->CreateObject("Body")->AddComponent<Rigidbody>();
    local.Frames(c.frames, c.frameSeconds);
    EXPECT_EQ(PhysicsWorld::Of(local.world()).stepCount(), c.steps) << c.frames << " frames of " << c.frameSeconds;
  }
}

TEST_F(PhysicsBodies, HoldsStillWhileTheTimeScaleIsZero) {
  Rigidbody* ball = Ball({0, 10, 0});
  test_.Frames(6, 1.0f / 60.0f);
  // Taken after about 0.1 s of falling, so the ball is in motion when time stops and would visibly
  // drop if a step still ran.
  Vec3 held = ball->transform().position();
  std::int64_t steps = physics().stepCount();
  world().time().timeScale = 0;
  test_.Frames(30, 1.0f / 60.0f);
  // At normal speed these 30 frames would have added about 25 steps.
  EXPECT_EQ(physics().stepCount(), steps);
  EXPECT_EQ(ball->transform().position(), held);
}

TEST_F(PhysicsBodies, EachShapeComesToRestOnStaticGroundAtItsOwnHeight) {
  struct Case {
    const char* name;
    float scale;
    float restHeight;  // of the object's origin
  };
  // The rest height is half of the shape's vertical extent: 0.4 / 2 for the flat box, the radius
  // for the lying capsule, and 1 × 2 / 2 for the default unit box under a scale of 2. A capsule
  // left standing, or a scale that did not reach the shape, would give another height.
  const Case cases[] = {{"sphere", 1, 0.5f}, {"flat box", 1, 0.2f}, {"capsule lying along Z", 1, 0.3f},
                        {"box scaled twice", 2, 1.0f}};
  for (const Case& c : cases) {
    limo::testing::TestWorld local;
    GameObject* ground = local->CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
    GameObject* o = local->CreateObject(c.name);
    o->transform().SetPosition({0, 2, 0});
    o->transform().SetLocalScale(Vec3::One() * c.scale);
    std::string name = c.name;
    if (name == "sphere") {
      o->AddComponent<SphereCollider>()->radius = 0.5f;
    } else if (name == "flat box") {
      o->AddComponent<BoxCollider>()->size = {1, 0.4f, 1};
    } else if (name == "capsule lying along Z") {
      auto* capsule = o->AddComponent<engine::CapsuleCollider>();
      capsule->radius = 0.3f;
      capsule->direction = engine::CapsuleDirection::Z;
    } else {
      o->AddComponent<BoxCollider>();
    }
    auto* rb = o->AddComponent<Rigidbody>();
    // Three seconds: the fall of at most 1.8 m takes about 0.6 s and the rest is time to settle,
    // so that the speed check below sees a body at rest.
    local.Frames(150, kStep);
    EXPECT_NEAR(o->transform().position().y, c.restHeight, 0.02f) << c.name;
    EXPECT_LT(rb->velocity.Length(), 0.05f) << c.name;
  }
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityByTheirUnits) {
  struct Case {
    ForceMode mode;
    Vec3 push;
    Vec3 expectedVelocity;  // after one step, mass 4 kg, no gravity
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step.
  // With 4 kg and 0.02 s, a force of 40 gives 40 / 4 × 0.02 = 0.2 m/s, an impulse of 8 gives 2
  // m/s, an acceleration of 10 gives 0.2 m/s, and a velocity change of 3 arrives unaltered.
  const Case cases[] = {
      {ForceMode::Force, {40, 0, 0}, {40 / 4.0f * kStep, 0, 0}},
      {ForceMode::Impulse, {0, 8, 0}, {0, 2, 0}},
      {ForceMode::Acceleration, {0, 0, 10}, {0, 0, 10 * kStep}},
      {ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld local;
    GameObject* o = local->CreateObject("Body");
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 4;
    rb->useGravity = false;
    // The body goes through one step before the push, so the velocity read after the next one
    // comes from the push alone.
    local.Frames(1, kStep);
    rb->AddForce(c.push, c.mode);
    local.Frames(1, kStep);
    EXPECT_NEAR(rb->velocity.x, c.expectedVelocity.x, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->velocity.y, c.expectedVelocity.y, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->velocity.z, c.expectedVelocity.z, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsBodies, ForceOffTheCentreTurnsTheBody) {
  Rigidbody* rb = Ball({0, 5, 0});
  rb->useGravity = false;
  Steps(1);
  // Pushing the +X side forwards (+Z) turns the body to the left, about −Y.
  rb->AddForceAtPosition({0, 0, 10}, rb->position() + Vec3{1, 0, 0}, ForceMode::Impulse);
  Steps(1);
  // The torque is arm × push = (1, 0, 0) × (0, 0, 10) = (0, -10, 0). Only its sign and a modest
  // size are checked, since the exact speed depends on the inertia of the sphere.
  EXPECT_LT(rb->angularVelocity.y, -1.0f);
  // A push off the centre still moves the body as a whole, besides turning it.
  EXPECT_GT(rb->velocity.z, 0.0f);
}

TEST_F(PhysicsBodies, VelocityAndConstraintsSetByCodeTakeEffect) {
  Rigidbody* rb = Ball({0, 5, 0});
  // Gravity stays on, so the frozen axis alone keeps the height; without it the ball would drop
  // about 5 m in these 50 steps.
  rb->constraints = engine::kFreezePositionY;
  rb->velocity = {2, 0, 0};
  Steps(50);
  Vec3 p = rb->transform().position();
  // 2 m/s for one second. The margin of 1 mm leaves no room for damping the speed.
  EXPECT_NEAR(p.x, 2.0f, 1e-3f);
  EXPECT_NEAR(p.y, 5.0f, 1e-5f);
}

TEST_F(PhysicsBodies, MovingTheTransformOfADynamicBodyTeleportsIt) {
  Rigidbody* rb = Ball({0, 5, 0});
  rb->useGravity = false;
  rb->velocity = {0, 0, 1};
  Steps(5);
  Vec3 before = rb->transform().position();
  // Height and depth are kept as they were, so a change in z after the step can come only from the
  // velocity.
  rb->transform().SetPosition({30, before.y, before.z});
  Steps(1);
  Vec3 p = rb->transform().position();
  EXPECT_NEAR(p.x, 30.0f, 1e-4f);
  EXPECT_NEAR(p.z, before.z + 0.02f, 1e-5f) << "the move keeps the velocity";
}

TEST_F(PhysicsBodies, AMovedKinematicBodyPushesDynamicOnes) {
  Ground(0);
  // The ball starts on the ground with its near side at z 1.5, a metre ahead of the pusher's front
  // face at 0.5, so the pusher has to travel before it touches.
  Rigidbody* ball = Ball({0, 0.5f, 2});
  GameObject* pusher = world().CreateObject("Pusher");
  pusher->transform().SetPosition({0, 1, 0});
  pusher->AddComponent<BoxCollider>()->size = {2, 2, 1};
  pusher->AddComponent<Rigidbody>()->isKinematic = true;
  for (int i = 0; i < 100; ++i) {
    // The move comes before the step, so each step finds the kinematic body 0.05 m further on and
    // can turn that into a speed of 0.05 / 0.02.
    pusher->transform().Translate({0, 0, 0.05f});  // 2.5 m/s
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().z, 5.0f, 1e-3f);
  // The pusher ends with its front face at 5.5, so a ball ahead of it has its centre near 6 or
  // beyond. The bound leaves room for some overlap, and a ball that was passed through would still
  // be at 2.
  EXPECT_GT(ball->transform().position().z, 5.4f);
}

TEST_F(PhysicsBodies, StaticCollidersFollowTheirTransformAndActivity) {
  GameObject* ground = Ground(0);
  Rigidbody* ball = Ball({0, 0.5f, 0});
  Steps(20);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

  // Only the transform changes and no physics call follows: the next step has to notice the move
  // by itself, and the resting ball has to fall after the ground. Two seconds are enough for the 5
  // m, down to -5 + 0.5.
  ground->transform().Translate({0, -5, 0});
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, -4.5f, 0.02f);

  ground->SetActive(false);
  Steps(20);
  // Twenty steps of free fall are about 0.82 m, from -4.5 to about -5.3, so the bound holds only
  // if the ball fell from the start.
  EXPECT_LT(ball->transform().position().y, -5.0f);
}

TEST_F(PhysicsBodies, ABallLandsOnTheGroundWhateverJoinedOrLeftTheWorldBeforeIt) {
  // Bullet's per-step walks (bounds, kinematic state, islands) go over moving objects
  // only, in the order of Bullet's array, which a removal reshuffles. A ball left out of
  // those walks, or found at another's place in them, would fall through the ground or
  // hang in the air.
  struct Case {
    const char* name;
    // Runs between two steps, when all the objects have been through physics once. `first` may be
    // destroyed here and must not be used afterwards.
    std::function<void(engine::World&, GameObject& ball, GameObject& first)> before;
  };
  const Case cases[] = {
      {"nothing", [](engine::World&, GameObject&, GameObject&) {}},
      {"the first body left", [](engine::World& w, GameObject&, GameObject& first) { w.DestroyImmediate(&first); }},
      {"a static collider left",
       [](engine::World& w, GameObject&, GameObject&) { w.DestroyImmediate(w.Find("Ledge")); }},
      {"its collider was switched off and on",
       [](engine::World&, GameObject& ball, GameObject&) {
         ball.GetComponent<SphereCollider>()->SetEnabled(false);
         ball.GetComponent<SphereCollider>()->SetEnabled(true);
       }},
      {"its body was made again heavier", [](engine::World&, GameObject& ball,
                                            GameObject&) { ball.GetComponent<Rigidbody>()->mass = 5; }},
      {"it was kinematic for a step",
       [](engine::World&, GameObject& ball, GameObject&) { ball.GetComponent<Rigidbody>()->isKinematic = true; }},
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld local;
    GameObject* ground = local->CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
    // Made before the ball and far off to the side, so that removing it shifts the order of the
    // moving objects without touching the ball's path.
    GameObject* first = local->CreateObject("First");
    first->transform().SetPosition({10, 0.5f, 0});
    first->AddComponent<BoxCollider>();
    first->AddComponent<Rigidbody>();
    // The case that removes a static collider looks this object up by its name, so the two names
    // have to match.
    GameObject* ledge = local->CreateObject("Ledge");
    ledge->transform().SetPosition({-10, 1, 0});
    ledge->AddComponent<BoxCollider>();
    GameObject* pusher = local->CreateObject("Pusher");
    pusher->transform().SetPosition({0, 1, -5});
    pusher->AddComponent<BoxCollider>()->size = {2, 2, 1};
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* ball = local->CreateObject("Ball");
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    // Brings every object into physics first; otherwise the change below would only alter what
    // gets added, not what is already there.
    local.Frames(1, kStep);
    c.before(local.world(), *ball, *first);
    local.Frames(1, kStep);
    // Ends the kinematic case after its one step. In the other cases the flag is already false and
    // nothing changes.
    ball->GetComponent<Rigidbody>()->isKinematic = false;
    // Falling 2.5 m takes about 0.7 s, so two seconds let the ball land and settle on its radius
    // of 0.5.
    local.Frames(100, kStep);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << c.name;
    // The kinematic pusher still hands its moves to Bullet as a velocity that shoves.
    for (int i = 0; i < 100; ++i) {
      pusher->transform().Translate({0, 0, 0.05f});
      local.Frames(1, kStep);
    }
    // The pusher goes from z -5 to 0, which puts its front face at 0.5 and the ball's centre at
    // about 1.0 or further. The bound allows 0.1 m of overlap.
    EXPECT_GT(ball->transform().position().z, 0.9f) << c.name;
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << c.name;
  }
}

TEST_F(PhysicsBodies, AColliderBelongsToTheBodyOfItsNearestParent) {
  Ground(0);
  GameObject* car = world().CreateObject("Car");
  car->transform().SetPosition({0, 2, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  GameObject* box = world().CreateObject("Box");
  box->transform().SetPosition({0, 5, 0});
  auto* collider = box->AddComponent<BoxCollider>();
  Steps(1);
  // The car has a body, but the box is not under it, and no object above the box has one either.
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);

  // Under the car, the box is the car's shape: the car lands on it instead of falling
  // through the ground.
  box->SetParent(car);
  Steps(100);
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  // The box hangs above the car's origin, so the car ends below the ground's surface while the box
  // rests on it at half its height. The car's own position plays no part, since it has no
  // collider.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);

  // Taken off again, the box stays as static scenery and the shapeless car falls.
  box->SetParent(nullptr);
  Steps(30);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  // Shows that SetParent without a second argument keeps the world placement: had the local offset
  // been kept, the box would jump up by several metres.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  // The car hung at about -2.5 when it lost its shape; 30 steps of free fall add about 1.8 m.
  EXPECT_LT(car->transform().position().y, -3.0f);
}

TEST_F(PhysicsBodies, ACompoundOfChildCollidersRestsOnItsLowestChild) {
  Ground(0);
  GameObject* body = world().CreateObject("Body");
  body->transform().SetPosition({0, 4, 0});
  body->AddComponent<Rigidbody>();
  GameObject* leg = world().CreateObject("Leg", body);
  leg->transform().SetLocalPosition({0, -1, 0});
  leg->AddComponent<BoxCollider>()->size = {2, 1, 2};
  body->AddComponent<BoxCollider>();
  Steps(150);
  // The leg's centre is 1 m below the body and its half height 0.5, so its underside is 1.5 m
  // below the origin. The body's own box reaches only 0.5 m down and must not touch the ground.
  EXPECT_NEAR(body->transform().position().y, 1.5f, 0.03f);
}

// The ray along +Z from the origin after `change`: it hits at `distance` (0: nothing),
// and, when `name` is given, hits that object.
void ExpectHitAlongZ(engine::World& w, float distance, const char* change, const char* name = nullptr) {
  RaycastHit hit;
  const bool found = PhysicsWorld::Of(w).Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit);
  // The expected distance doubles as the expected outcome: 0 stands for a miss. A failed assertion
  // leaves only this helper, so the caller's loop goes on with its next case.
  ASSERT_EQ(found, distance > 0) << change;
  // `hit` is read only after a hit; on an expected miss there is nothing more to compare.
  if (!found) return;
  EXPECT_NEAR(hit.distance, distance, 1e-3f) << change;
  if (name != nullptr) {
    EXPECT_EQ(hit.collider->gameObject().name, name) << change;
  }
}

// Static scenery is read into physics only where something changed: every kind of
// change, on the collider or anywhere above it, must still reach the next step.
TEST_F(PhysicsBodies, AStaticColliderIsWhereTheLastChangeOfItsSceneLeftIt) {
  struct Case {
    const char* change;
    std::function<void(GameObject& root, GameObject& block, GameObject& wall, GameObject& other)> apply;
    float distance;  // along +Z from the origin to the wall's near face, 0: no hit
  };
  // The wall's centre is at z 10 and it is 1 m thick, so its near face is at 9.5. Scaling the
  // parent by 2 moves the centre to 20 and the half thickness to 1, giving 19. Re-parenting with
  // `false` keeps the local offset, so the wall lands at 3 + 10 = 13 and its face at 12.5. The
  // turned parent swings the wall onto the X axis, out of the ray.
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, 9.5f},
      {"the root moved", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().Translate({0, 0, 5}); }, 14.5f},
      {"a parent scaled", [](GameObject&, GameObject& b, GameObject&, GameObject&) { b.transform().SetLocalScale({1, 1, 2}); }, 19.0f},
      {"a parent turned away", [](GameObject&, GameObject& b, GameObject&, GameObject&) { b.transform().SetLocalEulerAngles({0, 90, 0}); }, 0},
      {"the wall's own placement", [](GameObject&, GameObject&, GameObject& w, GameObject&) { w.transform().SetPosition({0, 0, 6}); }, 5.5f},
      {"re-parented", [](GameObject&, GameObject&, GameObject& w, GameObject& o) { w.SetParent(&o, false); }, 12.5f},
      {"its size", [](GameObject&, GameObject&, GameObject& w, GameObject&) { w.GetComponent<BoxCollider>()->size = {4, 4, 3}; }, 8.5f},
      {"its centre", [](GameObject&, GameObject&, GameObject& w, GameObject&) { w.GetComponent<BoxCollider>()->center = {0, 0, -2}; }, 7.5f},
      {"made a trigger", [](GameObject&, GameObject&, GameObject& w, GameObject&) { w.GetComponent<BoxCollider>()->isTrigger = true; }, 0},
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld test;
    engine::World& w = test.world();
    GameObject* root = w.CreateObject("City");
    GameObject* block = w.CreateObject("Block", root);
    GameObject* wall = w.CreateObject("Wall", block);
    wall->transform().SetLocalPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
    // Has no collider, so it cannot be hit itself; it only serves as the new parent in the
    // re-parenting case.
    GameObject* other = w.CreateObject("Other");
    other->transform().SetPosition({0, 0, 3});
    // Several steps without any change, so that the wall is settled in physics and the change has
    // to be noticed on its own.
    test.Frames(3, kStep);
    c.apply(*root, *block, *wall, *other);
    // A single step: a change that arrived a step late would fail here.
    test.Frames(1, kStep);
    ExpectHitAlongZ(w, c.distance, c.change);
  }
}

TEST_F(PhysicsBodies, AColliderAddedAboveAnotherFollowsTheMovesOfItsObject) {
  // The block stands above the wall's collider before it gets one of its own: when the
  // city moves, both colliders go with it.
  limo::testing::TestWorld test;
  engine::World& w = test.world();
  GameObject* root = w.CreateObject("City");
  GameObject* block = w.CreateObject("Block", root);
  GameObject* wall = w.CreateObject("Wall", block);
  wall->transform().SetLocalPosition({0, 0, 10});
  wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
  test.Frames(3, kStep);
  // Added after the wall's collider has been through three steps, so the parent's collider is the
  // newer of the two.
  auto* roof = block->AddComponent<BoxCollider>();
  roof->size = {4, 4, 1};
  // The offset puts the roof 10 m behind the wall on the same line, so that rays with different
  // starting points can tell them apart.
  roof->center = {0, 0, 20};
  test.Frames(3, kStep);
  root->transform().Translate({30, 0, 0});
  test.Frames(1, kStep);
  RaycastHit hit;
  // Starts at z 15, behind the wall, so only the roof can answer: its near face is at 20 - 0.5 =
  // 19.5, which is 4.5 m away.
  ASSERT_TRUE(PhysicsWorld::Of(w).Raycast({30, 0, 15}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider.get(), roof);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  ASSERT_TRUE(PhysicsWorld::Of(w).Raycast({30, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
  // The line where the roof stood before the move. Both boxes now span x 28 to 32, so a hit here
  // would mean a stale placement.
  EXPECT_FALSE(PhysicsWorld::Of(w).Raycast({0, 0, 15}, {0, 0, 1}, 100, engine::kAllLayers, hit));
}

// The same for a part of a body: the step reads the body's pose and its parts'
// placements on it only where something changed, on the part, on the body or above it.
TEST_F(PhysicsBodies, ABodysPartIsWhereTheLastChangeOfItsSceneLeftIt) {
  struct Case {
    const char* change;
    std::function<void(GameObject& carrier, GameObject& car, GameObject& part, GameObject& other)> apply;
    float distance;  // along +Z from the origin to the part's near face, 0: no hit
  };
  // The part's near face starts at 9.5. Moving the body to z 6 carries the part to 16 and its face
  // to 15.5, while moving the part on the body to 6 gives 5.5. Once re-parented, the part no
  // longer belongs to the car and stands at 3 + 10, with its face at 12.5.
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, 9.5f},
      {"the carrier moved", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().Translate({0, 0, 5}); }, 14.5f},
      {"the carrier scaled", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().SetLocalScale({1, 1, 2}); }, 19.0f},
      {"the body moved", [](GameObject&, GameObject& c, GameObject&, GameObject&) { c.transform().SetPosition({0, 0, 6}); }, 15.5f},
      {"the body turned away", [](GameObject&, GameObject& c, GameObject&, GameObject&) { c.transform().SetLocalEulerAngles({0, 90, 0}); }, 0},
      {"the part moved on the body", [](GameObject&, GameObject&, GameObject& p, GameObject&) { p.transform().SetLocalPosition({0, 0, 6}); }, 5.5f},
      {"the part re-parented", [](GameObject&, GameObject&, GameObject& p, GameObject& o) { p.SetParent(&o, false); }, 12.5f},
  };
  for (const Case& c : cases) {
    limo::testing::TestWorld test;
    engine::World& w = test.world();
    GameObject* carrier = w.CreateObject("Carrier");
    GameObject* car = w.CreateObject("Car", carrier);
    // Kinematic, so that gravity does not pull the car off the ray and its pose comes from the
    // transforms alone.
    car->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* part = w.CreateObject("Part", car);
    part->transform().SetLocalPosition({0, 0, 10});
    part->AddComponent<BoxCollider>()->size = {4, 4, 1};
    GameObject* other = w.CreateObject("Other");
    other->transform().SetPosition({0, 0, 3});
    test.Frames(3, kStep);
    c.apply(*carrier, *car, *part, *other);
    test.Frames(1, kStep);
    ExpectHitAlongZ(w, c.distance, c.change, "Part");
  }
}

// A moving car carries its parts and its sensor: each step reads the car's pose once and
// places the parts from where they stood on it. Whatever changes on a part, on the car or
// above it while the car keeps moving must reach that step and every one after it.
TEST_F(PhysicsBodies, APartOfAMovingBodyIsWhereTheLastChangeOfItsSceneLeftIt) {
  using Apply = std::function<void(limo::testing::TestWorld&, GameObject& carrier, GameObject& car, GameObject& part,
                                   GameObject& other)>;
  struct Case {
    const char* change;
    // Gets the test world too, because one of the cases has to run a step in the middle of its
    // change.
    Apply apply;
    float distance;  // along +Z from the origin to the part's near face, 0: no hit
  };
  // Turning the part by 90 degrees on the body brings its 4 m width along the ray, so the near
  // face is at 10 - 2 = 8. Scaling the body doubles both the offset and the thickness: 20 - 1 =
  // 19.
  const Case cases[] = {
      {"nothing", [](auto&, GameObject&, GameObject&, GameObject&, GameObject&) {}, 9.5f},
      {"the carrier moved", [](auto&, GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().Translate({0, 0, 5}); }, 14.5f},
      {"the carrier scaled", [](auto&, GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().SetLocalScale({1, 1, 2}); }, 19.0f},
      {"the body scaled", [](auto&, GameObject&, GameObject& c, GameObject&, GameObject&) { c.transform().SetLocalScale({1, 1, 2}); }, 19.0f},
      {"the body turned away", [](auto&, GameObject&, GameObject& c, GameObject&, GameObject&) { c.transform().SetLocalEulerAngles({0, 90, 0}); }, 0},
      {"the part moved on the body", [](auto&, GameObject&, GameObject&, GameObject& p, GameObject&) { p.transform().SetLocalPosition({0, 0, 6}); }, 5.5f},
      {"the part turned on the body", [](auto&, GameObject&, GameObject&, GameObject& p, GameObject&) { p.transform().SetLocalEulerAngles({0, 90, 0}); }, 8.0f},
      {"the part re-parented", [](auto&, GameObject&, GameObject&, GameObject& p, GameObject& o) { p.SetParent(&o, false); }, 12.5f},
      {"the part switched off, moved and on again",
       [](limo::testing::TestWorld& t, GameObject&, GameObject&, GameObject& p, GameObject&) {
         p.GetComponent<BoxCollider>()->SetEnabled(false);
         // This step runs without the part. It is then moved while switched off, so its return has
         // to use the new offset and not the one remembered from before.
         t.Frames(1, kStep);
         p.transform().SetLocalPosition({0, 0, 6});
         p.GetComponent<BoxCollider>()->SetEnabled(true);
       },
       5.5f},
  };
  // Solid parts and sensors both go through the whole table, since both have to follow the car.
  for (const bool trigger : {false, true}) {
    for (const Case& c : cases) {
      const std::string label = std::string(trigger ? "sensor: " : "solid part: ") + c.change;
      limo::testing::TestWorld test;
      engine::World& w = test.world();
      GameObject* carrier = w.CreateObject("Carrier");
      GameObject* car = w.CreateObject("Car", carrier);
      car->AddComponent<Rigidbody>()->isKinematic = true;
      GameObject* part = w.CreateObject("Part", car);
      part->transform().SetLocalPosition({0, 0, 10});
      auto* box = part->AddComponent<BoxCollider>();
      box->size = {4, 4, 1};
      box->isTrigger = trigger;
      GameObject* other = w.CreateObject("Other");
      other->transform().SetPosition({0, 0, 3});
      // The car rises 5 cm a frame: never far enough to leave the ray at the origin.
      auto drive = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
          // By the last ray the car has risen 5 × 0.05 = 0.25 m, while the part reaches 2 m above
          // and below its centre. The move precedes the step, so the car is in motion in each step
          // that `drive` runs.
          car->transform().Translate({0, 0.05f, 0});
          test.Frames(1, kStep);
        }
      };
      drive(3);
      c.apply(test, *carrier, *car, *part, *other);
      drive(1);
      // The first pass checks the step right after the change, the second the one after it, where
      // an outdated offset on the car could come back.
      for (int after = 0; after < 2; ++after) {
        RaycastHit hit;
        // The last argument lets the ray hit triggers, so the same cast serves for the solid part
        // and the sensor.
        const bool found = PhysicsWorld::Of(w).Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit, true);
        ASSERT_EQ(found, c.distance > 0) << label << ", step " << after;
        if (found) {
          EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << label << ", step " << after;
          EXPECT_EQ(hit.collider.get(), box) << label << ", step " << after;
        }
        drive(1);
      }
    }
  }
}

// Lines up three walls on +Z, each 1 m thick: a trigger with its near face at 1.5, then Near at
// 4.5 and Far at 9.5. Far alone is on layer 3, so the mask, the trigger flag and the range each
// decide which one answers.
class PhysicsRaycast : public PhysicsBodies {
 protected:
  void SetUp() override {
    near_ = Wall("Near", 5, 0);
    far_ = Wall("Far", 10, 3);
    sensor_ = Wall("Sensor", 2, 0);
    sensor_->GetComponent<BoxCollider>()->isTrigger = true;
  }
  // The walls reach 2 m to each side of the axis, so a ray more than 2 m above or beside it passes
  // them by.
  GameObject* Wall(const char* name, float z, int layer) {
    GameObject* w = world().CreateObject(name);
    w->layer = layer;
    w->transform().SetPosition({0, 0, z});
    w->AddComponent<BoxCollider>()->size = {4, 4, 1};
    return w;
  }
  GameObject* near_;
  GameObject* far_;
  GameObject* sensor_;
};

TEST_F(PhysicsRaycast, ReturnsTheNearestColliderTheMaskAllows) {
  struct Case {
    int mask;
    bool hitTriggers;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
  };
  // With layer 3 alone the nearer walls are skipped and not treated as a block. The sensor is on
  // layer 0, so allowing triggers does not bring it back under that mask. A range of 4 m ends
  // before Near's face at 4.5.
  const Case cases[] = {
      {engine::kAllLayers, false, 100, "Near", 4.5f},
      {engine::kAllLayers, true, 100, "Sensor", 1.5f},
      {1 << 3, false, 100, "Far", 9.5f},
      {1 << 3, true, 100, "Far", 9.5f},
      {1 << 5, false, 100, nullptr, 0},
      {engine::kAllLayers, false, 4.0f, nullptr, 0},
  };
  Steps(1);
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 3 on purpose: range and distance must still be in metres. Were they
    // in multiples of the direction, Near would be reported at 1.5.
    bool found = physics().Raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.mask, hit, c.hitTriggers);
    ASSERT_EQ(found, c.expected != nullptr) << c.mask << " " << c.hitTriggers << " " << c.maxDistance;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    // The normal points back at the ray, out of the face that was hit.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  }
}

TEST_F(PhysicsRaycast, SeesCollidersAddedOrRemovedSinceTheLastStep) {
  Steps(1);
  // No step runs between this and the ray, so the query itself has to take the change into
  // account.
  near_->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");

  // Its near face is at 6.5, between the switched-off Near and Far, so it has to take over from
  // Far at once.
  Wall("New", 7, 0);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "New");
}

TEST_F(PhysicsRaycast, NamesTheChildColliderOfABodyAndItsBody) {
  GameObject* car = world().CreateObject("Car");
  car->transform().SetPosition({0, 0, -6});
  auto* rb = car->AddComponent<Rigidbody>();
  // Keeps the car where it was placed, so that both rays below meet it.
  rb->useGravity = false;
  car->AddComponent<BoxCollider>()->size = {1, 1, 1};
  GameObject* roof = world().CreateObject("Roof", car);
  // At 3 m the roof is clear of the car's own box, which ends at 0.5, and of the walls, which end
  // at 2.
  roof->transform().SetLocalPosition({0, 3, 0});
  roof->AddComponent<BoxCollider>()->size = {1, 1, 1};
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 3, -10}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Roof");
  // The collider sits on the child, but the body is the one of its parent.
  EXPECT_EQ(hit.rigidbody(), rb);
  ASSERT_TRUE(physics().Raycast({0, 0, -10}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Car");
}

TEST_F(PhysicsRaycast, FindsAStaticColliderWhereItWalkedToAndNotWhereItStood) {
  // A walker (static sphere, 0.4 m) off the walls' line steps 3 m along X in 2 cm steps,
  // each followed by a physics step, as a script moves it.
  GameObject* walker = world().CreateObject("Walker");
  walker->transform().SetPosition({0, 0, 20});
  walker->AddComponent<SphereCollider>()->radius = 0.4f;
  Steps(1);
  // Each move is far smaller than the sphere, but together they take it right out of its first
  // place. Ignoring small moves one by one would leave it behind.
  for (int i = 1; i <= 150; ++i) {
    walker->transform().SetPosition({0.02f * i, 0, 20});
    Steps(1);
  }
  RaycastHit hit;
  // Starts behind all the walls, the last of which ends at 10.5. The sphere's near side is at 20 -
  // 0.4 = 19.6.
  ASSERT_TRUE(physics().Raycast({3, 0, 15}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Walker");
  EXPECT_NEAR(hit.point.z, 19.6f, 1e-4f);
  // The sphere now spans x 2.6 to 3.4, so its starting line is empty. The message reads `hit` only
  // when the check fails, and then there is a hit to name.
  EXPECT_FALSE(physics().Raycast({0, 0, 15}, {0, 0, 1}, 100, engine::kAllLayers, hit)) << hit.collider->gameObject().name;
}

TEST_F(PhysicsRaycast, HitsTheTrianglesOfAMesh) {
  GameObject* ramp = world().CreateObject("Ramp");
  ramp->transform().SetPosition({0, -10, 0});
  // A flat square of two triangles. Their vertex order makes both face up: for 0, 2, 1 the product
  // (10, 0, 10) × (10, 0, 0) is (0, 100, 0).
  ramp->AddComponent<engine::MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                       {0, 2, 1, 0, 3, 2});
  Steps(1);
  RaycastHit hit;
  // The point x 1, z 1 lies on the diagonal that the two triangles share, so a hit on the edge has
  // to count. The ray comes from above, against the normals.
  ASSERT_TRUE(physics().Raycast({1, -5, 1}, {0, -1, 0}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ramp");
  EXPECT_NEAR(hit.point.y, -10.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

/// A scatter of upright boxes and spheres over a city-sized ground, and the nearest hit
/// of a ray on them found by trying every one.
class PhysicsRayScatter : public PhysicsBodies {
 protected:
  // Keeps the size next to the object so that `Nearest` can work out the geometry without asking
  // the colliders. The position is read afresh from the transform, so moved shapes need no update
  // here.
  struct Shape {
    GameObject* object;
    bool sphere;
    Vec3 size;  // the box's, or the sphere's diameter on X
  };

  /// A repeatable draw in [low, high).
  float Draw(float low, float high) {
    // A linear congruential step modulo 2^64. Its upper 24 bits are used, as many as a float holds
    // exactly, so the largest fraction, (2^24 - 1) / 2^24, is still below 1.
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
    return low + (high - low) * static_cast<float>(seed_ >> 40) / static_cast<float>(1ull << 24);
  }
  // The braces matter: they fix the order of the draws from left to right, which plain function
  // arguments would not, so the same seed gives the same points with every compiler.
  Vec3 DrawPoint(float reach) { return {Draw(-reach, reach), Draw(0, 12), Draw(-reach, reach)}; }

  void Scatter(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* o = world().CreateObject("Shape" + std::to_string(i));
      // The shapes get no rotation and no Rigidbody. `Nearest` relies on the first, since it
      // treats boxes as aligned with the axes.
      o->transform().SetPosition(DrawPoint(400));
      bool sphere = i % 5 == 0;
      Vec3 size = sphere ? Vec3::One() * Draw(1, 8) : Vec3{Draw(0.5f, 30), Draw(0.5f, 10), Draw(0.5f, 30)};
      if (sphere) {
        o->AddComponent<SphereCollider>()->radius = size.x / 2;
      } else {
        o->AddComponent<BoxCollider>()->size = size;
      }
      shapes_.push_back({o, sphere, size});
    }
  }

  /// Metres to the nearest active shape along the ray, or a negative number; rays that
  /// start inside a shape do not see it.
  float Nearest(Vec3 origin, Vec3 dir, float maxDistance, std::string& name) const {
    // A negative value means nothing found so far. `name` is written only together with a hit, so
    // after a miss the caller's string is unchanged.
    float best = -1;
    for (const Shape& s : shapes_) {
      if (!s.object->activeInHierarchy()) continue;
      Vec3 c = s.object->transform().position();
      float t = -1;
      if (s.sphere) {
        float r = s.size.x / 2;
        Vec3 o = origin - c;
        // Solves t² + 2bt + q = 0 for the distance, which holds only for a `dir` of unit length. A
        // sphere of radius 1 centred 10 m ahead gives b = -10, q = 99 and disc = 1, so t = 10 - 1
        // = 9. A q of 0 or less means that the ray starts on or in the sphere.
        float b = engine::Dot(o, dir), q = engine::Dot(o, o) - r * r, disc = b * b - q;
        if (q > 0 && disc >= 0) t = -b - std::sqrt(disc);
      } else {
        // A box is where three slabs overlap: the ray is inside from the latest entry to the
        // earliest exit, and misses if it leaves one slab before entering another.
        float enter = -1e30f, leave = 1e30f;
        for (int axis = 0; axis < 3; ++axis) {
          float o = axis == 0 ? origin.x : axis == 1 ? origin.y : origin.z;
          float d = axis == 0 ? dir.x : axis == 1 ? dir.y : dir.z;
          float lo = (axis == 0 ? c.x : axis == 1 ? c.y : c.z) - (axis == 0 ? s.size.x : axis == 1 ? s.size.y : s.size.z) / 2;
          float hi = lo + (axis == 0 ? s.size.x : axis == 1 ? s.size.y : s.size.z);
          // A ray parallel to this slab cannot be divided by its direction. It is either within
          // the slab all along, which sets no limit, or outside it, and then the huge entry
          // exceeds the exit that another axis sets.
          if (d == 0) {
            if (o < lo || o > hi) enter = 1e30f;
            continue;
          }
          float t1 = (lo - o) / d, t2 = (hi - o) / d;
          enter = std::max(enter, std::min(t1, t2));
          leave = std::min(leave, std::max(t1, t2));
        }
        // A negative entry means that the box is behind the origin or around it; neither counts as
        // a hit.
        if (enter >= 0 && enter <= leave) t = enter;
      }
      // This also drops spheres behind the origin, whose t is negative. At equal distances the
      // strict comparison keeps the shape that was added first.
      if (t >= 0 && t <= maxDistance && (best < 0 || t < best)) {
        best = t;
        name = s.object->name;
      }
    }
    return best;
  }

  /// Casts rays from all over (some from outside the scatter, some straight down or
  /// level) and checks each against the search over every shape.
  void ExpectNearestHits(const char* when) {
    for (int i = 0; i < 400; ++i) {
      Vec3 origin = DrawPoint(i % 3 == 0 ? 700 : 420);
      Vec3 dir = i % 7 == 0   ? Vec3{0, -1, 0}
                 : i % 7 == 1 ? Vec3{Draw(-1, 1), 0, Draw(-1, 1)}
                              : Vec3{Draw(-1, 1), Draw(-0.3f, 0.1f), Draw(-1, 1)};
      // The last 100 rays make sure that there are hits to compare even when shapes lie far apart.
      // With 400 shapes the index picks 0, 4, 8 and so on up to 396, switched-off ones included.
      if (i >= 300) {
        // Aimed at a shape, wherever it is, from 60 m off.
        Vec3 at = shapes_[static_cast<std::size_t>(i - 300) * shapes_.size() / 100].object->transform().position();
        origin = at + Vec3{Draw(-60, 60), Draw(-2, 2), Draw(-60, 60)};
        dir = at - origin;
      }
      // Needed for `Nearest`, which takes `dir` as a unit vector and its results as metres.
      dir = dir.Normalized();
      // Every fourth ray is short, so that shapes lying just beyond the range have to be turned
      // down as well.
      float maxDistance = i % 4 == 0 ? 60.0f : 2000.0f;
      std::string expected;
      float distance = Nearest(origin, dir, maxDistance, expected);
      RaycastHit hit;
      bool found = physics().Raycast(origin, dir, maxDistance, engine::kAllLayers, hit);
      // Stops this round at the first disagreement about whether there is a hit; the number of the
      // ray is enough to repeat it, since the draws are fixed.
      ASSERT_EQ(found, distance >= 0) << when << ": ray " << i << " expected " << expected;
      if (!found) continue;
      EXPECT_EQ(hit.collider->gameObject().name, expected) << when << ": ray " << i;
      // The margin grows with the distance because float rounding does: about 1.2 mm at 10 m, but
      // 41 mm at 2000 m.
      EXPECT_NEAR(hit.distance, distance, 1e-3f + distance * 2e-5f) << when << ": ray " << i;
    }
  }

  // Every test starts from the same seed, and all draws share this one sequence: adding or
  // removing a draw changes every shape and ray after it.
  std::uint64_t seed_ = 7;
  std::vector<Shape> shapes_;
};

TEST_F(PhysicsRayScatter, TheNearestHitOfEveryRayIsTheOneASearchOverAllCollidersFinds) {
  Scatter(400);
  Steps(1);
  ExpectNearestHits("placed");

  // Moved by hand: some a little, some across the city, a few far beyond it.
  for (std::size_t i = 0; i < shapes_.size(); i += 3) {
    // Every third shape moves; of those, every tenth may go up to 3 km away on each axis, while
    // the others slide at most 40 m along X.
    Vec3 to = i % 30 == 0 ? DrawPoint(3000) : shapes_[i].object->transform().position() + Vec3{Draw(-40, 40), 0, 0};
    shapes_[i].object->transform().SetPosition(to);
  }
  Steps(1);
  ExpectNearestHits("moved");

  // Many far beyond it.
  for (std::size_t i = 1; i < shapes_.size(); i += 5) shapes_[i].object->transform().SetPosition(DrawPoint(3000));
  Steps(1);
  ExpectNearestHits("moved far");

  // Switched off, and others off and on again.
  for (std::size_t i = 1; i < shapes_.size(); i += 4) shapes_[i].object->SetActive(false);
  // These indices are even and the ones switched off above are odd, so the two groups do not meet.
  // Going off and on between two steps must leave the shape findable just once more, at its place.
  for (std::size_t i = 2; i < shapes_.size(); i += 6) {
    shapes_[i].object->SetActive(false);
    shapes_[i].object->SetActive(true);
  }
  Steps(1);
  ExpectNearestHits("switched");
}

TEST_F(PhysicsRayScatter, OfTwoHitsAsNearTheColliderEnabledFirstWins) {
  // Two boxes with the same face towards the ray, one spanning far more cells.
  auto box = [this](const char* name, Vec3 size) {
    GameObject* o = world().CreateObject(name);
    // Shifting by half the depth puts the near face at z 50 whatever the size, so both boxes are
    // hit at the same distance.
    o->transform().SetPosition({0, 0, 50 + size.z / 2});
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  };
  GameObject* wide = box("Wide", {400, 4, 1});
  box("Narrow", {1, 1, 1});
  Steps(1);
  RaycastHit hit;
  // Both boxes are hit at 50 m, so distance cannot decide between them and the order of enabling
  // has to.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wide");
  // Enabled again, it counts as enabled last.
  wide->SetActive(false);
  wide->SetActive(true);
  Steps(1);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
  // The geometry is the same as before; only the order has changed, so neither size nor order of
  // creation may decide the tie.
  EXPECT_EQ(hit.collider->gameObject().name, "Narrow");
}

TEST_F(PhysicsRayScatter, AStaticColliderAnswersToTheLayerItIsOnNow) {
  GameObject* wall = world().CreateObject("Wall");
  wall->transform().SetPosition({0, 0, 10});
  wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
  Steps(1);
  RaycastHit hit;
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kDefaultRaycastLayers, hit));
  // No step follows: the mask is tested against the layer as it is when the ray is cast.
  wall->layer = engine::kIgnoreRaycastLayer;
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kDefaultRaycastLayers, hit));
  // The collider is still there for a mask that includes its layer, so the miss above came from
  // the layer alone.
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
}

}  // namespace
