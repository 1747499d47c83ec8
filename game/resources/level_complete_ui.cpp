/*
 * Settles a completed level: Start counts the stars, unlocks and stores progress, then has
 * UpdateUI work out and pay the bonuses before it colours the star images. The run's figures come
 * from statics in UIManager and UIController, so they must still hold this level's values when the
 * panel starts. NextPressed and NextLevel are the two ways out.
 */
#include "game/resources/level_complete_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/integration_manager.h"
#include "game/gameplay/scene_refs.h"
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
      .Field("stars", &LevelCompleteUI::stars)
      .Field("starLit", &LevelCompleteUI::starLit)
      .Field("starUnlit", &LevelCompleteUI::starUnlit)
      .Field("nextLevelBtn", &LevelCompleteUI::nextLevelBtn)
      .Field("loadingPanel", &LevelCompleteUI::loadingPanel)
      .Method("NextLevel", &LevelCompleteUI::NextLevel)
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
  // The stored count can only rise: with 3 stored and LevelStar at 2, nothing is written. The star
  // for a clean finish must be added before this comparison.
  if (LevelSelection::GetTotalStarsInEachLevel(UIController::SelectedLevel) < UIController::LevelStar) {
    LevelSelection::SetTotalStarsInEachLevel(UIController::LevelStar);
  }
  UpdateUI();
  // LevelStar can exceed the number of images: 5 stars with 3 images light all 3.
  const int earned = std::min(UIController::LevelStar, static_cast<int>(stars.size()));
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) stars[i]->color = static_cast<int>(i) < earned ? starLit : starUnlit;
  }
  SetShown(nextLevelBtn, UIController::SelectedLevel < LevelSelection::kLevelCount);
}

void LevelCompleteUI::UpdateUI() {
  levelBonus = kLevelBonus;
  starBonus = UIManager::isStarCollect ? kStarBonus : 0;
  // Rings have no cap here: 3 crossed pay three times kRingBonus, and none pay 0.
  ringBonus = kRingBonus * UIManager::RingCrossingCounter;
  totalBonus = levelBonus + ringBonus + starBonus;

  const auto show = [](const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
  };
  show(levelBonus_lbl, levelBonus);
  show(starCollectBonus_lbl, starBonus);
  show(ringBonus_lbl, ringBonus);
  show(totalBonus_lbl, totalBonus);

  // Start already holds a transaction; this one keeps cash and score together when UpdateUI is
  // called by itself.
  const auto save = engine::Prefs::Transaction();
  // Both setters receive this level's bonus, not a new balance, so each call of UpdateUI hands the
  // bonus over again.
  Constants::SetTotalCash(totalBonus);
  Constants::SetTotalScore(totalBonus);
}

void LevelCompleteUI::NextPressed() {
  world()->time().timeScale = 1.0f;
  Home();
}

void LevelCompleteUI::NextLevel() {
  // On the last level the selection stays put, even if the button is somehow pressed.
  if (UIController::SelectedLevel >= LevelSelection::kLevelCount) return;
  // Raised before the loading panel is shown, so what loads next already sees the new level.
  ++UIController::SelectedLevel;
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(EventName::OnNextButton);
  // The loading panel counts frames and waits scaled seconds before it loads.
  world()->time().timeScale = 1.0f;
  SetShown(loadingPanel, true);
}

}  // namespace limo
