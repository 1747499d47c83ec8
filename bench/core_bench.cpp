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

// World placements of a leaf seven levels down (a wheel's light under a car under a
// convoy...): its position and rotation read each iteration, unchanged (arg 0) or after
// its root moved (arg 1).
void BM_TransformWorldReads(benchmark::State& state) {
  engine::World world;
  engine::GameObject* root = world.CreateObject("root");
  engine::GameObject* leaf = root;
  for (int i = 0; i < 6; ++i) {
    leaf = world.CreateObject("child", leaf);
    leaf->transform().SetLocalPosition({1, 0.5f, 0});
    leaf->transform().SetLocalEulerAngles({0, 10, 0});
  }
  const bool rootMoves = state.range(0) != 0;
  float x = 0;
  for (auto _ : state) {
    if (rootMoves) root->transform().SetPosition({x += 0.01f, 0, 0});
    benchmark::DoNotOptimize(leaf->transform().position());
    benchmark::DoNotOptimize(leaf->transform().rotation());
  }
}
BENCHMARK(BM_TransformWorldReads)->ArgName("rootMoves")->Arg(0)->Arg(1);

}  // namespace
}  // namespace core_bench
