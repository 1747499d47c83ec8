// The career level list of the menu, and the career progress it shows.
//
// Progress per mission mode: unlocked levels and stars per level, keyed on the run-time
// selection of mission mode and level (UIController); the static accessors serve the
// whole game.
//
// The list: ten level buttons of the selected mission mode, redrawn from the unlocked
// count once before the first frame (unlocked buttons take the three unlocked images in
// turn, locked ones the locked image and take no presses), a description panel listing
// the chosen level's objectives, and a back button that slides the list away. The night
// and rain modes drive the day's rides after dark and in the rain, so their levels list
// the same objectives, under a heading that names the mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/script/sequence.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace limo {

class SoundController;
class UIController;

/// The three star objects of one level.
struct Stars {
  std::string name;
  std::vector<engine::Ref<engine::GameObject>> totalStar;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "name", name);
    engine::VisitField(v, "totalStar", totalStar);
  }
};

class LevelSelection : public engine::Behaviour {
  LIMO_COMPONENT(LevelSelection, engine::Behaviour);

 public:
  /// The last level of every mission mode.
  static constexpr int kLevelCount = 10;
  /// The most stars a level can hold.
  static constexpr int kMaxStars = 3;
  /// Unlocked buttons cycle through the images before this entry of LevelImgList; this
  /// entry is the locked button's.
  static constexpr int kLockedImage = 3;
  /// Local x the back button slides the list to, canvas units.
  static constexpr float kHiddenListX = 440;
  /// Scaled seconds between the back button and the objective rows going.
  static constexpr float kRowsHideDelay = 0.1f;

  /// Opens level 1 of the selected mission mode the first time its list is shown.
  static void Initialize();
  /// "MissionMode_" + mode: how many levels of the selected mode are playable.
  static int GetTotalUnlockLevels();
  /// Unlocks the next level when the selected level is the last unlocked one and not
  /// level 10; replaying an earlier level changes nothing. A mode whose count was never
  /// saved has level 1 open, as its level list would have made it.
  static void SetTotalUnlockLevels();
  /// Stars stored for `levelno` of the selected mission mode (0 to 3).
  static int GetTotalStarsInEachLevel(int levelno);
  /// Only when the stored stars of the selected level are below the run's star count:
  /// stores the stored stars plus `newVal`, at most 3.
  static void SetTotalStarsInEachLevel(int newVal);

  static std::string UnlockKey(int missionMode);
  static std::string StarsKey(int missionMode, int level);

  /// The level buttons, index 0 = level 1: each with a Button and an Image, and as its
  /// first child a marker shown only while the level is unlocked.
  std::vector<engine::Ref<engine::GameObject>> levelList;
  /// Entries 0, 1, 2: unlocked buttons, in turn; entry 3: a locked button.
  std::vector<std::shared_ptr<engine::Sprite>> LevelImgList;
  /// Which unlocked image comes next.
  int LocalCounter = 0;
  /// Per level, its three star objects: shown on an unlocked level, the stars saved for
  /// it in `starLit` (their Image's colour) and the rest in `starUnlit`; hidden on a
  /// locked one.
  std::vector<Stars> levelwiseStars;
  engine::Color starLit{1.0f, 0.82f, 0.23f, 1.0f};
  engine::Color starUnlit{0.1f, 0.16f, 0.24f, 0.7f};
  /// Objectives per level (levels 1 to 10), the same in every mission mode.
  std::vector<int> EasyModeNoOfTask{4, 5, 4, 5, 4, 5, 4, 5, 4, 5};
  /// The objective rows of the description panel.
  std::vector<engine::Ref<engine::GameObject>> totalObjectivesList;
  engine::Ref<engine::GameObject> DiscriptionPanel;
  /// Holds the level buttons; the back button moves it away.
  engine::Ref<engine::GameObject> LevelUIPanel;
  engine::Ref<engine::GameObject> playBtn;
  /// The description panel's heading: names the mode and level picked ("NIGHT · LEVEL 3"),
  /// so that the player sees which one PLAY starts.
  engine::Ref<engine::Text> levelNumber;
  /// Found in the scene once before the first frame.
  engine::Ref<UIController> uiController;
  engine::Ref<SoundController> soundController;

  /// Hides the description panel.
  void OnEnable() override;
  /// Redraws the buttons, then finds the hub and the sound controller.
  void Start() override;

  /// Redraws the ten buttons from the selected mode's unlocked count, with the stars
  /// saved for each unlocked level; the menu focus starts on the last unlocked one, the
  /// next to play.
  void CheckToUpdateLevelsUnlock();
  /// Selects level `val` (1 to 10).
  void LevelsClick(int val);
  /// Shows the description panel with the objective rows of level `val`, headed by the
  /// mission mode and its number.
  void LevelObjectiveDescription(int val);
  /// Does nothing: the scene binds the play button to the vehicle selection.
  void PlayBtnClicked();
  /// Hides the description (its rows a moment later), slides the list away and plays
  /// the mission-mode panel's tweens forwards.
  void BackBtnClicked();
  /// After kRowsHideDelay, hides every objective row when `val` is 0.
  engine::Task WaitForDelay(int val);
  /// Hides the star objects of every level.
  void DisableAllStars();

 private:
  void ButtonSound();
};

}  // namespace limo
