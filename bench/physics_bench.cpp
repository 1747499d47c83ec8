// Cost of one physics step in a city: the player's limousine driving, 100 kinematic
// traffic cars on their loops with a sensor each, and 2,000 static buildings. The same
// scene is also stepped by Bullet alone, so that the engine's overhead reads as the
// ratio of the two.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/waypoint_path.h"
#include "engine/physics/wheel_collider.h"

namespace physics_bench {
namespace {

using engine::Vec3;

// Lays out one City per benchmark and hands it either to BuildEngineCity, which turns it into
// objects and components of an engine world, or to RawCity, which makes the matching Bullet
// objects. Each benchmark runs its warm-up steps untimed, then times single steps of kStep
// seconds. RawCity::Step moves the traffic, updates the vehicle, steps the world and reads the
// contacts itself, where the engine benchmark calls only World::Step. Sizes and offsets of the
// cars, sensors and limousine are written out in both builders, so a change to one needs the same
// change in the other.
constexpr float kStep = 0.02f;
constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 buildings
constexpr float kBlock = 30.0f;
constexpr float kBuilding = 20.0f;
constexpr int kTraffic = 100;
constexpr float kTrafficSpeed = 10.0f;
// Two seconds of simulated time (100 × 0.02), run before timing so that the start from rest is not
// measured.
constexpr int kWarmUpSteps = 100;

/// The city's layout, shared by both versions: buildings on a grid with roads between
/// them, an open square in the middle where the limousine circles, and each traffic
/// car on the road loop around a block of its own.
struct City {
  struct Building {
    Vec3 centre;
    Vec3 size;
  };
  std::vector<Building> buildings;
  std::vector<std::vector<Vec3>> loops;

  City() {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        float x = (c - kColumns / 2) * kBlock, z = (r - kRows / 2) * kBlock;
        // Catches the nine buildings whose x and z are each -30, 0 or 30. They move to x = 1970 to
        // 2030 instead of being dropped, so the count stays 2,000.
        if (std::fabs(x) < 40 && std::fabs(z) < 40) x += 2000;  // keep the square clear
        // Heights run from 10 to 29 and are the same on every run: r = 2, c = 3 gives 53 % 20 =
        // 13, so 23 high with its centre at 11.5.
        float height = 10.0f + static_cast<float>((r * 7 + c * 13) % 20);
        buildings.push_back({{x, height / 2, z}, {kBuilding, height, kBuilding}});
      }
    }
    for (int i = 0; i < kTraffic; ++i) {
      // Around the building at (x, z), along the middle of the roads.
      float x = ((i % 10) - 5) * kBlock * 3, z = ((i / 10) - 5) * kBlock * 3;
      // Buildings are 30 apart and 20 wide, which leaves roads from 10 to 20 off a building's
      // centre; 15 is their middle. Each side of the loop is then exactly kBlock long, which
      // MoveTraffic relies on.
      float h = kBlock / 2;
      loops.push_back({{x - h, 0.75f, z - h}, {x - h, 0.75f, z + h}, {x + h, 0.75f, z + h}, {x + h, 0.75f, z - h}});
    }
  }
};

// Front pair first, then the rear pair: BuildLimo steers indices below 2 and drives the others, so
// the order matters.
const Vec3 kWheelMounts[] = {{-0.85f, 0.35f, 1.75f}, {0.85f, 0.35f, 1.75f}, {-0.85f, 0.35f, -1.75f},
                             {0.85f, 0.35f, -1.75f}};

// --- The engine's version ---

