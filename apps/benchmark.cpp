/*
 * Drives a fixed sequence of levels in a window and turns the cost of each frame into one line of
 * JSON. RunBenchmark gives the engine two callbacks: setup loads the first leg, and afterFrame
 * records a frame, puts the autopilot on the player's car and asks for the next leg once one is
 * complete. Both share local variables holding the previous clock and counter readings, because a
 * frame's cost is the difference between two readings. After the engine returns, Summarise sets
 * load frames apart and works out the figures, and ToJson writes them.
 */
#include "apps/benchmark.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <sstream>

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/level_selection.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {
namespace {

// Every leg loads this one scene; what differs is the mission and level selected beforehand.
constexpr const char* kGameplayScene = "GamePlaynew";

// Nearest-rank percentile: the result is one of the values, with no averaging of neighbours. Of
// {10, 20, 30, 40} a share of 0.5 gives ceil(2.0) - 1 = index 1, so 20. The vector is taken by
// value because sorting reorders it, and an empty one gives zero.
template <class T>
T Percentile(std::vector<T> values, double share) {
  if (values.empty()) return T{};
  std::sort(values.begin(), values.end());
  auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
  return values[std::min(at, values.size() - 1)];
}

// The kernel keeps this as a high-water mark, so one reading at the end of the run covers all legs
// and loads.
double PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

// CPU time `clock` has counted, milliseconds.
double CpuMilliseconds(clockid_t clock) {
  // The clock is a running total, so callers subtract an earlier reading to get the cost of a
  // frame.
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Involuntary context switches of every thread of the process so far.
long Preemptions() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nivcsw;
}

}  // namespace

const std::vector<BenchmarkLeg>& BenchmarkLegs() {
  static const std::vector<BenchmarkLeg> legs = {
      {"day", 1, 1}, {"night", 2, 4}, {"rain", 3, 7}, {"heavy traffic", 1, 10}};
  return legs;
}

// Load frames are left out of all frame figures. The frames are walked twice because the hitch
// threshold needs the median of the whole run first.
BenchmarkSummary Summarise(const std::vector<BenchmarkFrame>& frames, std::vector<double> loadsMs,
                           double peakMemoryMb) {
  BenchmarkSummary s;
  std::vector<double> times;
  std::vector<int> draws, triangles;
  std::vector<float> scales;
  for (const BenchmarkFrame& f : frames) {
    if (f.loading) continue;
    times.push_back(f.milliseconds);
    draws.push_back(f.draws);
    triangles.push_back(f.triangles);
    scales.push_back(f.renderScale);
  }
  s.frames = times.size();
  s.medianMs = Percentile(times, 0.5);
  s.p99Ms = Percentile(times, 0.99);
  const std::vector<BenchmarkLeg>& legs = BenchmarkLegs();
  for (const BenchmarkFrame& f : frames) {
    // The test is strict and uses the median of all legs together: at a median of 16 ms a frame of
    // 32 ms is no hitch, one of 33 ms is. A uniformly slow leg can therefore supply many of them.
    if (f.loading || f.milliseconds <= 2 * s.medianMs) continue;
    s.hitchFrames.push_back({f, f.leg < legs.size() ? legs[f.leg].look : ""});
  }
  s.hitches = static_cast<int>(s.hitchFrames.size());
  s.drawsMedian = Percentile(draws, 0.5);
  s.drawsMax = draws.empty() ? 0 : *std::max_element(draws.begin(), draws.end());
  s.trianglesMedian = Percentile(triangles, 0.5);
  s.trianglesMax = triangles.empty() ? 0 : *std::max_element(triangles.begin(), triangles.end());
  // With no measured frames the scale stays at 1, its neutral value, where Percentile would give
  // 0.
  s.renderScaleMin = scales.empty() ? 1.0f : *std::min_element(scales.begin(), scales.end());
  s.renderScaleMedian = scales.empty() ? 1.0f : Percentile(scales, 0.5);
  s.loadsMs = std::move(loadsMs);
  s.peakMemoryMb = peakMemoryMb;
  for (std::size_t leg = 0; leg < legs.size(); ++leg) {
    std::vector<double> legTimes, threadCpu, processCpu;
    for (const BenchmarkFrame& f : frames) {
      if (f.loading || f.leg != leg) continue;
      legTimes.push_back(f.milliseconds);
      threadCpu.push_back(f.threadCpuMilliseconds);
      processCpu.push_back(f.processCpuMilliseconds);
    }
    // A leg that was never reached, or had only load frames, gets no entry instead of one full of
    // zeros.
    if (legTimes.empty()) continue;
    s.legs.push_back({legs[leg].look, legTimes.size(), Percentile(legTimes, 0.5), Percentile(legTimes, 0.99),
                      Percentile(threadCpu, 0.5), Percentile(processCpu, 0.5)});
  }
  return s;
}

std::string BenchmarkSummary::ToJson() const {
  std::ostringstream out;
  // Two decimals apply to the floating-point figures only; counts are still written as whole
  // numbers.
  out << std::fixed << std::setprecision(2);
  out << "{\"frames\":" << frames << ",\"frame_ms\":{\"median\":" << medianMs << ",\"p99\":" << p99Ms << "}"
      << ",\"frames_over_twice_median\":" << hitches << ",\"over_twice_median\":[";
  for (std::size_t i = 0; i < hitchFrames.size(); ++i) {
    const Hitch& h = hitchFrames[i];
    // The look goes between the quotes without escaping, so names in BenchmarkLegs() must stay
    // free of quotes and backslashes.
    out << (i > 0 ? "," : "") << "{\"look\":\"" << h.look << "\",\"frame\":" << h.frame << ",\"ms\":" << h.milliseconds
        << ",\"submit_ms\":" << h.submitMilliseconds << ",\"fixed_steps\":" << h.fixedSteps << ",\"draws\":" << h.draws
        << ",\"triangles\":" << h.triangles << ",\"canvas_ms\":" << h.canvasMilliseconds
        << ",\"canvas_graphics\":" << h.canvasGraphics << ",\"canvas_texture_uploads\":" << h.canvasTextureUploads
        << ",\"batches_rebuilt\":" << h.batchesRebuilt << ",\"thread_cpu_ms\":" << h.threadCpuMilliseconds
        << ",\"process_cpu_ms\":" << h.processCpuMilliseconds << ",\"preempted\":" << h.preempted << "}";
  }
  out << "],\"draws\":{\"median\":" << drawsMedian << ",\"max\":" << drawsMax
      << "},\"triangles\":{\"median\":" << trianglesMedian << ",\"max\":" << trianglesMax << "},\"loads_ms\":[";
  for (std::size_t i = 0; i < loadsMs.size(); ++i) out << (i > 0 ? "," : "") << loadsMs[i];
  out << "],\"peak_memory_mb\":" << peakMemoryMb << ",\"render_scale\":{\"min\":" << renderScaleMin
      << ",\"median\":" << renderScaleMedian << "},\"legs\":[";
  for (std::size_t i = 0; i < legs.size(); ++i) {
    out << (i > 0 ? "," : "") << "{\"look\":\"" << legs[i].look << "\",\"frames\":" << legs[i].frames
        << ",\"frame_ms\":{\"median\":" << legs[i].medianMs << ",\"p99\":" << legs[i].p99Ms
        << "},\"cpu_ms_median\":{\"thread\":" << legs[i].threadCpuMedianMs
        << ",\"process\":" << legs[i].processCpuMedianMs << "}}";
  }
  out << "]}";
  return out.str();
}

int RunBenchmark(const std::string& contentRoot, int framesPerLeg, int width, int height) {
  // The store has to outlive the game loop, and Prefs is detached from it before this function
  // returns and destroys it.
  std::unique_ptr<engine::Store> store = engine::MakeMemoryStore();
  engine::Prefs::Use(store.get());
  // A returning player: the steering choice asked on a very first play stays away.
  engine::Prefs::SetInt(keys::kControlsPopUpOnceShow, 1);
  const std::vector<BenchmarkLeg>& legs = BenchmarkLegs();
  // Must run before the scene load it is meant for, with mission and level set before Initialize,
  // which unlocks level 1 of the selected mission mode.
  auto select = [](const BenchmarkLeg& leg) {
    UIController::SelectedMissionMode = leg.mission;
    UIController::SelectedLevel = leg.level;
    LevelSelection::Initialize();
  };

  engine::AppOptions app;
  app.store = store.get();
  app.contentRoot = contentRoot;
  // With vsync on, frames would wait for the display and their lengths would hide the real cost.
  app.vsync = false;
  app.sound = false;
  app.pauseWithoutFocus = false;
  app.autoRenderScale = true;
  if (width > 0) {
    app.width = width;
    app.height = height;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<BenchmarkFrame> frames;
  std::vector<double> loads;
  std::size_t leg = 0;
  int frameInLeg = 0;
  // Frames left that belong to the load in progress, and when it was asked for.
  int loadingFrames = 0;
  Clock::time_point loadStart, last;
  double lastThreadCpu = 0, lastProcessCpu = 0;
  long lastPreempted = 0;
  // The world's physics steps counted until the last frame.
  std::int64_t lastFixedSteps = 0;
  bool ok = true;
  engine::Ref<Autopilot> autopilot;

  app.setup = [&](engine::World& world) {
    select(legs[0]);
    std::string error;
    // Taken before the load, so that the load's time includes LoadSceneNow itself.
    Clock::time_point start = Clock::now();
    if (!engine::SceneManager::Of(world).LoadSceneNow(kGameplayScene, error)) {
      std::fprintf(stderr, "limo: --benchmark: cannot load %s:\n%s\n", kGameplayScene, error.c_str());
      ok = false;
      world.Quit();
      return;
    }
    loadStart = start;
    loadingFrames = 1;  // the load ends with the first frame shown
    // The baselines are read after the load, so the first frame's figures do not contain the
    // loading work.
    last = Clock::now();
    lastThreadCpu = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    lastProcessCpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    lastPreempted = Preemptions();
  };
  app.afterFrame = [&](engine::World& world) {
    if (!ok) return false;
    Clock::time_point now = Clock::now();
    BenchmarkFrame f;
    f.milliseconds = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    // This clock counts the calling thread only, so it must be read on the same thread as the
    // reading it is compared with.
    const double threadCpu = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double processCpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const long preempted = Preemptions();
    f.threadCpuMilliseconds = threadCpu - lastThreadCpu;
    f.processCpuMilliseconds = processCpu - lastProcessCpu;
    f.preempted = preempted - lastPreempted;
    lastThreadCpu = threadCpu;
    lastProcessCpu = processCpu;
    lastPreempted = preempted;
    if (const auto* renderer = world.GetSystem<engine::Renderer>()) {
      f.draws = renderer->stats().drawCalls;
      f.triangles = renderer->stats().triangles;
      f.renderScale = renderer->renderScale();
      f.submitMilliseconds = renderer->stats().submitMilliseconds;
      f.canvasMilliseconds = renderer->stats().canvasMilliseconds;
      f.canvasGraphics = renderer->stats().canvasGraphics;
      f.canvasTextureUploads = renderer->stats().canvasTextureUploads;
      f.batchesRebuilt = renderer->stats().batchesRebuilt;
    }
    // Read before the countdown below, so the frame that ends a load is still marked as loading.
    f.loading = loadingFrames > 0;
    f.leg = leg;
    f.frame = frameInLeg;
    const std::int64_t steps = world.time().fixedStepCount;
    // The step count may come out lower than at the last frame; that is recorded as 0 steps, not
    // as a negative number.
    f.fixedSteps = static_cast<int>(std::max<std::int64_t>(0, steps - lastFixedSteps));
    lastFixedSteps = steps;
    frames.push_back(f);
    if (loadingFrames > 0 && --loadingFrames == 0) {
      loads.push_back(std::chrono::duration<double, std::milli>(now - loadStart).count());
    }
    // Looked for again after each frame until a player exists. An Autopilot already on the car is
    // reused, so that it does not get a second one.
    if (!autopilot) {
      if (auto* player = world.FindObjectOfType<PlayerController>()) {
        autopilot = player->gameObject().GetComponent<Autopilot>();
        if (!autopilot) autopilot = player->gameObject().AddComponent<Autopilot>();
      }
    }
    // While a load is pending the short circuit leaves frameInLeg alone, but the frame that ends
    // the load is counted. With 600 frames a leg, that one plus 599 measured frames complete the
    // leg.
    if (loadingFrames > 0 || ++frameInLeg < framesPerLeg) return true;
    if (++leg == legs.size()) return false;
    // The next leg: the load runs at the end of the next frame, shown in the one after.
    frameInLeg = 0;
    select(legs[leg]);
    // The old reference belongs to the scene about to be replaced; clearing it starts the search
    // for the new car.
    autopilot = {};
    engine::SceneManager::Of(world).LoadScene(kGameplayScene);
    // The time of the frame just recorded, so this load's figure also covers the frame that passes
    // before the scene is loaded.
    loadStart = now;
    loadingFrames = 2;
    return true;
  };
  int code = engine::RunGame(app);
  engine::Prefs::Use(nullptr);
  // A failed first load gives 1 even when the engine itself ended with 0, and no summary is
  // printed.
  if (!ok || code != 0) return code != 0 ? code : 1;
  std::printf("%s\n", Summarise(frames, loads, PeakMemoryMb()).ToJson().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace limo
