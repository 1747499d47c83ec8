// Keyboard keys and controller buttons for an on-screen button: while one of `keys` or
// `buttons` is held the Button on the same object is held, exactly as a finger would
// hold it, so its pressed, released and clicked bindings stay the one description of
// what the button does. Keys and buttons that the menu focus uses while it is shown
// (Enter, Escape, arrows, Tab, A, B, the D-pad) are left to it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"

namespace engine {

class KeyShortcut final : public Behaviour {
  LIMO_COMPONENT(KeyShortcut, Behaviour);

 public:
  /// Holder id the shortcut presses its Button with.
  static constexpr int kKeyboardHolder = -2;

  /// Any of these holds the button; it is let go when the last of them is let go.
  std::vector<Key> keys;
  std::vector<ControllerButton> buttons;
  /// Acts only while a pointer could press the button too (it is not covered by a panel
  /// over it): for buttons that must not be reached beneath a pop-up, such as pause.
  bool reachableOnly = false;
  /// A key already held when the button is shown again presses it at once (a pedal held
  /// while its panel was hidden drives on). Off by default: a held Enter must not
  /// click through the next panel that opens.
  bool pressWhileHeld = false;

  /// True while the shortcut holds its button.
  bool isHolding() const { return holding_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool holding_ = false;
};

}  // namespace engine
