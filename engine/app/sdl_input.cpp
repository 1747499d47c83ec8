/*
 * Translates one SDL event at a time into at most one engine input event. Translate sorts by event
 * type and hands keys and controller buttons to the two free lookup functions, which keep no
 * state. Fingers go through FingerId, whose table of slots is the translator's only state, so
 * finger events must reach the same translator in the order SDL sent them. Anything without a
 * counterpart comes back as nothing, and the frame loop feeds the rest to Input.
 */
#include "engine/app/sdl_input.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_touch.h>

#include <algorithm>

namespace engine {

// Letters, digits and F1 to F12 are mapped by offset, as SDL numbers each of these runs
// consecutively. Key must list them consecutively too: SDLK_c is 2 past SDLK_a and so gives Key::A
// + 2. Reordering those enumerators breaks the mapping without a compile error.
Key KeyFromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

std::optional<ControllerButton> ControllerButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DPadRight;
    default: return std::nullopt;
  }
}

// The index into fingers_ and used_ is the id, and the two vectors grow together. Fingers 70 and
// 71 get ids 0 and 1; when 70 lifts, slot 0 is freed, and a finger 72 that lands next gets id 0
// while 71 keeps 1. Slots are never erased, since that would shift the ids of fingers still down.
int SdlInputTranslator::FingerId(SDL_FingerID finger, bool lifting) {
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (used_[i] && fingers_[i] == finger) {
      if (lifting) used_[i] = false;
      return static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (!used_[i]) {
      fingers_[i] = finger;
      // An up event for a finger not on record still gets an id, but the slot stays free, as no
      // later event would release it.
      used_[i] = !lifting;
      return static_cast<int>(i);
    }
  }
  fingers_.push_back(finger);
  used_.push_back(!lifting);
  return static_cast<int>(fingers_.size() - 1);
}

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& event, Vec2 pixelScale, Vec2 drawable) {
  auto pixels = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * pixelScale.x, static_cast<float>(y) * pixelScale.y};
  };
  // SDL numbers left, middle and right as 1, 2 and 3; the order here is left 0, right 1, middle 2.
  auto mouseButton = [](Uint8 button) -> std::optional<int> {
    switch (button) {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      default: return std::nullopt;
    }
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL repeat its key-down; only the first press is passed on.
      if (event.key.repeat != 0) return std::nullopt;
      Key key = KeyFromSdl(event.key.keysym.sym);
      if (key == Key::None) return std::nullopt;
      return event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::MouseMove(pixels(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      std::optional<int> button = mouseButton(event.button.button);
      if (!button) return std::nullopt;
      Vec2 at = pixels(event.button.x, event.button.y);
      return event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(*button, at) : InputEvent::MouseUp(*button, at);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window, so 0.5 across a 1920-pixel drawable is
      // 960; pixelScale plays no part here.
      Vec2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
      // Taken once per event, before the branches, because a lift frees the slot within this call.
      int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERUP);
      if (event.type == SDL_FINGERDOWN) return InputEvent::TouchBegan(id, at);
      if (event.type == SDL_FINGERMOTION) return InputEvent::TouchMoved(id, at);
      return InputEvent::TouchEnded(id, at);
    }
    case SDL_CONTROLLERAXISMOTION: {
      std::optional<ControllerAxis> axis;
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: axis = ControllerAxis::LeftX; break;
        case SDL_CONTROLLER_AXIS_LEFTY: axis = ControllerAxis::LeftY; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: axis = ControllerAxis::RightX; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: axis = ControllerAxis::RightY; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axis = ControllerAxis::LeftTrigger; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axis = ControllerAxis::RightTrigger; break;
        default: return std::nullopt;
      }
      // SDL reads −32768 … 32767 on sticks and 0 … 32767 on triggers.
      float reading = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Only a stick's lowest reading needs the clamp: −32768 / 32767 falls just below −1.
      return InputEvent::ControllerAxisMoved(*axis, reading);
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      std::optional<ControllerButton> button = ControllerButtonFromSdl(event.cbutton.button);
      if (!button) return std::nullopt;
      return event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::ControllerButtonDown(*button)
                                                    : InputEvent::ControllerButtonUp(*button);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine
