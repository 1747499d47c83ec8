// Input: this frame's state of the keyboard, the mouse, the touch screen, a game
// controller and the (real or emulated) accelerometer.
//
// The platform pushes `InputEvent`s into `Feed` at any time; they are applied at the
// start of the next frame (World::Step, step 1), so every component sees the same state
// for a whole frame. A key, mouse button or finger changes at most once per frame: a
// second change (a tap shorter than a frame) and every event after it wait for the next
// frame, so a press is never lost between two updates.
//
// Reach it from game code with `Input::Of(world)` or `Input::Current()`.
//
//   Frame N:   KeyDown(W) fed  ->  GetKeyDown(W) and GetKey(W) are true
//   Frame N+1: (nothing fed)   ->  GetKey(W) true, GetKeyDown(W) false
//   Frame N+2: KeyUp(W) fed    ->  GetKeyUp(W) true, GetKey(W) false
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/accelerometer_emulator.h"
#include "engine/input/input_event.h"
#include "engine/input/input_recording.h"
#include "engine/input/key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

template <>
struct EnumNames<TouchPhase> {
  static constexpr std::string_view names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
};

struct Touch {
  int fingerId = 0;
  /// Window pixels (origin top-left, y down).
  Vec2 position;
  /// Canvas units (origin centre, y up) at the default canvas scaling.
  Vec2 canvasPosition;
  /// Pixels moved since the previous frame.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input final : public WorldSystem {
 public:
  /// Number of mouse buttons tracked: 0 left, 1 right, 2 middle.
  static constexpr int kMouseButtons = 3;
  /// Window size before the platform reports one (headless runs), in pixels.
  static constexpr Vec2 kDefaultScreen{1280, 720};

  /// The input of `world`, added on first use.
  static Input& Of(World& world);
  /// The input of World::current(), or null when there is no world.
  static Input* Current();

  // --- Feeding (window loop, replay, tests) ---
  /// Queues an event; it is applied at the start of the next frame. Ignored while a
  /// recording is being replayed.
  void Feed(const InputEvent& event);
  /// Events fed and not yet applied.
  std::size_t pendingEvents() const { return queue_.size(); }

  // --- Keyboard ---
  /// True while `key` is held.
  bool GetKey(Key key) const;
  /// True in the frame `key` went down.
  bool GetKeyDown(Key key) const;
  /// True in the frame `key` was let go.
  bool GetKeyUp(Key key) const;
  /// The same by key name ("W", "Space"); an unknown name reads false (and is logged once).
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  /// True in a frame in which any key went down.
  bool anyKeyDown() const { return anyKeyDown_; }
  /// The back key (Escape, or a phone's back button) went down this frame.
  bool backPressed() const { return GetKeyDown(Key::Escape); }

  // --- Mouse ---
  /// Pointer position in window pixels (origin top-left, y down).
  Vec2 mousePosition() const { return mouse_; }
  /// Pointer position in canvas units (origin centre, y up) at the default scaling.
  Vec2 mouseCanvasPosition() const;
  /// Pixels the pointer moved since the previous frame (y down).
  Vec2 mouseDelta() const { return mouseDelta_; }
  /// Button 0 left, 1 right, 2 middle; held / went down / went up this frame.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // --- Touches ---
  /// Fingers on the screen this frame, in the order they touched; a finger that lifted
  /// is reported once more with phase Ended (or Canceled).
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The `index`-th touch of this frame (0 … touchCount()−1).
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

  // --- Named axes ---
  /// "Horizontal" (A/D, Left/Right, the left stick's x) and "Vertical" (W/S, Up/Down, the
  /// stick's −y), −1 … +1, moving 3 units per second towards the keys and snapping
  /// through 0 on reversal; "Mouse X" / "Mouse Y": pointer movement this frame in pixels
  /// × 0.1 (y up). An unknown name reads 0 (and is logged once).
  float GetAxis(std::string_view name) const;
  /// The same without easing: −1, 0 or +1 from the keys, or the stick's reading.
  float GetAxisRaw(std::string_view name) const;

  // --- Controller ---
  bool controllerConnected() const { return controllerConnected_; }
  /// The axis's latest reading (0 while no controller is connected).
  float controllerAxis(ControllerAxis axis) const;
  /// The left stick's x shaped for steering: 0 inside the dead zone, then rising from 0
  /// to ±1 along a curve that is gentle near the centre (−1 … +1).
  float controllerSteer() const { return StickResponse(controllerAxis(ControllerAxis::LeftX)); }
  /// True while / in the frame / in the frame after the controller button is held, went
  /// down, was let go.
  bool GetButton(ControllerButton button) const;
  bool GetButtonDown(ControllerButton button) const;
  bool GetButtonUp(ControllerButton button) const;
  /// True from the player's last use of a controller (a button, a stick or trigger
  /// pushed well past its rest) until their next key, click or touch: hints then name
  /// the controller's buttons.
  bool controllerInUse() const { return controllerInUse_; }
  /// The connected controller can rumble.
  bool controllerCanRumble() const { return controllerConnected_ && controllerRumble_; }
  /// Asks the controller to rumble at `strength` (0 … 1) for `seconds`; a stronger or
  /// longer request made in the same frame wins. Nothing happens without a rumbling
  /// controller.
  void Rumble(float strength, float seconds);
  /// The platform takes the request made since it last asked (strength 0 when none).
  struct RumbleRequest {
    float strength = 0;
    float seconds = 0;
  };
  RumbleRequest TakeRumbleRequest();

