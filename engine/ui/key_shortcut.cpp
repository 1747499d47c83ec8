/*
 * Turns held keys and controller buttons into a press and release of the Button on the same
 * object. Update works as a two-state machine on holding_: it gathers what is held or newly down,
 * then presses or lets go under one holder id. OnDisable ends a hold that is still open.
 */
#include "engine/ui/key_shortcut.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LIMO_REGISTER(KeyShortcut)

void KeyShortcut::Reflect(TypeBuilder<KeyShortcut>& t) {
  t.Field("keys", &KeyShortcut::keys)
      .Field("buttons", &KeyShortcut::buttons)
      .Field("reachableOnly", &KeyShortcut::reachableOnly)
      .Field("pressWhileHeld", &KeyShortcut::pressWhileHeld);
}

namespace {

// Whether any of the keys or buttons is held or went down this frame.
bool AnyTouched(const Input& input, const std::vector<Key>& keys, const std::vector<ControllerButton>& buttons) {
  for (Key k : keys) {
    if (input.GetKey(k) || input.GetKeyDown(k)) return true;
  }
  for (ControllerButton b : buttons) {
    if (input.GetButton(b) || input.GetButtonDown(b)) return true;
  }
  return false;
}

}  // namespace

void KeyShortcut::Update() {
  World* w = world();
  if (w == nullptr) return;
  const Input& input = Input::Of(*w);
  // Most frames none of its keys is touched: nothing to press and nothing to let go.
  if (!holding_ && !AnyTouched(input, keys, buttons)) return;
  Button* button = gameObject().GetComponent<Button>();
  if (button == nullptr) return;
  const EventSystem* events = w->GetSystem<EventSystem>();
  bool anyHeld = false;
  bool anyDown = false;
  for (Key k : keys) {
    // A key the focus owns counts as neither down nor held, so a hold also ends when the focus
    // takes over its last held key.
    if (events != nullptr && events->focus().Owns(k)) continue;
    anyHeld = anyHeld || input.GetKey(k);
    anyDown = anyDown || input.GetKeyDown(k);
  }
  for (ControllerButton b : buttons) {
    if (events != nullptr && events->focus().Owns(b)) continue;
    anyHeld = anyHeld || input.GetButton(b);
    anyDown = anyDown || input.GetButtonDown(b);
  }
  // Tested only when a new key down would start a press; a hold under way is not ended by
  // something covering the button.
  if (!holding_ && anyDown && reachableOnly && events != nullptr) {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rt != nullptr ? rt->canvas() : nullptr;
    if (canvas == nullptr || events->ButtonAt(*w, canvas->CanvasToScreen(rt->canvasRect().center())) != button) return;
  }
  if (!holding_ && (anyDown || (pressWhileHeld && anyHeld))) {
    // Keeps Press's result, so a press that returns false leaves nothing to release.
    holding_ = button->Press(kKeyboardHolder);
  } else if (holding_ && !anyHeld) {
    // Cleared first, so code run from inside Release already sees isHolding() false.
    holding_ = false;
    button->Release(kKeyboardHolder, true);
  }
}

void KeyShortcut::OnDisable() {
  // Let go silently, as the button does when it is hidden while held.
  if (holding_) {
    if (Button* button = gameObject().GetComponent<Button>()) button->Cancel(kKeyboardHolder);
  }
  holding_ = false;
}

}  // namespace engine
