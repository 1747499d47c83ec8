// A button as on a phone: pressed while a finger (or the mouse, or a key shortcut)
// holds it, clicked when that finger lifts still on it.
//
// Several holders may hold one button at once (two fingers, a finger and a key): it is
// pressed from the first press to the last release. `onPressed` runs when the first
// holder presses, `onReleased` when the last lets go, then `onClick` (and the click
// listeners) when that last holder lets go over the button while it is interactable.
// A button that is not interactable takes no presses. Deactivating or disabling a held
// button lets go of it silently: no released or click calls.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/script/binding.h"

namespace engine {

class Image;

class Button final : public Behaviour {
  LIMO_COMPONENT(Button, Behaviour);

 public:
  /// Holder id of the mouse pointer; fingers use their own ids (0 and up).
  static constexpr int kMouseHolder = -1;

  bool interactable = true;
  /// Tints multiplied into the colour of the Image on the same object.
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// The keyboard and controller focus starts here when this button's screen shows (the
  /// screen's main action: PLAY, CONTINUE, NEXT).
  bool defaultFocus = false;
  /// Escape and the controller's B press this button while it can be reached: the
  /// screen's way back (BACK, CLOSE, NO).
  bool cancel = false;
  /// Scene bindings: clicked, first press, last release.
  std::vector<MethodBinding> onClick;
  std::vector<MethodBinding> onPressed;
  std::vector<MethodBinding> onReleased;

  /// Adds a code listener run on every click, after the onClick bindings.
  void AddListener(std::function<void()> listener);
  /// Removes the code listeners (the scene's bindings stay).
  void RemoveAllListeners();

  void SetInteractable(bool value) { interactable = value; }
  /// True while some holder holds the button.
  bool isPressed() const { return !holders_.empty(); }
  /// The tint the button's Image is drawn with now.
  Color currentTint() const;

  /// `holder` presses the button; false (nothing happens) when it is not interactable,
  /// not active and enabled, or already held by that holder.
  bool Press(int holder);
  /// `holder` lets go; `over` tells whether it let go over the button. No effect when
  /// that holder was not holding it.
  void Release(int holder, bool over);
  /// `holder` lets go silently: no released or click calls even when it was the last.
  void Cancel(int holder);
  /// Runs the click (the onClick bindings, then the listeners) as if tapped, when the
  /// button is interactable.
  void Click();

  void Awake() override;
  void OnDisable() override;

 private:
  std::vector<int> holders_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
