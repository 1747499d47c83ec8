// The windowed frame loop, top to bottom: open the window, make the world, then per
// frame sample SDL's events into Input, step the world by the real frame time (the
// renderer draws in the world's render step) and show the frame.
#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "engine/app/app.h"
#include "engine/app/store_notice.h"
#include "engine/app/sdl_input.h"
#include "engine/app/window.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"

namespace engine {
namespace {

// While paused without focus, the loop wakes this often to look for events (ms).
constexpr int kPausedWaitMs = 100;

void ReportDrawableSize(const Window& window, Input& input) {
  Screen::ReportSize(window.drawableWidth(), window.drawableHeight(), window.fullScreen());
  input.Feed(InputEvent::Resize(window.drawableWidth(), window.drawableHeight()));
}

// The first game controller plugged in drives the controller input; another one
// takes over when it is unplugged.
class Controllers {
 public:
  Controllers() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }
  ~Controllers() {
    if (open_ != nullptr) SDL_GameControllerClose(open_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  /// Opens or closes controllers as SDL reports them, telling `input`.
  void Handle(const SDL_Event& event, Input& input) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && open_ == nullptr) {
      open_ = SDL_GameControllerOpen(event.cdevice.which);
      if (open_ != nullptr) input.Feed(InputEvent::ControllerConnected(SDL_GameControllerHasRumble(open_) == SDL_TRUE));
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && open_ != nullptr &&
               SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open_)) == event.cdevice.which) {
      SDL_GameControllerClose(open_);
      open_ = nullptr;
      input.Feed(InputEvent::ControllerDisconnected());
    }
  }

  /// Passes the game's rumble request of this frame to the controller.
  void Rumble(Input::RumbleRequest request) {
    if (open_ == nullptr || request.strength <= 0) return;
    const auto motor = static_cast<Uint16>(request.strength * 0xffff);
    SDL_GameControllerRumble(open_, motor, motor, static_cast<Uint32>(request.seconds * 1000));
  }

 private:
  SDL_GameController* open_ = nullptr;
};

// Sound through the device for this run, as it was afterwards.
class MixerForRun {
 public:
  explicit MixerForRun(bool sound) : previous_(Audio::usingMixer()) { Audio::UseMixer(sound); }
  ~MixerForRun() { Audio::UseMixer(previous_); }
  MixerForRun(const MixerForRun&) = delete;
  MixerForRun& operator=(const MixerForRun&) = delete;

 private:
  bool previous_;
};

}  // namespace

int RunWindowed(const AppOptions& options) {
  Window window;
  std::string error;
  if (!window.Open({.title = options.title, .width = options.width, .height = options.height,
                    .fullScreen = options.fullScreen, .vsync = options.vsync},
                   error)) {
    LogError(error);
    return 1;
  }
  Screen::SetBackend(&window);
  Screen::SetAutoRenderScale(options.autoRenderScale);
  Screen::ReportSize(window.drawableWidth(), window.drawableHeight(), window.fullScreen());
  int exitCode = 0;
  bool wantShot = !options.screenshotPath.empty() && options.frames >= 1;
  if (!options.screenshotPath.empty() && !wantShot) {
    LogError("window: a screenshot needs a number of frames to run first (--frames N)");
    exitCode = 1;
  }
  if (wantShot) std::filesystem::remove(options.screenshotPath);
  MixerForRun sound(options.sound);
  Controllers controllers;
  {
    World world({.seed = options.seed, .store = options.store});
    Renderer& renderer = world.AddSystem<Renderer>();
    if (!renderer.ok()) {
      Screen::SetBackend(nullptr);
      Screen::SetAutoRenderScale(false);
      return 1;
    }
    StoreNotice::Of(world);
    Input& input = Input::Of(world);
    ReportDrawableSize(window, input);
    if (options.setup) options.setup(world);

    SdlInputTranslator translator;
    bool paused = false, running = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const auto ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; running && (options.frames < 0 || frame < options.frames);) {
      // 1. Sample the window's events.
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == window.id()) {
          switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
              running = false;
              break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              ReportDrawableSize(window, input);
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              input.Feed(InputEvent::FocusLost());
              paused = options.pauseWithoutFocus && Screen::pauseWithoutFocus();
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              paused = false;
              break;
            case SDL_WINDOWEVENT_EXPOSED:
              // Redraw what a paused game shows; a running one draws in its next frame.
              if (paused) {
                renderer.Render(world);
                window.Swap();
              }
              break;
            default:
              break;
          }
        }
        controllers.Handle(event, input);
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
          window.ToggleFullScreen();
          Screen::ReportFullScreenToggled(window.fullScreen());
        }
        Vec2 drawable{static_cast<float>(window.drawableWidth()), static_cast<float>(window.drawableHeight())};
        if (auto translated = translator.Translate(event, window.pixelScale(), drawable)) input.Feed(*translated);
      }
      if (!running) break;
      if (paused) {
        SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
        last = SDL_GetPerformanceCounter();  // the pause is not frame time
        continue;
      }
      // 2. Step the world by the real time the frame took; it draws in its render step.
      Uint64 now = SDL_GetPerformanceCounter();
      auto seconds = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
      last = now;
      if (input.isReplaying()) seconds = input.replayFrameSeconds();
      if (wantShot && frame == options.frames - 1) Screenshot::Capture(options.screenshotPath);
      world.Step(seconds);
      controllers.Rumble(input.TakeRumbleRequest());
      // 3. Show it.
      window.Swap();
      ++frame;
      if (options.afterFrame && !options.afterFrame(world)) break;
      if (world.quitRequested()) break;
    }
    if (options.finish) options.finish(world);
    world.DispatchApplicationQuit();
  }
  Screen::SetBackend(nullptr);
  Screen::SetAutoRenderScale(false);
  if (wantShot && !std::filesystem::exists(options.screenshotPath)) {
    LogError("window: the screenshot " + options.screenshotPath + " was not written");
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace engine
