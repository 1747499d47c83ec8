#include "engine/ui/key_shortcut.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace engine {

LIMO_REGISTER(KeyShortcut)

void KeyShortcut::Reflect(TypeBuilder<KeyShortcut>& t) { t.Field("keys", &KeyShortcut::keys).Field("pressWhileHeld", &KeyShortcut::pressWhileHeld); }

void KeyShortcut::Update() {
  Button* button = gameObject().GetComponent<Button>();
  World* w = world();
  if (button == nullptr || w == nullptr) return;
  const Input& input = Input::Of(*w);
  bool anyHeld = false;
  bool anyDown = false;
  for (Key k : keys) {
    anyHeld = anyHeld || input.GetKey(k);
    anyDown = anyDown || input.GetKeyDown(k);
  }
  if (!holding_ && (anyDown || (pressWhileHeld && anyHeld))) {
    holding_ = button->Press(kKeyboardHolder);
  } else if (holding_ && !anyHeld) {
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
