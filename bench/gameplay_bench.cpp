// The gameplay scene as the player gets it, on the real content:
//   - CareerLevelAutopilot: career level 10 of mission mode 1 played headless from its
//     start to the level-complete screen by the autopilot (frames of 1/60 s, no
//     drawing); `sim_speed` is simulated seconds per wall-clock second;
//   - FreeModeAutopilot: half an hour of free mode played headless by the autopilot,
//     ride after ride, refuelling at pumps; `sim_speed` as above, `rides` the rides it
//     completed;
//   - GameplayWindowFrame: the frame time of level 1 at 1280 × 720 in a (hidden) window,
//     under the day, night and rainy skies of mission modes 1, 2 and 3,
//     the autopilot driving a returning player's first ten seconds, on whatever OpenGL
//     the machine has (under Xvfb: Mesa's software renderer);
//   - GameplayWindowMiniMap: the same frame of mission mode 1 without (0) and with (1)
//     the mini-map;
//   - GameplayWindowFrameAtScale: the same drive in the day, with the 3D view drawn at
//     50, 75 and 100 % of the window's resolution (the settings' 3D resolution); for
//     the software renderer with two threads, run with LP_NUM_THREADS=2.
// The scene load is outside the timings.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" limo_bench --benchmark_filter='CareerLevel|FreeMode|GameplayWindow'
#include <benchmark/benchmark.h>

#include <string>

#include "bench/gameplay_run.h"
#include "bench/window_frames.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/run_report.h"
#include "game/gameplay/ui_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// A level that has not ended after this many frames (ten minutes) is reported as such.
constexpr int kFrameCap = 36000;

void BM_CareerLevelAutopilot(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double simulated = 0;
  int frames = 0;
  bool ended = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = engine::MakeMemoryStore();
    limo::bench::GameplayRun run(level, *store, 1, limo::GameMode::Career, false);
    if (!run.LoadOrSkip(state)) return;
    // As limo --until-end does: the UI manager found once, not every frame.
    const limo::UIManager* ui = run.world().FindObjectOfType<limo::UIManager>();
    state.ResumeTiming();
    int frame = 0;
    while (frame < kFrameCap && !limo::RunHasEnded(run.world(), ui)) {
      run.world().Step(kFrame);
      ++frame;
    }
    state.PauseTiming();
    ended = ended && frame < kFrameCap;
    frames += frame;
    simulated += frame * static_cast<double>(kFrame);
    state.SetLabel(limo::EndStateJson(run.world()));
    state.ResumeTiming();
  }
  if (!ended) state.SkipWithError("the level did not end within ten minutes of game time");
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["sim_speed"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CareerLevelAutopilot)->ArgName("level")->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_FreeModeAutopilot(benchmark::State& state) {
  constexpr int kFrames = 30 * 60 * 60;
  int rides = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = engine::MakeMemoryStore();
    limo::bench::GameplayRun run(1, *store, 1, limo::GameMode::Free, false);
    if (!run.LoadOrSkip(state)) return;
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) run.world().Step(kFrame);
    state.PauseTiming();
    state.SetLabel(limo::EndStateJson(run.world()));
    rides += limo::ReadRunEndState(run.world()).rides;
    state.ResumeTiming();
  }
  state.counters["rides"] = rides / static_cast<double>(state.iterations());
  state.counters["sim_speed"] =
      benchmark::Counter(kFrames * static_cast<double>(kFrame) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeModeAutopilot)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

/// `miniMap` false switches the scene's mini-map off before the timing.
void TimeGameplayFrames(benchmark::State& state, int mission, bool miniMap = true) {
  limo::bench::BenchWindow window(state);
  if (!window.ok()) return;
  auto store = engine::MakeMemoryStore();
  limo::bench::GameplayRun run(1, *store, mission);
  // A returning player: the steering choice offered on the very first play is not up
  // over the view.
  engine::Prefs::SetInt("ControlsPopUpOnceShow", 1);
  auto& renderer = run.world().AddSystem<engine::Renderer>();
  std::string error;
  if (!renderer.ok() || !run.Load(error)) {
    state.SkipWithError(renderer.ok() ? error.c_str() : "no renderer");
    return;
  }
  engine::GameObject* map = run.world().Find("Mini_Map");
  if (map == nullptr) {
    state.SkipWithError("the gameplay scene has no Mini_Map");
    return;
  }
  map->SetActive(miniMap);
  window.TimeFrames(state, run.world(), renderer);
}

void BM_GameplayWindowFrame(benchmark::State& state) { TimeGameplayFrames(state, static_cast<int>(state.range(0))); }

void BM_GameplayWindowMiniMap(benchmark::State& state) { TimeGameplayFrames(state, 1, state.range(0) != 0); }
BENCHMARK(BM_GameplayWindowMiniMap)
    ->ArgName("map")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

void BM_GameplayWindowFrameAtScale(benchmark::State& state) {
  engine::Screen::SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
  TimeGameplayFrames(state, 1);
  engine::Screen::SetRenderScale(1);
}
BENCHMARK(BM_GameplayWindowFrameAtScale)
    ->ArgName("percent")
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

// A fixed number of frames, so that every run times the same drive (the first ten
// seconds of the level).
BENCHMARK(BM_GameplayWindowFrame)
    ->ArgName("mission")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

}  // namespace
