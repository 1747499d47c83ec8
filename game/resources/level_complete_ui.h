// The level-complete panel: when it first opens it settles the level's stars, unlocks
// the next level, computes the cash bonus, shows its four parts and pays it into the
// saved cash and score. It shows the stars the level earned in this run. Its menu
// button (NextPressed) returns to the main menu; NEXT LEVEL loads the next level of
// the same mission mode with the same vehicle through the loading panel.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/gameplay/base_ui.h"

namespace engine {
class Image;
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
  /// The level's stars on the panel, first to last; the first min(LevelStar, 3) are lit.
  std::vector<engine::Ref<engine::Image>> stars;
  engine::Color starLit{1.0f, 0.82f, 0.23f, 1.0f};
  engine::Color starUnlit{0.23f, 0.27f, 0.34f, 1.0f};
  /// The NEXT LEVEL button, hidden after the last level of a mission mode.
  engine::Ref<engine::GameObject> nextLevelBtn;
  /// The loading panel NEXT LEVEL opens (it loads the gameplay scene on its continue).
  engine::Ref<engine::GameObject> loadingPanel;

  /// The settlement, once per panel: clean-finish star, unlock, saved stars, bonus.
  void Start() override;
  /// Computes the bonus, writes the four lines and adds it to cash and score.
  void UpdateUI();
  /// Time scale 1, then back to the main menu.
  void NextPressed();
  /// The next level of this mission mode, same vehicle: the level selected, OnNextButton
  /// sent, the game running again under the loading panel, which loads it. Nothing
  /// after the last level.
  void NextLevel();
};

}  // namespace limo
