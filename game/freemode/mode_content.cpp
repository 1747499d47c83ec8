/*
 * Sorts mode-specific objects once, on waking: one list is shown and the other hidden.
 */
#include "game/freemode/mode_content.h"

#include "game/gameplay/scene_refs.h"
#include "game/progress/constants.h"

namespace limo {

LIMO_REGISTER(ModeContent)
void ModeContent::Reflect(engine::TypeBuilder<ModeContent>& t) {
  t.Field("careerOnly", &ModeContent::careerOnly).Field("freeModeOnly", &ModeContent::freeModeOnly);
}

void ModeContent::Awake() {
  // Every mode other than `Free` counts as career.
  const bool free = Constants::gameMode == GameMode::Free;
  for (const auto& object : careerOnly) SetShown(object, !free);
  for (const auto& object : freeModeOnly) SetShown(object, free);
}

}  // namespace limo
