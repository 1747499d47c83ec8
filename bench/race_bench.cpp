// The race scenes as the player gets them, on the real content:
//   - RaceAutopilot: race N driven headless from the start to the finish menu by the
//     race autopilot in the cheapest car (frames of 1/60 s, no drawing); `sim_speed` is
//     simulated seconds per wall-clock second;
//   - RaceWindowFrame: the frame time of race 1 at 1280 × 720 in a (hidden) window with
//     the ghost of a best run (the dearest car's, kept by a headless run first) driving
//     beside the cheapest car, on whatever OpenGL the machine has.
// The scene load is outside the timings.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" limo_bench --benchmark_filter='Race'
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/window_frames.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/race_autopilot.h"
#include "game/gameplay/race_course.h"
#include "game/gameplay/race_ghost.h"
#include "game/gameplay/race_report.h"
#include "game/progress/coin_keys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// A race that has not ended after this many frames (ten minutes) is reported as such.
constexpr int kFrameCap = 36000;

/// A store, race `race` loaded with car `vehicle` and the autopilot at its wheel.
class RaceRun {
 public:
  RaceRun(engine::Store& store, int vehicle) {
    engine::AssetLibrary::Get().SetContentRoot(LIMO_CONTENT_DIR);
    engine::Prefs::Use(&store);
    engine::Prefs::SetInt(limo::coin_keys::kVehicleIndex, vehicle);
    world_ = std::make_unique<engine::World>(engine::WorldOptions{.seed = 1, .store = &store});
  }
  ~RaceRun() {
    world_.reset();
    engine::Prefs::Use(nullptr);
  }
  RaceRun(const RaceRun&) = delete;
  RaceRun& operator=(const RaceRun&) = delete;

  engine::World& world() { return *world_; }

  bool Load(int race, std::string& error) {
    engine::Input::Of(*world_).Feed(engine::InputEvent::Resize(engine::Screen::width(), engine::Screen::height()));
    if (!engine::SceneManager::Of(*world_).LoadSceneNow(limo::coin_keys::RaceScene(race), error)) return false;
    const limo::RaceCourse* course = world_->FindObjectOfType<limo::RaceCourse>();
    if (course == nullptr || course->car() == nullptr) {
      error = "the race scene has no car";
      return false;
    }
    course->car()->AddComponent<limo::RaceAutopilot>();
    overlay_ = limo::RaceOverlay(*world_);
    return overlay_ != nullptr;
  }
  /// Frames until the race has ended (at most kFrameCap).
  int DriveToTheEnd() {
    int frame = 0;
    while (frame < kFrameCap && !limo::RaceHasEnded(*overlay_)) {
      world_->Step(kFrame);
      ++frame;
    }
    return frame;
  }

 private:
  std::unique_ptr<engine::World> world_;
  limo::Kov_IngameUiControl* overlay_ = nullptr;
};

void BM_RaceAutopilot(benchmark::State& state) {
  const int race = static_cast<int>(state.range(0));
  double simulated = 0;
  bool ended = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = engine::MakeMemoryStore();
    RaceRun run(*store, 0);
    std::string error;
    if (!run.Load(race, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    const int frames = run.DriveToTheEnd();
    state.PauseTiming();
    ended = ended && frames < kFrameCap;
    simulated += frames * static_cast<double>(kFrame);
    state.SetLabel(limo::RaceEndStateJson(run.world(), *limo::RaceOverlay(run.world())));
    state.ResumeTiming();
  }
  if (!ended) state.SkipWithError("the race did not end within ten minutes of game time");
  state.counters["sim_speed"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceAutopilot)->ArgName("race")->Arg(1)->Arg(9)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_RaceWindowFrame(benchmark::State& state) {
  limo::bench::BenchWindow window(state);
  if (!window.ok()) return;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "limo-bench-ghosts";
  std::filesystem::remove_all(folder);
  limo::RaceGhost::folder = folder;
  auto store = engine::MakeMemoryStore();
  std::string error;
  {
    RaceRun best(*store, 7);
    if (!best.Load(1, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    best.DriveToTheEnd();
  }
  RaceRun run(*store, 0);
  auto& renderer = run.world().AddSystem<engine::Renderer>();
  if (!renderer.ok() || !run.Load(1, error)) {
    state.SkipWithError(renderer.ok() ? error.c_str() : "no renderer");
    return;
  }
  run.world().Step(kFrame);  // the ghost reads its file before its first frame
  const limo::RaceGhost* ghost = run.world().FindObjectOfType<limo::RaceGhost>();
  if (ghost == nullptr || ghost->shown() == nullptr) {
    state.SkipWithError("no ghost was kept");
    return;
  }
  window.TimeFrames(state, run.world(), renderer);
  limo::RaceGhost::folder.clear();
  std::filesystem::remove_all(folder);
}
// The first ten seconds of the race, ghost and car side by side.
BENCHMARK(BM_RaceWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
