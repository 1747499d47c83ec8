// The app: the game's frame loop, windowed or headless.
//
//   engine::AppOptions options;
//   options.headless = true;             // or a window of options.width × height
//   options.frames = 600;                // -1 runs until the game quits
//   options.setup = [](engine::World& w) { /* load the first scene */ };
//   return engine::RunGame(options);
//
// Windowed: an SDL2 window with OpenGL 3.3 and sound through SDL_mixer; each frame
// samples SDL's events (keys, mouse, touches, a game controller) into the world's
// Input, steps the world by the real frame time (its render step draws), and shows the
// frame. F11 toggles full screen; the game pauses (the world is not stepped) while the
// window has lost the focus; closing the window or World::Quit ends the run.
// Headless: no window, no graphics, silent audio, frames of exactly 1/60 s, addresses
// only logged; a screenshot is drawn offscreen on the last frame when one is asked for.
// Either way, while the world's Input replays a recording, each frame is stepped by the
// recorded frame's length, so that the replay sees the clock the recording saw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

class Store;

struct AppOptions {
  bool headless = false;
  /// Frames to run; -1 runs until the game quits (or the window closes).
  int frames = -1;
  /// Seed of the world's random numbers.
  std::uint64_t seed = 1;
  /// Written as PNG during the last of `frames` (needs frames >= 1).
  std::string screenshotPath;
  /// Size of the window's drawable area (and of the headless screen) in pixels.
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool fullScreen = false;
  bool vsync = true;
  /// Windowed runs play sound through the sound device (headless runs never do).
  bool sound = true;
  /// Windowed: let the renderer lower the 3D view's resolution while frames run over
  /// their budget (Screen::SetAutoRenderScale).
  bool autoRenderScale = false;
  /// Stop stepping while the window has lost the focus, when the player's setting
  /// (Screen::pauseWithoutFocus) also says so; tools that must not stop turn it off.
  bool pauseWithoutFocus = true;
  std::string title = "Limo";
  /// The saved-settings store handed to the world; owned by the caller, may be null.
  Store* store = nullptr;
  /// Content folder for assets; empty leaves the asset library's as it is.
  std::string contentRoot;
  /// Builds the first scene once the world and the engine's systems exist.
  std::function<void(World&)> setup;
  /// Runs after each frame (tools and tests); returning false ends the run.
  std::function<bool(World&)> afterFrame;
  /// Runs once after the last frame, before the quit callbacks and while the world
  /// still stands (reports of the run's end, saving a recording).
  std::function<void(World&)> finish;
};

/// Runs the game as `options` say and returns the process's exit code: 0, or 1 when
/// the window or the graphics could not be opened or a requested screenshot was not
/// written. Runs OnApplicationQuit on the way out, then destroys the world.
int RunGame(const AppOptions& options);

/// The headless runner (RunGame with options.headless).
int RunHeadless(const AppOptions& options);
/// The windowed loop (RunGame without options.headless).
int RunWindowed(const AppOptions& options);

}  // namespace engine
