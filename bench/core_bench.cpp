// Per-frame cost of the engine core: many updating components, many live sequences, and
// the baseline of the first: a plain loop of virtual calls over separately allocated
// objects doing the same work, which the engine's dispatch is measured against.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace core_bench {

class Spinner : public engine::Behaviour {
  LIMO_COMPONENT(Spinner, engine::Behaviour);

 public:
  float angle = 0;
  void Update() override { angle += 90.0f * world()->time().deltaTime; }
  engine::Task Pulse() {
    for (;;) {
      angle += 1;
      co_await engine::NextFrame{};
      co_await engine::WaitForSeconds{0.05f};
    }
  }
};

LIMO_REGISTER(Spinner)
void Spinner::Reflect(engine::TypeBuilder<Spinner>& t) { t.Field("angle", &Spinner::angle); }

namespace {

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("spinner")->AddComponent<Spinner>();
  world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The baseline: what a frame of 10,000 updates costs without an engine around them.
struct PlainUpdatable {
  virtual ~PlainUpdatable() = default;
  virtual void Update(const engine::Time& time) = 0;
};
struct PlainSpinner final : PlainUpdatable {
  float angle = 0;
  void Update(const engine::Time& time) override { angle += 90.0f * time.deltaTime; }
};

void BM_PlainVirtualUpdateLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainUpdatable>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainSpinner>());
  engine::Time time;
  time.deltaTime = 1.0f / 60.0f;
  // Called through a member pointer the optimiser cannot see through: named directly, the
  // one override in this file is inlined into the loop and no virtual call is left, while
  // the engine's calls (to types it cannot know) are real virtual calls.
  void (PlainUpdatable::*update)(const engine::Time&) = &PlainUpdatable::Update;
  benchmark::DoNotOptimize(update);
  for (auto _ : state) {
    for (const auto& o : objects) ((*o).*update)(time);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualUpdateLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithLiveSequences(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = world.CreateObject("pulse")->AddComponent<Spinner>();
    s->SetEnabled(false);  // sequences only: no Update
    s->StartCoroutine(s->Pulse());
  }
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithLiveSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace core_bench
