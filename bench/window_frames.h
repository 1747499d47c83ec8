// The frame benchmarks' window: a hidden 1280 × 720 window on whatever OpenGL the
// machine has (under Xvfb: Mesa's software renderer), and the timed loop that steps a
// world, shows the frame and waits for it to be drawn.
#pragma once

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/app/window.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace limo::bench {

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;

/// Opens the window and makes it the screen, or skips the benchmark with a message when
/// there is no OpenGL; the screen is let go again at the end of the scope.
class BenchWindow {
 public:
  explicit BenchWindow(benchmark::State& state) {
    std::string error;
    ok_ = window_.Open({.title = "bench", .width = kFrameWidth, .height = kFrameHeight, .vsync = false, .hidden = true},
                       error);
    if (!ok_) {
      state.SkipWithError(("no OpenGL: " + error).c_str());
      return;
    }
    engine::Screen::SetBackend(&window_);
    engine::Screen::ReportSize(kFrameWidth, kFrameHeight, false);
  }
  ~BenchWindow() {
    if (ok_) engine::Screen::SetBackend(nullptr);
  }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  bool ok() const { return ok_; }

  /// Draws one untimed frame (starts, first uploads), then times one frame of 1/60 s per
  /// iteration; reports frames per second and the last frame's draws and triangles.
  /// `eachFrame`, when given, is told each frame's wall time in milliseconds.
  void TimeFrames(benchmark::State& state, engine::World& world, const engine::Renderer& renderer,
                  const std::function<void(double)>& eachFrame = {}) {
    constexpr float kFrame = 1.0f / 60.0f;
    world.Step(kFrame);
    window_.Swap();
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      world.Step(kFrame);
      window_.Swap();
      glFinish();
      if (eachFrame) eachFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
  }

 private:
  engine::Window window_;
  bool ok_ = false;
};

}  // namespace limo::bench
