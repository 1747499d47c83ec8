/*
 * Draws one tip each time the object is enabled and writes it to the label beside it.
 */
#include "game/resources/game_over_hints.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace limo {

LIMO_REGISTER(GameOverHints)
void GameOverHints::Reflect(engine::TypeBuilder<GameOverHints>& t) {
  t.Field("text", &GameOverHints::text)
      .Field("upgradeText", &GameOverHints::upgradeText)
      .Field("isGameOver", &GameOverHints::isGameOver);
}

void GameOverHints::OnEnable() {
  const int n = static_cast<int>(text.size());
  const std::string* chosen = nullptr;
  if (isGameOver) {
    // Three of the n + 3 outcomes stand for the extra tip.
    const int drawn = world()->random().Range(0, n + 2);
    // With 5 tips the draw runs from 0 to 7: 0 to 4 pick a tip, while 5, 6 and 7 pick the extra
    // one. With no tips, every draw lands on the extra one.
    chosen = drawn < n ? &text[static_cast<std::size_t>(drawn)] : &upgradeText;
  } else if (n > 0) {
    // Range includes its upper bound, hence n - 1.
    chosen = &text[static_cast<std::size_t>(world()->random().Range(0, n - 1))];
  } else {
    engine::LogWarning("GameOverHints on '" + name() + "': no tips and the extra tip is off; label left as it is");
    return;
  }

  auto* label = gameObject().GetComponent<engine::Text>();
  if (label == nullptr) {
    engine::LogWarning("GameOverHints on '" + name() + "': no text label on the object");
    return;
  }
  label->text = *chosen;
}

}  // namespace limo
