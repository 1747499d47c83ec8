#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LIMO_REGISTER(Button)

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("defaultFocus", &Button::defaultFocus)
      .Field("cancel", &Button::cancel)
      .Field("onClick", &Button::onClick)
      .Field("onPressed", &Button::onPressed)
      .Field("onReleased", &Button::onReleased)
      .Method("SetInteractable", &Button::SetInteractable)
      .Method("Click", &Button::Click);
}

void Button::Awake() { RectTransform::Ensure(gameObject()); }

void Button::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void Button::RemoveAllListeners() { listeners_.clear(); }

Color Button::currentTint() const {
  if (!interactable) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

namespace {
// Bindings may change the list they come from (a handler that rebinds its button), so
// each call works on a copy.
void RunAll(const std::vector<MethodBinding>& bindings) {
  std::vector<MethodBinding> calls = bindings;
  for (const MethodBinding& b : calls) b.Invoke();
}
}  // namespace

bool Button::Press(int holder) {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (std::find(holders_.begin(), holders_.end(), holder) != holders_.end()) return false;
  holders_.push_back(holder);
  if (holders_.size() == 1) RunAll(onPressed);
  return true;
}

void Button::Release(int holder, bool over) {
  auto it = std::find(holders_.begin(), holders_.end(), holder);
  if (it == holders_.end()) return;
  holders_.erase(it);
  if (!holders_.empty()) return;
  // The released handler may deactivate the button's panel; the click then still
  // belongs to this tap, as on a phone.
  Ref<Button> self(this);
  RunAll(onReleased);
  if (over && self) Click();
}

void Button::Cancel(int holder) { std::erase(holders_, holder); }

void Button::Click() {
  if (!interactable) return;
  Ref<Button> self(this);
  RunAll(onClick);
  if (!self) return;
  std::vector<std::function<void()>> listeners = listeners_;
  for (auto& l : listeners) l();
}

void Button::OnDisable() { holders_.clear(); }

}  // namespace engine
