// The screen the game is drawn on: the window's drawable area, or a virtual screen of
// fixed size when the game runs headless. Game code reads it and asks for changes; the
// platform (the windowed loop) carries them out and reports what the window became.
#pragma once

namespace engine {

/// Whether the display may blank while the game runs.
enum class SleepTimeout { SystemSetting, NeverSleep };

/// The window's side of the screen, installed by the windowed loop. Without one the
/// screen is virtual: requests are simply recorded.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  /// Resizes the window to `width` × `height` pixels, or makes it fill the display.
  virtual void SetResolution(int width, int height, bool fullScreen) = 0;
  /// Allows or forbids the display's screen saver.
  virtual void SetSleepTimeout(SleepTimeout timeout) = 0;
  /// Fills the display, or returns to the window's own size and place.
  virtual void SetFullScreen(bool fullScreen) = 0;
  /// Waits for the display's refresh at each shown frame, or not.
  virtual void SetVSync(bool on) = 0;
};

class Screen {
 public:
  /// The virtual screen's size, and the window's until it reports otherwise (pixels).
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  /// Width of the drawing surface in pixels.
  static int width();
  /// Height of the drawing surface in pixels.
  static int height();
  /// width / height (1 for a degenerate size).
  static float aspect();
  static bool fullScreen();
  /// Asks for a surface of `width` × `height` pixels (each at least 1); width() and
  /// height() report the request at once, and the window follows.
  static void SetResolution(int width, int height, bool fullScreen);
  /// Fills the display, or goes back to a window of the size it had before.
  static void SetFullScreen(bool fullScreen);
  /// Called when the player switches full screen with the window's own key (F11), with
  /// the new state, so that the game can keep the choice; null for none.
  static void SetFullScreenListener(void (*listener)(bool fullScreen));
  /// Platform side: the player switched full screen with the window's key.
  static void ReportFullScreenToggled(bool fullScreen);
  /// Shown frames wait for the display's refresh (on by default).
  static bool vsync();
  static void SetVSync(bool on);
  /// The game stops while its window has lost the focus (on by default).
  static bool pauseWithoutFocus();
  static void SetPauseWithoutFocus(bool on);
  /// Bounds of the 3D view's render scale.
  static constexpr float kMinRenderScale = 0.5f;
  static constexpr float kMaxRenderScale = 1.0f;
  /// The share of the screen's width and height the 3D view is drawn at (0.5–1; 1 by
  /// default). Below 1 the cameras draw into a smaller image that is stretched over the
  /// screen; the canvas is always drawn at the screen's full resolution.
  static float renderScale();
  /// Sets renderScale(), clamped to [kMinRenderScale, kMaxRenderScale].
  static void SetRenderScale(float scale);
  /// Whether the renderer may draw the 3D view below renderScale() on its own while
  /// frames take longer than the frame budget, returning to it when they have room
  /// (off by default; the windowed game turns it on).
  static bool autoRenderScale();
  static void SetAutoRenderScale(bool on);
  static SleepTimeout sleepTimeout();
  /// NeverSleep keeps the display awake while the game runs.
  static void SetSleepTimeout(SleepTimeout timeout);

  /// Platform side: installs the window's backend; null returns to a virtual screen of
  /// the default size.
  static void SetBackend(ScreenBackend* backend);
  /// Platform side: the window's drawable area is now `width` × `height` pixels.
  static void ReportSize(int width, int height, bool fullScreen);
};

}  // namespace engine