void BuildEngineCity(engine::World& world, const City& city) {
  engine::GameObject* ground = world.CreateObject("Ground");
  // The slab is 1 thick, so its top lies at y = 0.
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->size = {4000, 1, 4000};
  engine::GameObject* blocks = world.CreateObject("City");
  for (const auto& b : city.buildings) {
    engine::GameObject* o = world.CreateObject("Building", blocks);
    o->transform().SetPosition(b.centre);
    o->AddComponent<engine::BoxCollider>()->size = b.size;
  }
  for (const auto& loop : city.loops) {
    engine::GameObject* path = world.CreateObject("Path");
    for (Vec3 p : loop) world.CreateObject("Waypoint", path)->transform().SetPosition(p);
    auto* waypoints = path->AddComponent<engine::WaypointPath>();
    waypoints->loop = true;
    engine::GameObject* car = world.CreateObject("Traffic");
    car->transform().SetPosition(loop[0]);
    car->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.5f, 4.2f};
    car->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* follower = car->AddComponent<engine::PathFollower>();
    follower->path = waypoints;
    follower->speed = kTrafficSpeed;
    engine::GameObject* sensor = world.CreateObject("Sensor", car);
    sensor->transform().SetLocalPosition({0, 0, 4});
    auto* zone = sensor->AddComponent<engine::BoxCollider>();
    zone->size = {2.5f, 2, 4};
    zone->isTrigger = true;
  }
  engine::GameObject* limo = world.CreateObject("Limo");
  limo->transform().SetPosition({0, 0.25f, 0});
  limo->AddComponent<engine::Rigidbody>()->mass = 2000;
  auto* shell = limo->AddComponent<engine::BoxCollider>();
  shell->size = {1.9f, 1.0f, 5.5f};
  shell->center = {0, 0.6f, 0};
  for (Vec3 m : kWheelMounts) {
    engine::GameObject* mount = world.CreateObject("Wheel", limo);
    mount->transform().SetLocalPosition(m);
    mount->AddComponent<engine::WheelCollider>();
  }
  auto* controller = limo->AddComponent<engine::VehicleController>();
  // Both inputs are set once and held, so the load stays alike from step to step.
  controller->gasInput = 0.3f;
  controller->steerInput = 1.0f;
}

void BM_PhysicsStepEngine(benchmark::State& state) {
  City city;
  engine::World world;
  BuildEngineCity(world, city);
  for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kStep);
  for (auto _ : state) world.Step(kStep);
}
BENCHMARK(BM_PhysicsStepEngine)->Unit(benchmark::kMicrosecond);

// --- Bullet alone ---

