// The game's window: an SDL2 window with an OpenGL 3.3 core context, resizable, with a
// full-screen toggle and vertical sync. It is also the screen's backend: game code's
// Screen::SetResolution and sleep setting land here. A hidden window serves offscreen
// drawing for headless screenshots.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/screen.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Limo";
  /// Size of the window's drawable area in pixels.
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool fullScreen = false;
  /// Waits for the display's refresh at each swap.
  bool vsync = true;
  /// Never shown: for drawing offscreen only.
  bool hidden = false;
};

class Window final : public ScreenBackend {
 public:
  Window() = default;
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and makes its OpenGL context current; false with `error` set
  /// (no display, no OpenGL 3.3).
  bool Open(const WindowOptions& options, std::string& error);
  bool isOpen() const { return window_ != nullptr; }
  /// Shows the frame drawn.
  void Swap();
  /// Size of the drawable area in pixels.
  int drawableWidth() const;
  int drawableHeight() const;
  /// Drawable pixels per window coordinate (above 1 on high-density displays).
  Vec2 pixelScale() const;
  bool fullScreen() const;
  void ToggleFullScreen();
  /// SDL's id of the window, to match window events.
  unsigned id() const;

  void SetResolution(int width, int height, bool fullScreen) override;
  void SetSleepTimeout(SleepTimeout timeout) override;
  void SetFullScreen(bool fullScreen) override;
  void SetVSync(bool on) override;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool ownsVideo_ = false;
};

}  // namespace engine
