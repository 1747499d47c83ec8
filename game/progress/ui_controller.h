// The menu hub of the career game: the cash and score labels, the choice of game mode
// and mission mode, the mission-mode panel's slide, and the side buttons (settings,
// daily bonus, more games, free cash for a rewarded video, rate, privacy policy, exit).
// The hub's screens are switched by the scene's own buttons, not here.
//
// It also holds the process-wide selection of mission mode, level and the run's star
// count. The selection is never saved; each starts at 1 when the process starts and
// keeps its value across scene loads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/tweener.h"

namespace limo {

class LevelSelection;
class SoundController;
enum class EventName;

class UIController : public engine::Behaviour {
  LIMO_COMPONENT(UIController, engine::Behaviour);

 public:
  /// The career's mission modes: 1 day, 2 night, 3 rain.
  static constexpr int kMissionModes = 3;
  /// Mission mode of the career: 1, 2 or 3.
  static int SelectedMissionMode;
  /// Level within the mission mode, 1 to 10.
  static int SelectedLevel;
  /// Stars of the run: one per star picked up, one more per level completed without a
  /// game over. Nothing lowers it while the process runs.
  static int LevelStar;

  /// Cash paid for a rewarded video watched to its end.
  static constexpr int kVideoReward = 100;

  /// A level as the player counts it: "Night · Level 5" for level 5 of mission mode 2
  /// (the modes are Day, Night and Rain); "Level 5" alone outside those modes.
  static std::string LevelTitle(int missionMode, int level);

  /// The balances, as plain numbers.
  engine::Ref<engine::Text> totalCash;
  engine::Ref<engine::Text> totalScore;
  /// Slide the mission-mode panel in (forwards) and out (backwards).
  std::vector<engine::Ref<engine::Tweener>> missionModeAnim;
  /// Found in the scene once before the first frame; the sound controller may be
  /// missing, which silences the hub.
  engine::Ref<LevelSelection> levelSelection;
  engine::Ref<SoundController> soundController;
  /// The more-games page the hub's more-games question opens.
  std::string lnk_Moregames;
  /// Set in the scene; the scene's buttons show and hide them.
  engine::Ref<engine::GameObject> freeCash, mainMenu_Ui, modeSelectionUI, VehicalSelection;

  /// Logs the cash balance.
  void OnEnable() override;
  /// Loading placement event after the splash (when asked for), both balances shown,
  /// the menu music started, and "isPlayerDieOnce" cleared.
  void Start() override;
  /// Saves the quit time under "NowDate".
  void OnApplicationQuit() override;

  /// 0 chooses the career; any other value free mode.
  void modeSelection(int selectedMode);
  /// Mission mode 1, 2 or 3.
  void PressedMissionMode(int val);
  /// 1 plays the mission-mode panel's tweens backwards; anything else forwards.
  void PlayTweenAnim(int animMode);
  void UpdateTotalCashUI();
  void TotalScoreUIUpdate();
  void SettingBtnClicked();
  void DailyBonusBtnClicked();
  void ExitBtnClicked();
  /// The exit placement event.
  void ADCalll();
  /// The more-games question; yes opens `lnk_Moregames`.
  void MoreGameBtnClicked();
  /// The watch-ad question; yes asks for a rewarded video.
  void FreeCashBtnClicked();
  /// Shows a rewarded video when one is ready; watched to its end, it pays.
  void WatchAd();
  /// Pays kVideoReward and shows the new balance.
  void OnVideoComplete();
  /// The rate prompt, on demand.
  void Rateus();
  /// The privacy-policy question; yes opens the dialog's privacy-policy address.
  void PrivcyPolicy();
  /// Kept for the buttons bound to it: there is no banner to show later.
  void HideBanner_LateShow();

 private:
  void ButtonSound();
  void SendEvent(EventName event);
};

}  // namespace limo
