#include "game/resources/level_complete_ui.h"

namespace limo {

LIMO_REGISTER(LevelCompleteUI)
void LevelCompleteUI::Reflect(engine::TypeBuilder<LevelCompleteUI>& t) {
  t.Method("UpdateUI", &LevelCompleteUI::UpdateUI).Method("NextPressed", &LevelCompleteUI::NextPressed);
}

void LevelCompleteUI::Start() {}
void LevelCompleteUI::UpdateUI() {}
void LevelCompleteUI::NextPressed() {}

}  // namespace limo
