// The headless runner: no window, no sound device (silent audio), frames of exactly
// 1/60 s, so that a seed and an input recording give the same run every time.
// Addresses are only logged.
// When a screenshot is asked for, the frame is drawn in an offscreen OpenGL context
// (SDL's offscreen video, else a hidden window) on that frame only.
#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "engine/app/app.h"
#include "engine/app/store_notice.h"
#include "engine/app/open_url.h"
#include "engine/app/window.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"

namespace engine {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// An OpenGL context without a visible window: SDL's offscreen driver needs no display
// at all; a hidden window on the display (Xvfb included) is the fallback.
std::unique_ptr<Window> OpenOffscreen(const AppOptions& options) {
  WindowOptions w{.title = options.title, .width = options.width, .height = options.height, .vsync = false, .hidden = true};
  std::string error;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  auto window = std::make_unique<Window>();
  bool opened = window->Open(w, error);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (opened) return window;
  std::string offscreenError = error;
  window = std::make_unique<Window>();
  if (window->Open(w, error)) return window;
  LogError("headless: no offscreen drawing for the screenshot (" + offscreenError + "; " + error + ")");
  return nullptr;
}

// Restores the URL opener on the way out of the run.
class NoUrlOpener {
 public:
  NoUrlOpener() : previous_(urlOpener()) { SetUrlOpener(""); }
  ~NoUrlOpener() { SetUrlOpener(previous_); }
  NoUrlOpener(const NoUrlOpener&) = delete;
  NoUrlOpener& operator=(const NoUrlOpener&) = delete;

 private:
  std::string previous_;
};

}  // namespace

int RunHeadless(const AppOptions& options) {
  NoUrlOpener noUrls;
  const bool mixer = Audio::usingMixer();
  Audio::UseMixer(false);
  Screen::SetBackend(nullptr);
  Screen::SetResolution(options.width, options.height, false);
  int exitCode = 0;
  bool wantShot = !options.screenshotPath.empty();
  if (wantShot && options.frames < 1) {
    LogError("headless: a screenshot needs a number of frames to run first (--frames N)");
    wantShot = false;
    exitCode = 1;
  }
  std::unique_ptr<Window> offscreen = wantShot ? OpenOffscreen(options) : nullptr;
  if (wantShot && !offscreen) exitCode = 1;
  if (wantShot) std::filesystem::remove(options.screenshotPath);
  {
    // Without a screenshot nothing of the run is ever drawn.
    World world({.seed = options.seed, .store = options.store, .shown = offscreen != nullptr});
    Renderer* renderer = nullptr;
    if (offscreen) {
      renderer = &world.AddSystem<Renderer>(RendererOptions{.drawToScreen = false});
      if (!renderer->ok()) renderer = nullptr;
    }
    StoreNotice::Of(world);
    Input& input = Input::Of(world);
    input.Feed(InputEvent::Resize(Screen::width(), Screen::height()));
    if (options.setup) options.setup(world);
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      if (wantShot && frame == options.frames - 1) Screenshot::Capture(options.screenshotPath);
      world.Step(input.isReplaying() ? input.replayFrameSeconds() : kHeadlessFrame);
      if (renderer == nullptr) {
        for (const ScreenshotRequest& r : Screenshot::TakePending()) {
          LogWarning("headless: screenshot " + r.path + " not written: this run does not draw");
        }
      }
      if (options.afterFrame && !options.afterFrame(world)) break;
      if (world.quitRequested()) break;
    }
    if (options.finish) options.finish(world);
    world.DispatchApplicationQuit();
  }
  Audio::UseMixer(mixer);
  if (wantShot && !std::filesystem::exists(options.screenshotPath)) {
    LogError("headless: the screenshot " + options.screenshotPath + " was not written");
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace engine
