// What the platform tells the game about its input devices: one event per key press,
// pointer movement, touch, window resize or controller axis change. The window loop,
// a recorded-input player and tests all drive `Input` through these same events.
//
// Pixel positions are window pixels with the origin at the top-left corner and y down
// (as the window system reports them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace engine {

/// Sticks and triggers of a game controller. Sticks read −1 … +1 (x right, y down as
/// controllers report it), triggers 0 … 1.
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

template <>
struct EnumNames<ControllerAxis> {
  static constexpr std::string_view names[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
};

/// Buttons of a game controller, by their place on a common pad (A bottom, B right,
/// X left, Y top of the right-hand diamond).
enum class ControllerButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

template <>
struct EnumNames<ControllerButton> {
  static constexpr std::string_view names[] = {"A",          "B",           "X",           "Y",
                                               "Back",       "Guide",       "Start",       "LeftStick",
                                               "RightStick", "LeftShoulder", "RightShoulder", "DPadUp",
                                               "DPadDown",   "DPadLeft",    "DPadRight"};
};

inline constexpr std::size_t kControllerButtonCount = static_cast<std::size_t>(ControllerButton::Count);

enum class InputEventType {
  KeyDown,
  KeyUp,
  /// The mouse moved to `position` (pixels).
  MouseMove,
  /// Mouse button `id` (0 left, 1 right, 2 middle) went down or up at `position`.
  MouseDown,
  MouseUp,
  /// Finger `id` touched, moved, lifted or was cancelled by the system, at `position`.
  TouchBegan,
  TouchMoved,
  TouchEnded,
  TouchCanceled,
  /// The window's drawable size became `position` (width, height in pixels).
  Resize,
  /// Controller axis `id` (a ControllerAxis) now reads `value`.
  ControllerAxisMoved,
  /// Controller button `id` (a ControllerButton) went down or up.
  ControllerButtonDown,
  ControllerButtonUp,
  /// A controller was plugged in; `value` is 1 when it can rumble.
  ControllerConnected,
  ControllerDisconnected,
  /// The window lost the keyboard focus: every held key and mouse button is let go.
  FocusLost,
  /// A real accelerometer read (position.x, position.y, value) in g; once one arrives the
  /// desktop emulation stops.
  AccelerometerSample,
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  Key key = Key::None;
  /// Mouse button, finger id or controller axis, by type.
  int id = 0;
  /// Pixels: pointer or finger position; for Resize the new width and height.
  Vec2 position;
  /// Controller axis reading.
  float value = 0;

  static InputEvent KeyDown(Key k) { return {InputEventType::KeyDown, k, 0, {}, 0}; }
  static InputEvent KeyUp(Key k) { return {InputEventType::KeyUp, k, 0, {}, 0}; }
  static InputEvent MouseMove(Vec2 px) { return {InputEventType::MouseMove, Key::None, 0, px, 0}; }
  static InputEvent MouseDown(int button, Vec2 px) { return {InputEventType::MouseDown, Key::None, button, px, 0}; }
  static InputEvent MouseUp(int button, Vec2 px) { return {InputEventType::MouseUp, Key::None, button, px, 0}; }
  static InputEvent TouchBegan(int finger, Vec2 px) { return {InputEventType::TouchBegan, Key::None, finger, px, 0}; }
  static InputEvent TouchMoved(int finger, Vec2 px) { return {InputEventType::TouchMoved, Key::None, finger, px, 0}; }
  static InputEvent TouchEnded(int finger, Vec2 px) { return {InputEventType::TouchEnded, Key::None, finger, px, 0}; }
  static InputEvent TouchCanceled(int finger, Vec2 px) {
    return {InputEventType::TouchCanceled, Key::None, finger, px, 0};
  }
  /// The window's drawable area is now `width` × `height` pixels.
  static InputEvent Resize(int width, int height) {
    return {InputEventType::Resize, Key::None, 0, Vec2(static_cast<float>(width), static_cast<float>(height)), 0};
  }
  static InputEvent ControllerAxisMoved(ControllerAxis axis, float reading) {
    return {InputEventType::ControllerAxisMoved, Key::None, static_cast<int>(axis), {}, reading};
  }
  static InputEvent ControllerButtonDown(ControllerButton b) {
    return {InputEventType::ControllerButtonDown, Key::None, static_cast<int>(b), {}, 0};
  }
  static InputEvent ControllerButtonUp(ControllerButton b) {
    return {InputEventType::ControllerButtonUp, Key::None, static_cast<int>(b), {}, 0};
  }
  static InputEvent ControllerConnected(bool canRumble = false) {
    return {InputEventType::ControllerConnected, Key::None, 0, {}, canRumble ? 1.0f : 0.0f};
  }
  static InputEvent ControllerDisconnected() { return {InputEventType::ControllerDisconnected, Key::None, 0, {}, 0}; }
  static InputEvent FocusLost() { return {InputEventType::FocusLost, Key::None, 0, {}, 0}; }
  static InputEvent Accelerometer(Vec3 g) {
    return {InputEventType::AccelerometerSample, Key::None, 0, Vec2(g.x, g.y), g.z};
  }

  bool operator==(const InputEvent&) const = default;
};

/// `text` as a message may quote it: control characters (and DEL) as \xNN, so that a
/// damaged file cannot move the cursor or ring the bell of the terminal that shows it.
std::string Printable(std::string_view text);

/// One line of text for the event ("key_down W", "touch_began 2 640 360"); floats are
/// written so that they read back bit for bit.
std::string FormatInputEvent(const InputEvent& event);
/// Reads a line written by FormatInputEvent; false with `error` set when it is not one.
bool ParseInputEvent(std::string_view line, InputEvent& event, std::string& error);

}  // namespace engine
