// Traffic at scale on the real content: career level 10 of mission mode 1, its heavy
// traffic of 100 cars spread along the block circuits, the autopilot driving. The
// baseline is the same level thinned to the traffic of every other level (three cars
// on each of the three circuits that cross the drive), so both runs share the city,
// the route and the player's drive. Each iteration plays one game frame untimed, then
// times one more physics step (placements read in, Bullet's step, results written
// back, contact reports); the ratio of the two runs is what the traffic costs at scale.
// The heavy traffic drives its circuits far from the player without physics, as the
// level sets (traffic:1); traffic:2 keeps all of it on, to show what that saves;
// the baseline (traffic:0) keeps its nine cars' physics on, as the other levels do.
//
//   limo_bench --benchmark_filter=TrafficPhysicsStep
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/gameplay_run.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/names.h"
#include "game/traffic/traffic_generator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames played before timing: the level set up, the autopilot under way.
constexpr int kWarmUpFrames = 120;
// The traffic of every other level: three circuits with three cars each.
constexpr std::size_t kBaselineCircuits = 3;
constexpr std::size_t kBaselinePerCircuit = 3;

/// What is timed: arg 0 of the benchmark.
enum Traffic { kNine = 0, kHeavy = 1, kHeavyAllColliders = 2 };

/// Stops the generator dropping the physics of far circuits and gives every car its
/// body and colliders back, as every other level has them.
void KeepAllColliders(engine::World& world) {
  auto* generator = world.FindObjectOfType<limo::TrafficGenerator>();
  if (generator == nullptr) return;
  generator->StopAllCoroutines();
  for (engine::Rigidbody* b : generator->gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) b->SetEnabled(true);
  for (engine::Collider* c : generator->gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
}

/// Destroys every traffic car but kBaselinePerCircuit, evenly taken, of each of the
/// first kBaselineCircuits paths.
void ThinToBaseline(engine::World& world) {
  auto* generator = world.FindObjectOfType<limo::TrafficGenerator>();
  if (generator == nullptr) return;
  std::vector<std::vector<engine::GameObject*>> byPath(generator->path.size());
  engine::GameObject& traffic = generator->gameObject();
  for (std::size_t i = 0; i < traffic.childCount(); ++i) {
    engine::GameObject* car = traffic.child(i);
    const auto* follower = car->GetComponent<engine::PathFollower>();
    if (!car->CompareTag(limo::tags::kTrafficVehicle) || follower == nullptr) continue;
    for (std::size_t p = 0; p < generator->path.size(); ++p) {
      const engine::GameObject* path = generator->path[p].get();
      if (path != nullptr && follower->path.get() == path->GetComponent<engine::WaypointPath>()) byPath[p].push_back(car);
    }
  }
  for (std::size_t p = 0; p < byPath.size(); ++p) {
    const std::vector<engine::GameObject*>& cars = byPath[p];
    const std::size_t keep = p < kBaselineCircuits ? std::min(kBaselinePerCircuit, cars.size()) : 0;
    for (std::size_t k = 0; k < cars.size(); ++k) {
      const bool kept = keep > 0 && k * keep % cars.size() < keep;
      if (!kept) world.Destroy(cars[k]);
    }
  }
}

std::size_t TrafficCars(const engine::World& world) {
  std::size_t n = 0;
  for (const auto* follower : world.FindObjectsOfType<engine::PathFollower>()) {
    n += follower->gameObject().CompareTag(limo::tags::kTrafficVehicle) ? 1 : 0;
  }
  return n;
}

/// Traffic cars whose rigid body is on.
std::size_t CarsWithPhysics(const engine::World& world) {
  std::size_t n = 0;
  for (const auto* body : world.FindObjectsOfType<engine::Rigidbody>()) {
    n += body->gameObject().CompareTag(limo::tags::kTrafficVehicle) && body->enabled() ? 1 : 0;
  }
  return n;
}

void BM_TrafficPhysicsStep(benchmark::State& state) {
  const auto traffic = static_cast<Traffic>(state.range(0));
  auto store = engine::MakeMemoryStore();
  limo::bench::GameplayRun run(10, *store);
  if (!run.LoadOrSkip(state)) return;
  engine::World& world = run.world();
  if (traffic != kHeavy) KeepAllColliders(world);
  if (traffic == kNine) ThinToBaseline(world);
  for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kFrame);
  auto& physics = engine::PhysicsWorld::Of(world);
  const float step = engine::Time::fixedDeltaTime();
  double withPhysics = 0;
  // Pairs Bullet looked at closer after each timed step.
  double pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.Step(kFrame);
    withPhysics += static_cast<double>(CarsWithPhysics(world));
    state.ResumeTiming();
    physics.FixedStep(world, step);
    pairs += physics.pairCount();
  }
  state.counters["cars"] = static_cast<double>(TrafficCars(world));
  state.counters["near"] = withPhysics / static_cast<double>(state.iterations());
  state.counters["pairs"] = pairs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrafficPhysicsStep)->ArgName("traffic")->Arg(kNine)->Arg(kHeavy)->Arg(kHeavyAllColliders)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
