// The physics step of the real content: career level 10 of mission mode 1, the
// autopilot driving, its traffic on their paths, the whole city's colliders. Each
// iteration plays one game frame untimed, then times one more physics step: the
// engine's (placements read in, Bullet's step, results written back, contact reports)
// or Bullet's own step of the same world alone. Their ratio is the engine's overhead.
//
//   limo_bench --benchmark_filter=Level10PhysicsStep
#include <benchmark/benchmark.h>

#include "bench/gameplay_run.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames played before timing: the level set up, the autopilot under way.
constexpr int kWarmUpFrames = 120;

void BM_Level10PhysicsStep(benchmark::State& state) {
  const bool engineStep = state.range(0) != 0;
  auto store = engine::MakeMemoryStore();
  limo::bench::GameplayRun run(10, *store);
  if (!run.LoadOrSkip(state)) return;
  engine::World& world = run.world();
  for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kFrame);
  auto& physics = engine::PhysicsWorld::Of(world);
  const float step = engine::Time::fixedDeltaTime();
  // Pairs Bullet looked at closer, summed over the timed steps (reading the count is the
  // size of an array: nothing beside a step).
  double pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.Step(kFrame);
    state.ResumeTiming();
    if (engineStep) {
      physics.FixedStep(world, step);
    } else {
      physics.StepBulletAlone(step);
    }
    pairs += physics.pairCount();
  }
  state.counters["colliders"] = static_cast<double>(world.FindObjectsOfType<engine::Collider>().size());
  state.counters["pairs"] = pairs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Level10PhysicsStep)->ArgName("engine")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
