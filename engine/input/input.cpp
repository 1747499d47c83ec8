/*
 * Turns a queue of input events into a state that the game polls during the frame. Feed appends
 * events; BeginFrame calls SampleFrame, which clears the last frame's edges and applies the queue
 * in order until Apply refuses an event, leaving that one and those behind it for the next frame.
 * From the result it derives the mouse delta, canvas touch positions, eased axes and emulated
 * tilt. Recording stores the events each frame applied, written out by EndFrame, and replay sends
 * them through the same queue, so both take one path.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/canvas_space.h"

namespace engine {

namespace {
// Units per second the eased "Horizontal" and "Vertical" axes move towards the keys.
constexpr float kAxisRate = 3.0f;
// Pointer pixels per unit of "Mouse X" / "Mouse Y".
constexpr float kMouseAxisPerPixel = 0.1f;
// Stick readings smaller than this count as a centred stick for the named axes.
constexpr float kStickDeadZone = 0.15f;
// A stick or trigger pushed past this reading means the player is using the controller.
constexpr float kControllerUseReading = 0.5f;

std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
}  // namespace

Input& Input::Of(World& world) { return world.GetOrAddSystem<Input>(); }

// Null when no world is alive; otherwise the world's input system, created on first request.
Input* Input::Current() {
  World* w = World::current();
  return w != nullptr ? &Of(*w) : nullptr;
}

void Input::Feed(const InputEvent& event) {
  // Live events are dropped for as long as replaying_ is set, even once the recorded frames have
  // run out.
  if (replaying_) return;
  queue_.push_back(event);
}

// --- Keyboard ---

bool Input::GetKey(Key key) const {
  // The range test comes first because it guards the array index. kHeld lasts while the key is
  // down; kDown and kUp last for one frame.
  return Index(key) < kKeyCount && key != Key::None && (keys_[Index(key)] & kHeld) != 0;
}
bool Input::GetKeyDown(Key key) const {
  return Index(key) < kKeyCount && key != Key::None && (keys_[Index(key)] & kDown) != 0;
}
bool Input::GetKeyUp(Key key) const {
  return Index(key) < kKeyCount && key != Key::None && (keys_[Index(key)] & kUp) != 0;
}
bool Input::GetKey(std::string_view name) const { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) const { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) const { return GetKeyUp(NamedKey(name)); }

Key Input::NamedKey(std::string_view name) const {
  Key key = KeyFromName(name);
  // An unknown name becomes Key::None, which the key queries answer with false.
  if (key == Key::None) WarnOnce("key", name);
  return key;
}

void Input::WarnOnce(std::string_view what, std::string_view name) const {
  // The kind is part of the id, so a key and an axis of the same name each get their own warning.
  std::string id = std::string(what) + ":" + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
  warned_.push_back(id);
  LogWarning("input: there is no " + std::string(what) + " named '" + std::string(name) + "'; it reads as idle");
}

// --- Mouse ---

Vec2 Input::mouseCanvasPosition() const { return CanvasSpace::FromPixels(mouse_, screen_); }

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && (mouseButtons_[static_cast<std::size_t>(button)] & kHeld) != 0;
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && (mouseButtons_[static_cast<std::size_t>(button)] & kDown) != 0;
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && (mouseButtons_[static_cast<std::size_t>(button)] & kUp) != 0;
}

// --- Axes ---

float Input::KeysAxis(Key negative, Key negative2, Key positive, Key positive2) const {
  // Opposite keys cancel to 0, and two keys for the same direction still count as one.
  float v = 0;
  if (GetKey(negative) || GetKey(negative2)) v -= 1;
  if (GetKey(positive) || GetKey(positive2)) v += 1;
  return v;
}

float Input::StickAxis(ControllerAxis axis, float sign) const {
  float v = controllerAxis(axis) * sign;
  // The remaining range is not rescaled: 0.14 reads 0, while 0.2 reads 0.2.
  return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

float Input::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal") {
    float keys = KeysAxis(Key::Left, Key::A, Key::Right, Key::D);
    // Keys win over the stick, which is read when no key is held or opposite keys cancel.
    return keys != 0 ? keys : StickAxis(ControllerAxis::LeftX, 1);
  }
  if (name == "Vertical") {
    float keys = KeysAxis(Key::Down, Key::S, Key::Up, Key::W);
    // Controllers report the stick's y growing downwards; the axis grows upwards.
    return keys != 0 ? keys : StickAxis(ControllerAxis::LeftY, -1);
  }
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisPerPixel;
  // Negated because window y grows downwards: moving the pointer 20 pixels up reads +2.
  if (name == "Mouse Y") return -mouseDelta_.y * kMouseAxisPerPixel;
  WarnOnce("axis", name);
  return 0;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  return GetAxisRaw(name);
}

void Input::UpdateAxes(float seconds) {
  auto ease = [&](float& value, float keys, float stick) {
    // The stick is already gradual, so its value is taken as it is. After release the axis eases
    // back to 0 from wherever the stick left it.
    if (keys == 0 && stick != 0) {
      value = stick;
      return;
    }
    // Reversing snaps through zero, so a quick change of direction is not sluggish.
    if (keys != 0 && value * keys < 0) value = 0;
    // From rest a held key reaches 1 in a third of a second; a frame of 1/60 s moves the axis by
    // 0.05.
    value = MoveTowards(value, keys, kAxisRate * seconds);
  };
  ease(horizontal_, KeysAxis(Key::Left, Key::A, Key::Right, Key::D), StickAxis(ControllerAxis::LeftX, 1));
  ease(vertical_, KeysAxis(Key::Down, Key::S, Key::Up, Key::W), StickAxis(ControllerAxis::LeftY, -1));
}

// --- Controller and accelerometer ---

float Input::controllerAxis(ControllerAxis axis) const {
  auto i = static_cast<std::size_t>(axis);
  // Without a controller each axis reads as centred, so callers need no connection check.
  return controllerConnected_ && i < controller_.size() ? controller_[i] : 0.0f;
}

float Input::StickResponse(float reading) {
  const float magnitude = std::fabs(Clamp(reading, -1.0f, 1.0f));
  if (magnitude <= kSteerDeadZone) return 0;
  // Rescaling makes the response start at 0 on the edge of the dead zone and reach 1 at full push.
  // The power is taken of the magnitude and the sign put back afterwards, since a negative base
  // with a fractional exponent gives NaN.
  const float shaped = std::pow((magnitude - kSteerDeadZone) / (1 - kSteerDeadZone), kSteerExponent);
  return reading < 0 ? -shaped : shaped;
}

bool Input::GetButton(ControllerButton button) const {
  const auto i = static_cast<std::size_t>(button);
  return i < kControllerButtonCount && (buttons_[i] & kHeld) != 0;
}
bool Input::GetButtonDown(ControllerButton button) const {
  const auto i = static_cast<std::size_t>(button);
  return i < kControllerButtonCount && (buttons_[i] & kDown) != 0;
}
bool Input::GetButtonUp(ControllerButton button) const {
  const auto i = static_cast<std::size_t>(button);
  return i < kControllerButtonCount && (buttons_[i] & kUp) != 0;
}

void Input::Rumble(float strength, float seconds) {
  if (!controllerCanRumble()) return;
  // Requests made before the next take are merged, strength and duration separately: (0.3, 1 s)
  // and (0.8, 0.2 s) become (0.8, 1 s).
  rumble_.strength = std::max(rumble_.strength, Clamp(strength, 0.0f, 1.0f));
  rumble_.seconds = std::max(rumble_.seconds, std::max(seconds, 0.0f));
}

Input::RumbleRequest Input::TakeRumbleRequest() { return std::exchange(rumble_, RumbleRequest{}); }

// Once a real sample has been stored it takes precedence over the emulated tilt.
Vec3 Input::acceleration() const { return sensor_ ? *sensor_ : emulator_.reading(); }

// --- Recording and replay ---

void Input::StartRecording() {
  recording_ = true;
  // A recording begun in mid-frame starts with the next sampled frame, since this frame's events
  // were applied before it.
  recordingThisFrame_ = false;
  recorded_.frames.clear();
}

InputRecording Input::StopRecording() {
  recording_ = false;
  recordingThisFrame_ = false;
  InputRecording out = std::move(recorded_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  recorded_.frames.clear();
  return out;
}

void Input::StartReplay(InputRecording recording) {
  replaying_ = true;
  replay_ = std::move(recording);
  replayIndex_ = 0;
  // Live events still waiting must not mix with the recorded ones.
  queue_.clear();
}

float Input::replayFrameSeconds() const {
  // SampleFrame advances replayIndex_, so this gives the length of the coming frame when asked
  // before sampling, and of the one after it when asked later.
  if (replaying_ && replayIndex_ < replay_.frames.size()) return replay_.frames[replayIndex_].seconds;
  return 1.0f / 60.0f;
}

// --- Frame ---

bool Input::ReleaseEverything() {
  // Checks everything before changing anything: if a key or button was pressed this frame, the
  // whole release waits a frame, so that the press is still seen and no half-done release is left
  // behind.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if ((keys_[i] & kHeld) != 0 && keyChanged_[i]) return false;
  }
  for (std::size_t i = 0; i < mouseButtons_.size(); ++i) {
    if ((mouseButtons_[i] & kHeld) != 0 && mouseChanged_[i]) return false;
  }
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if ((keys_[i] & kHeld) != 0) {
      keys_[i] = kUp;
      keyChanged_[i] = true;
    }
  }
  for (std::size_t i = 0; i < mouseButtons_.size(); ++i) {
    if ((mouseButtons_[i] & kHeld) != 0) {
      mouseButtons_[i] = kUp;
      mouseChanged_[i] = true;
    }
  }
  return true;
}

// Returns true when the event is finished with, ignored ones included, and false when it must wait
// for the next frame. A false return leaves the state untouched, so the same event can be applied
// again later.
bool Input::Apply(const InputEvent& e) {
  auto fingerChanged = [&](int id) {
    return std::find(fingersChanged_.begin(), fingersChanged_.end(), id) != fingersChanged_.end();
  };
  auto findTouch = [&](int id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      std::size_t k = Index(e.key);
      if (e.key == Key::None || k >= kKeyCount) return true;
      bool down = e.type == InputEventType::KeyDown;
      bool held = (keys_[k] & kHeld) != 0;
      if (held == down) return true;  // a repeat, or a release of a key not held
      // One change per key and frame: a press and release arriving together show as GetKeyDown in
      // this frame and GetKeyUp in the next, so a quick tap is not lost.
      if (keyChanged_[k]) return false;
      keys_[k] = down ? (kHeld | kDown) : kUp;
      keyChanged_[k] = true;
      if (down) {
        anyKeyDown_ = true;
        controllerInUse_ = false;
      }
      return true;
    }
    case InputEventType::MouseMove:
      mouse_ = e.position;
      return true;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp: {
      if (e.id < 0 || e.id >= kMouseButtons) return true;
      auto b = static_cast<std::size_t>(e.id);
      bool down = e.type == InputEventType::MouseDown;
      bool held = (mouseButtons_[b] & kHeld) != 0;
      if (held == down) {
        mouse_ = e.position;
        return true;
      }
      // Refused before mouse_ is written, so the pointer does not reach the click's position ahead
      // of the click.
      if (mouseChanged_[b]) return false;
      mouse_ = e.position;
      mouseButtons_[b] = down ? (kHeld | kDown) : kUp;
      mouseChanged_[b] = true;
      if (down) controllerInUse_ = false;
      return true;
    }
    case InputEventType::TouchBegan: {
      // A finger that lifted this frame is still listed, so a new touch with its id waits until
      // SampleFrame has removed the old one.
      if (fingerChanged(e.id)) return false;
      auto t = findTouch(e.id);
      // A second start for a finger already down is treated as a move.
      if (t != touches_.end()) {
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        return true;
      }
      touches_.push_back(Touch{e.id, e.position, {}, {}, TouchPhase::Began});
      fingersChanged_.push_back(e.id);
      touchSeen_ = true;
      controllerInUse_ = false;
      return true;
    }
    case InputEventType::TouchMoved: {
      auto t = findTouch(e.id);
      if (t == touches_.end() || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      // A touch that began this frame keeps its Began phase even if it also moved.
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      return true;
    }
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled: {
      auto t = findTouch(e.id);
      if (t == touches_.end()) return true;
      // A touch that began this frame ends in the next one, so Began is visible for a frame.
      if (fingerChanged(e.id)) return false;
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      t->phase = e.type == InputEventType::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
      fingersChanged_.push_back(e.id);
      return true;
    }
    case InputEventType::Resize:
      screen_ = {std::max(e.position.x, 1.0f), std::max(e.position.y, 1.0f)};
      return true;
    case InputEventType::ControllerAxisMoved:
      if (e.id >= 0 && static_cast<std::size_t>(e.id) < controller_.size()) {
        controllerConnected_ = true;
        controller_[static_cast<std::size_t>(e.id)] = Clamp(e.value, -1.0f, 1.0f);
        // A resting stick drifts a little; only a deliberate push counts as use.
        if (std::fabs(e.value) > kControllerUseReading) controllerInUse_ = true;
      }
      return true;
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp: {
      if (e.id < 0 || static_cast<std::size_t>(e.id) >= kControllerButtonCount) return true;
      const auto b = static_cast<std::size_t>(e.id);
      const bool down = e.type == InputEventType::ControllerButtonDown;
      if (((buttons_[b] & kHeld) != 0) == down) return true;
      if (buttonChanged_[b]) return false;
      buttons_[b] = down ? (kHeld | kDown) : kUp;
      buttonChanged_[b] = true;
      controllerConnected_ = true;
      if (down) controllerInUse_ = true;
      return true;
    }
    case InputEventType::ControllerConnected:
      controllerConnected_ = true;
      controllerRumble_ = e.value != 0;
      return true;
    case InputEventType::ControllerDisconnected:
      controllerConnected_ = false;
      controllerRumble_ = false;
      controllerInUse_ = false;
      controller_.fill(0);
      for (std::size_t b = 0; b < kControllerButtonCount; ++b) {
        // Held buttons are reported as released, so none stays stuck down after the controller has
        // gone.
        if ((buttons_[b] & kHeld) != 0) buttons_[b] = kUp;
      }
      return true;
    case InputEventType::FocusLost:
      return ReleaseEverything();
    case InputEventType::AccelerometerSample:
      sensor_ = Vec3(e.position.x, e.position.y, e.value);
      return true;
  }
  return true;
}

void Input::SampleFrame(World& world) {
  // Sampling twice in one frame would wipe the edges just set, so repeated calls do nothing.
  if (sampledFrame_ == world.time().frameCount) return;
  sampledFrame_ = world.time().frameCount;

  // Masking drops the down and up edges and keeps what is still held.
  for (auto& k : keys_) k &= kHeld;
  keyChanged_.fill(false);
  anyKeyDown_ = false;
  for (auto& b : mouseButtons_) b &= kHeld;
  mouseChanged_.fill(false);
  for (auto& b : buttons_) b &= kHeld;
  buttonChanged_.fill(false);
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  fingersChanged_.clear();
  appliedThisFrame_.clear();
  if (recording_) recordingThisFrame_ = true;

  if (replaying_ && replayIndex_ < replay_.frames.size()) {
    const auto& events = replay_.frames[replayIndex_++].events;
    queue_.insert(queue_.end(), events.begin(), events.end());
  }

  Vec2 previousMouse = mouse_;
  bool mouseWasKnown = mouseKnown_;
  std::size_t applied = 0;
  // Stops at the first refusal to preserve order: of A down, A up, B down, the first applies now
  // and the other two next frame.
  while (applied < queue_.size() && Apply(queue_[applied])) {
    const InputEvent& e = queue_[applied];
    if (e.type == InputEventType::MouseMove || e.type == InputEventType::MouseDown ||
        e.type == InputEventType::MouseUp) {
      mouseKnown_ = true;
    }
    appliedThisFrame_.push_back(e);
    ++applied;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
  // The first known position has nothing to be measured from, so it gives no movement instead of a
  // jump.
  mouseDelta_ = mouseWasKnown ? mouse_ - previousMouse : Vec2{};

  // Done after all events, because a Resize among them changes screen_.
  for (Touch& t : touches_) t.canvasPosition = CanvasSpace::FromPixels(t.position, screen_);

  // The frame's own length is not known until the world has advanced its clocks, so
  // the easing follows the previous frame's real length.
  float seconds = world.time().unscaledDeltaTime;
  UpdateAxes(seconds);
  float keysTilt = KeysAxis(Key::Left, Key::A, Key::Right, Key::D);
  // The stick goes in unfiltered, as the emulator applies its own dead zone.
  emulator_.Advance(seconds, keysTilt, controllerAxis(ControllerAxis::LeftX));
}

void Input::BeginFrame(World& world) { SampleFrame(world); }

void Input::EndFrame(World& world) {
  if (!recording_ || !recordingThisFrame_) return;
  // By now the clocks have advanced, so the events are stored with the length of their own frame.
  recorded_.frames.push_back(RecordedFrame{world.time().unscaledDeltaTime, appliedThisFrame_});
}

}  // namespace engine