  // --- Touch screen ---
  /// True once the player has touched the screen in this run (on-screen controls that
  /// show only for touch players appear from then on).
  bool touchSeen() const { return touchSeen_; }

  // --- Accelerometer ---
  /// Acceleration in g along the device's axes: a real sensor's latest sample, else the
  /// desktop emulation (see AccelerometerEmulator).
  Vec3 acceleration() const;
  /// The emulation's settings (easing times, stick dead zone).
  AccelerometerEmulator& accelerometerEmulator() { return emulator_; }

  // --- Screen ---
  /// Window size in pixels (kDefaultScreen until the platform reports one).
  Vec2 screenSize() const { return screen_; }
  int screenWidth() const { return static_cast<int>(screen_.x); }
  int screenHeight() const { return static_cast<int>(screen_.y); }

  // --- Recording and replay ---
  /// Starts recording the events applied in each frame (from the next frame on).
  void StartRecording();
  /// Stops recording and hands over what was recorded.
  InputRecording StopRecording();
  bool isRecording() const { return recording_; }
  /// What has been recorded so far.
  const InputRecording& recorded() const { return recorded_; }
  /// From the next frame on, applies the recording's events frame by frame instead of
  /// fed events. Step the world with `replayFrameSeconds()` to reproduce the run.
  void StartReplay(InputRecording recording);
  bool isReplaying() const { return replaying_; }
  /// True once every frame of the replayed recording has been applied.
  bool replayFinished() const { return replaying_ && replayIndex_ >= replay_.frames.size(); }
  /// The real length in seconds of the next frame of the replay (1/60 once it is over).
  float replayFrameSeconds() const;

  // --- Frame ---
  /// Applies the events of this frame; runs once per frame however often it is called
  /// (the UI event system calls it so that it reads this frame's input).
  void SampleFrame(World& world);
  void BeginFrame(World& world) override;
  void EndFrame(World& world) override;

 private:
  enum : std::uint8_t { kHeld = 1, kDown = 2, kUp = 4 };

 public:
  /// The stick response: readings under `kSteerDeadZone` give 0; beyond it the rest of
  /// the travel maps onto 0 … 1 raised to `kSteerExponent`, sign kept.
  static constexpr float kSteerDeadZone = 0.12f;
  static constexpr float kSteerExponent = 1.6f;
  static float StickResponse(float reading);

 private:

  // Applies one event; false when it would change a key, button or finger that already
  // changed this frame (the event must wait for the next frame).
  bool Apply(const InputEvent& event);
  bool ReleaseEverything();
  void UpdateAxes(float seconds);
  float KeysAxis(Key negative, Key negative2, Key positive, Key positive2) const;
  float StickAxis(ControllerAxis axis, float sign) const;
  Key NamedKey(std::string_view name) const;
  void WarnOnce(std::string_view what, std::string_view name) const;

  std::array<std::uint8_t, kKeyCount> keys_{};
  std::array<bool, kKeyCount> keyChanged_{};
  bool anyKeyDown_ = false;
  Vec2 mouse_;
  Vec2 mouseDelta_;
  bool mouseKnown_ = false;  // no delta for the first position ever reported
  std::array<std::uint8_t, kMouseButtons> mouseButtons_{};
  std::array<bool, kMouseButtons> mouseChanged_{};
  std::vector<Touch> touches_;
  std::vector<int> fingersChanged_;
  Vec2 screen_ = kDefaultScreen;
  bool controllerConnected_ = false;
  bool controllerRumble_ = false;
  bool controllerInUse_ = false;
  bool touchSeen_ = false;
  RumbleRequest rumble_;
  std::array<float, static_cast<std::size_t>(ControllerAxis::Count)> controller_{};
  std::array<std::uint8_t, kControllerButtonCount> buttons_{};
  std::array<bool, kControllerButtonCount> buttonChanged_{};
  AccelerometerEmulator emulator_;
  std::optional<Vec3> sensor_;
  float horizontal_ = 0;
  float vertical_ = 0;
  mutable std::vector<std::string> warned_;

  std::vector<InputEvent> queue_;
  std::int64_t sampledFrame_ = -1;

  bool recording_ = false;
  bool recordingThisFrame_ = false;
  InputRecording recorded_;
  std::vector<InputEvent> appliedThisFrame_;

  bool replaying_ = false;
  InputRecording replay_;
  std::size_t replayIndex_ = 0;
};

}  // namespace engine
