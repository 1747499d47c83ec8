/*
 * Wraps one SDL window and its OpenGL context. Open builds them in steps and stops at the first
 * that fails, leaving what it has made in the members for the destructor to release. The size and
 * scale getters ask SDL afresh at each call, so no stored size has to be updated when the window
 * is resized.
 */
#include "engine/app/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace engine {

// Releases in reverse order of Open, the context before its window and video last. Each step is
// guarded, so a window that was never opened or failed halfway is handled too.
Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL also lets go of what SDL holds for itself (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

bool Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("There is no display to open the game's window on (") + SDL_GetError() +
            "): start it from a desktop session, or run it with --headless.";
    return false;
  }
  ownsVideo_ = true;
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  if (options.fullScreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_ == nullptr) {
    error = std::string("The game's window could not be opened (") + SDL_GetError() + ").";
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("The graphics driver offers no OpenGL 3.3 context (") + SDL_GetError() +
            "), which the game needs: install or update the driver.";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  SetVSync(options.vsync);
  // epoxy gives the version as ten times the major number plus the minor: 3.1 reads as 31, fails
  // the test and is reported as 3.1.
  if (epoxy_gl_version() < 33) {
    error = "The graphics driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ", and the game needs 3.3: install or update the driver.";
    return false;
  }
  return true;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

Vec2 Window::pixelScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(drawableWidth()) / static_cast<float>(w),
          static_cast<float>(drawableHeight()) / static_cast<float>(h)};
}

// The mask includes SDL's plain full-screen bit, so either kind of full screen counts.
bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullScreen() { SetFullScreen(!fullScreen()); }

void Window::SetFullScreen(bool fullScreen) {
  if (window_ != nullptr) SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetVSync(bool on) {
  if (context_ == nullptr) return;
  // Adaptive sync where the driver has it (a late frame shows at once instead of
  // waiting a whole refresh), else plain sync.
  if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!on) SDL_GL_SetSwapInterval(0);
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

// Full screen takes the desktop's size and ignores width and height. Otherwise full screen is left
// first and the scale is read after that: at a scale of 2, a request for 1280 x 720 asks for a
// window of 640 x 360.
void Window::SetResolution(int width, int height, bool fullScreen) {
  if (window_ == nullptr) return;
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullScreen) {
    // The request is in drawable pixels; the window is sized in window coordinates.
    Vec2 scale = pixelScale();
    SDL_SetWindowSize(window_, static_cast<int>(static_cast<float>(width) / scale.x),
                      static_cast<int>(static_cast<float>(height) / scale.y));
  }
}

void Window::SetSleepTimeout(SleepTimeout timeout) {
  if (timeout == SleepTimeout::NeverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace engine
