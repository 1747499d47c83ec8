// Command-line options of the limo executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace limo {

inline constexpr const char* kUsage =
    "usage: limo [--headless] [--frames N] [--seed N] [--save PATH] [--content DIR] [--scene NAME]\n"
    "            [--mission M] [--level N] [--screenshot PATH] [--fullscreen] [--size WxH]\n"
    "            [--autopilot] [--until-end] [--record FILE] [--replay FILE] [--monkey SEED]\n"
    "       limo --check-content [--content DIR]\n"
    "       limo --version\n"
    "       limo prefs [--save PATH] list | get KEY | set KEY (int|float|string) VALUE | reset\n";

struct Options {
  bool headless = false;
  /// Frames to run before exiting; -1 runs until the game quits.
  int frames = -1;
  std::uint64_t seed = 1;
  /// --seed was given (a replay otherwise takes the recorded seed).
  bool seedGiven = false;
  /// Saved-settings file; empty means the default location.
  std::string savePath;
  /// Content folder; empty means the one the program was built with.
  std::string contentDir;
  /// Scene to start in; empty means the first scene of the content index.
  std::string scene;
  /// Mission mode (1..3) and level (1..10) of the career selection; 0 keeps the default.
  int mission = 0;
  int level = 0;
  /// PNG written during the last of `frames`.
  std::string screenshotPath;
  bool fullScreen = false;
  /// Window size in pixels; 0 keeps the default.
  int width = 0;
  int height = 0;
  /// Drive the chosen vehicle with the Autopilot once the scene has loaded.
  bool autopilot = false;
  /// Stop at the level-complete or game-over screen (or at --frames, whichever is first).
  bool untilEnd = false;
  /// Input recording written at the end of the run / played back from the start.
  std::string recordPath;
  std::string replayPath;
  /// Soak mode: random input drawn from this seed plays the game (--monkey SEED).
  bool monkey = false;
  std::uint64_t monkeySeed = 0;
  /// Check every scene and template and exit.
  bool checkContent = false;
  bool showVersion = false;
  bool showHelp = false;
};

/// Fills `out` from the arguments after the program name; false with `error` set when
/// an option is unknown or its value is missing or malformed.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace limo
