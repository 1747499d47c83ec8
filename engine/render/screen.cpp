/*
 * Keeps one process-wide record of the screen's size and modes, which the getters read without
 * asking the window. Setters write the record first and then pass the request to the backend, if
 * one is installed. The platform's reports write the record without calling the backend, so a
 * report does not come back as a new request.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool fullScreen = false;
  SleepTimeout sleep = SleepTimeout::SystemSetting;
  float renderScale = Screen::kMaxRenderScale;
  bool autoRenderScale = false;
  bool vsync = true;
  bool pauseWithoutFocus = true;
  void (*fullScreenListener)(bool) = nullptr;
  ScreenBackend* backend = nullptr;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::aspect() {
  const ScreenState& s = State();
  // Both sides are stored as at least 1; the default 1280 × 720 gives about 1.78.
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}
bool Screen::fullScreen() { return State().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  ScreenState& s = State();
  s.width = std::max(1, width);
  s.height = std::max(1, height);
  s.fullScreen = fullScreen;
  if (s.backend != nullptr) s.backend->SetResolution(s.width, s.height, fullScreen);
}

void Screen::SetFullScreen(bool fullScreen) {
  ScreenState& s = State();
  s.fullScreen = fullScreen;
  if (s.backend != nullptr) s.backend->SetFullScreen(fullScreen);
}

void Screen::SetFullScreenListener(void (*listener)(bool)) { State().fullScreenListener = listener; }

void Screen::ReportFullScreenToggled(bool fullScreen) {
  // Stored before the listener runs, so that a listener reading fullScreen() already sees the new
  // state.
  State().fullScreen = fullScreen;
  if (State().fullScreenListener != nullptr) State().fullScreenListener(fullScreen);
}

bool Screen::vsync() { return State().vsync; }

void Screen::SetVSync(bool on) {
  ScreenState& s = State();
  s.vsync = on;
  if (s.backend != nullptr) s.backend->SetVSync(on);
}

bool Screen::pauseWithoutFocus() { return State().pauseWithoutFocus; }
void Screen::SetPauseWithoutFocus(bool on) { State().pauseWithoutFocus = on; }

float Screen::renderScale() { return State().renderScale; }

// A scale of 0.3 is stored as 0.5, and 2 as 1. The backend is not told.
void Screen::SetRenderScale(float scale) {
  // NaN is not a scale: it keeps the full resolution.
  State().renderScale = scale == scale ? std::clamp(scale, kMinRenderScale, kMaxRenderScale) : kMaxRenderScale;
}

bool Screen::autoRenderScale() { return State().autoRenderScale; }
void Screen::SetAutoRenderScale(bool on) { State().autoRenderScale = on; }

SleepTimeout Screen::sleepTimeout() { return State().sleep; }

void Screen::SetSleepTimeout(SleepTimeout timeout) {
  ScreenState& s = State();
  s.sleep = timeout;
  if (s.backend != nullptr) s.backend->SetSleepTimeout(timeout);
}

void Screen::SetBackend(ScreenBackend* backend) {
  ScreenState& s = State();
  s.backend = backend;
  // Only the size and the full-screen flag fall back; the scale, vsync, focus and sleep choices
  // outlive the window.
  if (backend == nullptr) {
    s.width = kDefaultWidth;
    s.height = kDefaultHeight;
    s.fullScreen = false;
  } else {
    // A sleep choice made before the window existed reaches it here.
    backend->SetSleepTimeout(s.sleep);
  }
}

void Screen::ReportSize(int width, int height, bool fullScreen) {
  ScreenState& s = State();
  // A window that reports 0 × 0 is recorded as 1 × 1, so code dividing by the size stays defined.
  s.width = std::max(1, width);
  s.height = std::max(1, height);
  s.fullScreen = fullScreen;
}

}  // namespace engine
