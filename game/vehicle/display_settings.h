// The window and play settings the player keeps between runs: full screen, vertical
// sync, the 3D view's resolution, pausing without focus and the on-screen driving
// buttons. Each setter saves the value and applies it at once; Apply puts every saved
// value into effect, at start-up and whenever a run begins.
#pragma once

namespace limo {

class DisplaySettings {
 public:
  enum class TouchControls { Auto = 0, On = 1, Off = 2 };

  static constexpr int kMinRenderScalePercent = 50;
  static constexpr int kMaxRenderScalePercent = 100;
  static constexpr int kRenderScaleStep = 10;

  static bool fullScreen();
  static void SetFullScreen(bool on);
  static bool vsync();
  static void SetVSync(bool on);
  /// 50 … 100; a saved value outside is read clamped.
  static int renderScalePercent();
  static void SetRenderScalePercent(int percent);
  static bool pauseWithoutFocus();
  static void SetPauseWithoutFocus(bool on);
  static TouchControls touchControls();
  static void SetTouchControls(TouchControls mode);
  /// The next of auto → on → off → auto.
  static TouchControls NextTouchControls(TouchControls mode);
  /// What the settings screen shows for each mode: "AUTO", "ON", "OFF".
  static const char* TouchControlsLabel(TouchControls mode);

  /// Puts every saved setting into effect on the screen, and keeps the full-screen
  /// choice made with the window's own key (F11). `fullScreenOverride` (--fullscreen)
  /// fills the display for this run without changing the saved choice.
  static void Apply(bool fullScreenOverride = false);
};

}  // namespace limo
