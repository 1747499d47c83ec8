// The level-complete panel: when it first opens it settles the level's stars, unlocks
// the next level, computes the cash bonus, shows its four parts and pays it into the
// saved cash and score. Its next button returns to the main menu.
#pragma once

#include "engine/core/game_object.h"
#include "game/gameplay/base_ui.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class LevelCompleteUI : public BaseUI {
  LIMO_COMPONENT(LevelCompleteUI, BaseUI);

 public:
  /// Cash for finishing a level.
  static constexpr int kLevelBonus = 100;
  /// Cash when at least one star was picked up (however many).
  static constexpr int kStarBonus = 50;
  /// Cash per green ring driven through.
  static constexpr int kRingBonus = 5;

  engine::Ref<engine::Text> levelBonus_lbl;
  engine::Ref<engine::Text> starCollectBonus_lbl;
  engine::Ref<engine::Text> ringBonus_lbl;
  engine::Ref<engine::Text> totalBonus_lbl;
  int levelBonus = 0;
  int starBonus = 0;
  int ringBonus = 0;
  int totalBonus = 0;

  /// The settlement, once per panel: clean-finish star, unlock, saved stars, bonus.
  void Start() override;
  /// Computes the bonus, writes the four lines and adds it to cash and score.
  void UpdateUI();
  /// Time scale 1, then back to the main menu.
  void NextPressed();
};

}  // namespace limo