/// The same scene in bare Bullet, set up the way one would by hand: sleeping static
/// buildings, kinematic cars moved along their loops each step, sensors as
/// no-response objects following them, collision groups in place of our pair filter,
/// and the contact manifolds read after each step.
class RawCity {
 public:
  explicit RawCity(const City& city) : loops_(city.loops) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounding boxes of active objects only, which spares the sleeping
    // buildings. Anything moved by hand must therefore stay active.
    world_.setForceUpdateAllAabbs(false);
    Static(btVector3(0, -0.5f, 0), Box(btVector3(2000, 0.5f, 2000)));
    for (const auto& b : city.buildings) {
      Static(btVector3(b.centre.x, b.centre.y, b.centre.z), Box(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
    }
    // Bullet boxes take half extents: the engine's 1.8 × 1.5 × 4.2 car becomes 0.9, 0.75, 2.1.
    btCollisionShape* carShape = Box(btVector3(0.9f, 0.75f, 2.1f));
    btCollisionShape* sensorShape = Box(btVector3(1.25f, 1, 2));
    for (std::size_t i = 0; i < loops_.size(); ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, carShape);
      auto car = std::make_unique<btRigidBody>(info);
      // Zero mass makes the body static at construction. This replaces that flag and has to come
      // before addRigidBody, which puts static bodies to sleep.
      car->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      car->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(car.get(), kKinematic, kDynamic | kSensor);
      auto sensor = std::make_unique<btCollisionObject>();
      sensor->setCollisionShape(sensorShape);
      sensor->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      sensor->setActivationState(DISABLE_DEACTIVATION);
      world_.addCollisionObject(sensor.get(), kSensor, kStatic | kKinematic | kDynamic | kSensor);
      cars_.push_back(std::move(car));
      sensors_.push_back(std::move(sensor));
      progress_.push_back(0);
    }
    BuildLimo();
  }
  // The world holds plain pointers and, being declared before the objects, is destroyed after
  // them, so they must be taken out first. Going from the back keeps every index valid while the
  // array shrinks.
  ~RawCity() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
      world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }
  }
  RawCity(const RawCity&) = delete;
  RawCity& operator=(const RawCity&) = delete;

  void Step() {
    MoveTraffic();
    vehicle_->updateVehicle(kStep);
    // Zero substeps makes Bullet take one step of exactly kStep. With its default 1/60 s substeps,
    // 0.02 s would leave a remainder and some calls would do twice the work.
    world_.stepSimulation(kStep, 0);
    ReadContacts();
  }

 private:
  // One bit per group. A pair is tested only if each side's mask holds the other's group: cars
  // leave out kStatic and kKinematic, so they are never tested against buildings or each other.
  enum Group : int { kStatic = 1, kKinematic = 2, kSensor = 4, kDynamic = 8 };

  // Keeps ownership in shapes_ and returns a plain pointer, which stays good when the vector grows
  // because only the unique_ptrs move.
  btCollisionShape* Box(btVector3 half) {
    shapes_.push_back(std::make_unique<btBoxShape>(half));
    return shapes_.back().get();
  }
  void Static(btVector3 at, btCollisionShape* shape) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    // The pose must be set before the object is added: its bounding box is computed then and not
    // refreshed while it sleeps.
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(o.get(), kStatic, kDynamic | kSensor);
    statics_.push_back(std::move(o));
  }

  void BuildLimo() {
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)),
                            Box(btVector3(0.95f, 0.5f, 2.75f)));
    btVector3 inertia;
    compound->calculateLocalInertia(2000, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(2000, nullptr, compound.get(), inertia);
    limo_ = std::make_unique<btRigidBody>(info);
    limo_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)));
    limo_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(limo_.get(), kDynamic, kStatic | kKinematic | kSensor | kDynamic);
    shapes_.push_back(std::move(compound));
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet multiplies suspension forces by the chassis mass, so spring and damper are divided by
    // it here: 17.5 and 2.25.
    tuning.m_suspensionStiffness = 35000.0f / 2000;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping = 4500.0f / 2000;
    tuning.m_maxSuspensionTravelCm = 30;
    tuning.m_frictionSlip = 1.6f;
    tuning.m_maxSuspensionForce = 1e9f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, limo_.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      Vec3 m = kWheelMounts[i];
      vehicle_->addWheel(btVector3(m.x, m.y, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f, tuning, i < 2);
      // Steering and engine force stay on the wheels until changed, so Step does not set them
      // again.
      vehicle_->setSteeringValue(i < 2 ? 0.6f : 0.0f, i);
      vehicle_->applyEngineForce(i < 2 ? 0.0f : 1500.0f, i);
    }
  }

  void MoveTraffic() {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
      const auto& loop = loops_[i];
      float& along = progress_[i];
      // A lap is 4 × 30 = 120 and a step adds 0.2, so it takes 600 steps. The wrap keeps `along`
      // below 120 and `leg` within 0 to 3; at 75, leg is 2 and the car is halfway from corner 2 to
      // corner 3.
      along = std::fmod(along + kTrafficSpeed * kStep, 4 * kBlock);
      int leg = static_cast<int>(along / kBlock);
      Vec3 from = loop[leg], to = loop[(leg + 1) % 4];
      Vec3 at = Lerp(from, to, (along - leg * kBlock) / kBlock);
      Vec3 heading = (to - from).Normalized();
      // Yaw from +z towards +x: 0 on the first leg, a quarter turn on the second. The car turns at
      // once at a corner.
      btQuaternion facing(btVector3(0, 1, 0), std::atan2(heading.x, heading.z));
      btTransform pose(facing, btVector3(at.x, at.y, at.z));
      cars_[i]->setWorldTransform(pose);
      // Multiplying on the right applies the offset in the car's own frame, so the sensor stays 4
      // ahead whichever way it faces.
      sensors_[i]->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 4)));
    }
  }

  void ReadContacts() {
    int touching = 0;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      // Manifolds can also keep points that are close but apart; a negative distance means real
      // overlap.
      for (int p = 0; p < manifold->getNumContacts(); ++p) touching += manifold->getContactPoint(p).getDistance() < 0;
    }
    // Keeps the compiler from dropping the count, and the reading with it, as unused.
    benchmark::DoNotOptimize(touching);
  }

  std::vector<std::vector<Vec3>> loops_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Takes pointers to the four members above, so it must be declared after them.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> cars_;
  std::vector<std::unique_ptr<btCollisionObject>> sensors_;
  std::vector<float> progress_;
  std::unique_ptr<btRigidBody> limo_;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  // Points at limo_ and raycaster_, so it is declared last and destroyed first.
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

void BM_PhysicsStepBulletAlone(benchmark::State& state) {
  City city;
  RawCity raw(city);
  for (int i = 0; i < kWarmUpSteps; ++i) raw.Step();
  for (auto _ : state) raw.Step();
}
BENCHMARK(BM_PhysicsStepBulletAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace physics_bench
