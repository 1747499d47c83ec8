/*
 * Keeps the display and play settings in Prefs and passes them on to Screen. No copy is held here:
 * each getter reads its key anew within the allowed range. The setters save first and then update
 * Screen, except for the touch controls, which are only stored. Apply pushes the four screen
 * values together and then installs a listener for later full-screen changes.
 */
#include "game/vehicle/display_settings.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/store/store.h"
#include "game/progress/names.h"

namespace limo {

namespace dk = display_keys;

bool DisplaySettings::fullScreen() { return engine::Prefs::GetIntInRange(dk::kFullScreen, 0, 0, 1) != 0; }

void DisplaySettings::SetFullScreen(bool on) {
  engine::Prefs::SetInt(dk::kFullScreen, on ? 1 : 0);
  engine::Screen::SetFullScreen(on);
}

// On until the player turns it off, whereas full screen is off until chosen.
bool DisplaySettings::vsync() { return engine::Prefs::GetIntInRange(dk::kVSync, 1, 0, 1) != 0; }

void DisplaySettings::SetVSync(bool on) {
  engine::Prefs::SetInt(dk::kVSync, on ? 1 : 0);
  engine::Screen::SetVSync(on);
}

int DisplaySettings::renderScalePercent() {
  return engine::Prefs::GetIntInRange(dk::kRenderScale, kMaxRenderScalePercent, kMinRenderScalePercent,
                                      kMaxRenderScalePercent);
}

void DisplaySettings::SetRenderScalePercent(int percent) {
  // Clamped before saving, so the stored value and the screen agree: 130 is saved as 100 and
  // applied as 1.0, 30 as 50 and 0.5.
  percent = std::clamp(percent, kMinRenderScalePercent, kMaxRenderScalePercent);
  engine::Prefs::SetInt(dk::kRenderScale, percent);
  engine::Screen::SetRenderScale(static_cast<float>(percent) / 100.0f);
}

bool DisplaySettings::pauseWithoutFocus() {
  return engine::Prefs::GetIntInRange(dk::kPauseWithoutFocus, 1, 0, 1) != 0;
}

void DisplaySettings::SetPauseWithoutFocus(bool on) {
  engine::Prefs::SetInt(dk::kPauseWithoutFocus, on ? 1 : 0);
  engine::Screen::SetPauseWithoutFocus(on);
}

DisplaySettings::TouchControls DisplaySettings::touchControls() {
  // The range 0 to 2 matches the enumerators, so the cast gives a named mode, and Auto when
  // nothing is saved. A new mode needs a wider range here.
  return static_cast<TouchControls>(engine::Prefs::GetIntInRange(dk::kTouchControls, 0, 0, 2));
}

void DisplaySettings::SetTouchControls(TouchControls mode) {
  engine::Prefs::SetInt(dk::kTouchControls, static_cast<int>(mode));
}

DisplaySettings::TouchControls DisplaySettings::NextTouchControls(TouchControls mode) {
  switch (mode) {
    case TouchControls::Auto: return TouchControls::On;
    case TouchControls::On: return TouchControls::Off;
    case TouchControls::Off: return TouchControls::Auto;
  }
  // Reached only by a value outside the three enumerators, which then starts the cycle again at
  // Auto.
  return TouchControls::Auto;
}

const char* DisplaySettings::TouchControlsLabel(TouchControls mode) {
  switch (mode) {
    case TouchControls::Auto: return "AUTO";
    case TouchControls::On: return "ON";
    case TouchControls::Off: return "OFF";
  }
  return "AUTO";
}

void DisplaySettings::Apply(bool fullScreenOverride) {
  // The override is combined with the saved choice here and not written by this line, so it can
  // force full screen on but never off.
  engine::Screen::SetFullScreen(fullScreenOverride || fullScreen());
  engine::Screen::SetVSync(vsync());
  engine::Screen::SetRenderScale(static_cast<float>(renderScalePercent()) / 100.0f);
  engine::Screen::SetPauseWithoutFocus(pauseWithoutFocus());
  // Only saves, since the window has already changed when the listener is told. The lambda
  // captures nothing, so it can stay installed after Apply returns.
  engine::Screen::SetFullScreenListener([](bool on) { engine::Prefs::SetInt(dk::kFullScreen, on ? 1 : 0); });
}

}  // namespace limo
