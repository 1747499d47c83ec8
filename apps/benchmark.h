// limo --benchmark: a fixed drive through levels that cover the game's looks (day,
// night, rain) and its heaviest traffic, by the autopilot in the window, and one JSON
// line of what the frames cost at the end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace limo {

/// Frames of each leg unless told otherwise (ten seconds at 60 frames a second).
inline constexpr int kBenchmarkFramesPerLeg = 600;

/// One leg of the drive: a career level of a mission mode.
struct BenchmarkLeg {
  const char* look;
  int mission;
  int level;
};

/// The drive `limo --benchmark` plays, in order.
const std::vector<BenchmarkLeg>& BenchmarkLegs();

/// What one frame cost and drew.
struct BenchmarkFrame {
  /// Wall-clock length of the frame, milliseconds.
  double milliseconds = 0;
  int draws = 0;
  int triangles = 0;
  float renderScale = 1;
  /// A scene load ran in this frame or it was the first frame after one.
  bool loading = false;
  /// Index of its leg in BenchmarkLegs().
  std::size_t leg = 0;
  /// Its place in the leg, from 0 at the leg's first frame.
  int frame = 0;
  /// Time the renderer spent handing it to OpenGL, milliseconds (see RenderStats).
  double submitMilliseconds = 0;
  /// Physics steps it ran.
  int fixedSteps = 0;
  /// Of the submission, the canvas's share, milliseconds.
  double canvasMilliseconds = 0;
  /// Canvas images and labels drawn, and sprites or glyphs it packed into textures.
  int canvasGraphics = 0;
  int canvasTextureUploads = 0;
  /// Static batches rebuilt.
  int batchesRebuilt = 0;
  /// CPU time of the game's own thread and of the whole process (the rasteriser's
  /// threads with it) in the frame, milliseconds: a long frame of little CPU time
  /// waited for the host, not for the game.
  double threadCpuMilliseconds = 0;
  double processCpuMilliseconds = 0;
  /// Times the host took the CPU from the process in the frame.
  long preempted = 0;
};

/// The figures of a run: frame times of the frames outside loads, and loads apart.
struct BenchmarkSummary {
  /// The frame times of one leg, so that a slow look shows which it is.
  struct Leg {
    std::string look;
    std::size_t frames = 0;
    double medianMs = 0;
    double p99Ms = 0;
    /// CPU time of its median frame, the game's thread and the whole process, to set a
    /// slow frame's beside.
    double threadCpuMedianMs = 0;
    double processCpuMedianMs = 0;
  };

  /// A frame over twice the median, and what it did, to tell a slow draw (submission)
  /// from a slow update or a long wait for the rasteriser (the rest), and its leg's look.
  struct Hitch : BenchmarkFrame {
    std::string look;
  };

  std::size_t frames = 0;
  double medianMs = 0;
  double p99Ms = 0;
  /// Frames outside loads that took more than twice the median.
  int hitches = 0;
  /// Those frames, in order.
  std::vector<Hitch> hitchFrames;
  int drawsMedian = 0, drawsMax = 0;
  int trianglesMedian = 0, trianglesMax = 0;
  float renderScaleMin = 1, renderScaleMedian = 1;
  /// Each load until its first frame was shown, milliseconds.
  std::vector<double> loadsMs;
  /// Largest resident memory of the process, megabytes.
  double peakMemoryMb = 0;
  /// Each leg of BenchmarkLegs() that has frames outside loads, in order.
  std::vector<Leg> legs;

  /// One line of JSON.
  std::string ToJson() const;
};

/// The figures of `frames`, with `loadsMs` and `peakMemoryMb` as measured.
BenchmarkSummary Summarise(const std::vector<BenchmarkFrame>& frames, std::vector<double> loadsMs, double peakMemoryMb);

/// Plays the drive in a window of `width` × `height` (0: the default), `framesPerLeg`
/// frames a leg, on a fresh in-memory store (the player's saved game is not touched),
/// and prints the summary line on standard output; returns the exit code.
int RunBenchmark(const std::string& contentRoot, int framesPerLeg, int width, int height);

}  // namespace limo
