#include "game/menus/disabled_reason.h"

#include "engine/ui/button.h"

namespace limo {

LIMO_REGISTER(DisabledReason)
void DisabledReason::Reflect(engine::TypeBuilder<DisabledReason>& t) { t.Field("reason", &DisabledReason::reason); }

// Checked at once as well, so that the first frame a screen shows already says why.
void DisabledReason::OnEnable() { LateUpdate(); }

void DisabledReason::LateUpdate() {
  const engine::Button* button = gameObject().GetComponent<engine::Button>();
  const bool shown = button != nullptr && button->enabled() && !button->interactable;
  if (reason && reason->activeSelf() != shown) reason->SetActive(shown);
}

}  // namespace limo
