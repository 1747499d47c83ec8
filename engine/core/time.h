// The world's clocks. Clocks are kept in double seconds so that long runs do not drift;
// the per-frame values game code reads are floats.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  /// Length of one physics step in scaled seconds.
  static constexpr double kFixedStep = 0.02;
  /// Frames longer than this (seconds, unscaled) are cut down so that a stall does not
  /// run hundreds of physics steps at once.
  static constexpr double kMaximumFrame = 1.0 / 3.0;

  /// Multiplier of game time; 0 pauses physics, waits in seconds and calls by name.
  float timeScale = 1.0f;
  /// Scaled seconds since the previous frame (the fixed step inside fixed updates).
  float deltaTime = 0.0f;
  /// Real seconds since the previous frame.
  float unscaledDeltaTime = 0.0f;
  /// Scaled seconds since the world started.
  double time = 0.0;
  /// Real seconds since the world started.
  double unscaledTime = 0.0;
  /// Scaled seconds covered by physics steps so far (a multiple of kFixedStep).
  double fixedTime = 0.0;
  /// Number of physics steps taken.
  std::int64_t fixedStepCount = 0;
  /// Frames begun so far; the first frame is frame 1.
  std::int64_t frameCount = 0;
  /// Scaled time at which the current scene was loaded.
  double sceneLoadTime = 0.0;
  /// True while fixed updates and the physics step run.
  bool inFixedStep = false;

  /// Scaled seconds since the current scene was loaded.
  float timeSinceLevelLoad() const { return static_cast<float>(time - sceneLoadTime); }
  static constexpr float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
};

}  // namespace engine
