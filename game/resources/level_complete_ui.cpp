#include "game/resources/level_complete_ui.h"

#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"

namespace limo {

LIMO_REGISTER(LevelCompleteUI)
void LevelCompleteUI::Reflect(engine::TypeBuilder<LevelCompleteUI>& t) {
  t.Field("levelBonus_lbl", &LevelCompleteUI::levelBonus_lbl)
      .Field("starCollectBonus_lbl", &LevelCompleteUI::starCollectBonus_lbl)
      .Field("ringBonus_lbl", &LevelCompleteUI::ringBonus_lbl)
      .Field("totalBonus_lbl", &LevelCompleteUI::totalBonus_lbl)
      .Field("levelBonus", &LevelCompleteUI::levelBonus)
      .Field("starBonus", &LevelCompleteUI::starBonus)
      .Field("ringBonus", &LevelCompleteUI::ringBonus)
      .Field("totalBonus", &LevelCompleteUI::totalBonus)
      .Method("UpdateUI", &LevelCompleteUI::UpdateUI)
      .Method("NextPressed", &LevelCompleteUI::NextPressed);
}

void LevelCompleteUI::Start() {
  BaseUI::Start();
  // Stars, unlock, cash and score are saved together or not at all.
  const auto save = engine::Prefs::Transaction();
  // A star for a level finished without a game-over screen.
  if (!UIManager::isPlayerDieOnce) ++UIController::LevelStar;
  LevelSelection::SetTotalUnlockLevels();
  if (LevelSelection::GetTotalStarsInEachLevel(UIController::SelectedLevel) < UIController::LevelStar) {
    LevelSelection::SetTotalStarsInEachLevel(UIController::LevelStar);
  }
  UpdateUI();
}

void LevelCompleteUI::UpdateUI() {
  levelBonus = kLevelBonus;
  starBonus = UIManager::isStarCollect ? kStarBonus : 0;
  ringBonus = kRingBonus * UIManager::RingCrossingCounter;
  totalBonus = levelBonus + ringBonus + starBonus;

  const auto show = [](const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
  };
  show(levelBonus_lbl, levelBonus);
  show(starCollectBonus_lbl, starBonus);
  show(ringBonus_lbl, ringBonus);
  show(totalBonus_lbl, totalBonus);

  const auto save = engine::Prefs::Transaction();
  Constants::SetTotalCash(totalBonus);
  Constants::SetTotalScore(totalBonus);
}

void LevelCompleteUI::NextPressed() {
  world()->time().timeScale = 1.0f;
  Home();
}

}  // namespace limo
