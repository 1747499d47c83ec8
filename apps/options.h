// Command-line options of the limo executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace limo {

inline constexpr const char* kUsage =
    "usage: limo [--headless] [--frames N] [--seed N] [--save PATH] [--content DIR] [--scene NAME]\n"
    "            [--mode career|free] [--mission M] [--level N] [--screenshot PATH] [--fullscreen]\n"
    "            [--size WxH] [--autopilot] [--until-end] [--record FILE] [--replay FILE]\n"
    "            [--monkey SEED]\n"
    "       limo --benchmark [--frames N] [--size WxH]\n"
    "       limo --check-content [--content DIR]\n"
    "       limo --version\n"
    "       limo prefs [--save PATH] list | get KEY | set KEY (int|float|string) VALUE | reset\n";

/// One option as --help and the manual page describe it.
struct OptionHelp {
  /// "--frames"; a short form follows after ", " ("--help, -h").
  const char* name;
  /// The value it takes ("N"), or "" for a switch.
  const char* value;
  const char* help;
};

/// Every option the parser takes, in the order --help lists them.
inline constexpr OptionHelp kOptionHelp[] = {
    {"--headless", "", "Run without a window or sound, with frames of exactly 1/60 s."},
    {"--frames", "N", "Run N frames, then exit (default: until the game quits)."},
    {"--seed", "N", "Seed of the run's random numbers, to make a run repeatable (default 1)."},
    {"--save", "PATH", "Saved-settings file (default $XDG_DATA_HOME/limo/settings.db, else ~/.local/share/limo/); "
                       ":memory: saves nothing."},
    {"--content", "DIR", "Content folder (default $LIMO_CONTENT, else the installed share/limo)."},
    {"--scene", "NAME", "Start in this scene (Splash, MainMenu, GamePlaynew, Level1 ... Level9)."},
    {"--mode", "career|free", "Game mode: career (the default) or free (roam the city, fuel tank, ride calls)."},
    {"--mission", "M", "Career mission mode, 1 to 3."},
    {"--level", "N", "Career level, 1 to 10."},
    {"--screenshot", "PATH", "Write a PNG of the last frame (with --frames or --until-end)."},
    {"--fullscreen", "", "Start full screen (F11 toggles; the settings screen keeps the choice)."},
    {"--size", "WxH", "Size of the window's drawing area in pixels."},
    {"--autopilot", "", "Let the game drive the player's vehicle along the level's route."},
    {"--until-end", "", "Stop at the level-complete or game-over screen and print the end state."},
    {"--record", "FILE", "Write the run's input, frame by frame, to FILE."},
    {"--replay", "FILE", "Play a recorded input back and stop where it ends."},
    {"--monkey", "SEED", "Soak mode: random keys, clicks, touches, tilts and controller input drawn from SEED."},
    {"--benchmark", "", "Drive a day, a night, a rainy and the busiest level in the window (--frames: frames of "
                        "each) and print the frame times as one line of JSON."},
    {"--check-content", "", "Check every scene and template and exit."},
    {"--version", "", "Print the version and exit."},
    {"--help, -h", "", "Print this help and exit."},
};

/// The text of --help: usage, every option of kOptionHelp, the prefs command.
std::string HelpText();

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
  /// Game mode: "career" or "free"; empty keeps the default (career, or a replay's).
  std::string mode;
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
  /// Play the benchmark drive (--frames: frames per leg) and print its figures.
  bool benchmark = false;
  /// Check every scene and template and exit.
  bool checkContent = false;
  bool showVersion = false;
  bool showHelp = false;
};

/// Fills `out` from the arguments after the program name; false with `error` set when
/// an option is unknown or its value is missing or malformed.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace limo
