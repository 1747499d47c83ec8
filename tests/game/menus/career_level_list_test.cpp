// The career level list: locked and unlocked buttons drawn from the saved progress,
// the objective rows of the description panel, and the back button's slide.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/tweener.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/support/selection_scope.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::LevelSelection;

// One more than the largest count the tests expect, 5, so a description that shows every row is
// caught.
constexpr int kRows = 6;

// The list with ten level buttons (a button, an image, a marker child), four looks,
// six objective rows, its panels, the hub with one mission-mode tween, and the sound
// controller. Built inactive; Start shows it.
class CareerLevelListTest : public ::testing::Test {
 protected:
  CareerLevelListTest() {
    // Four separate objects, because Look tells them apart by pointer and not by content.
    for (int i = 0; i < 4; ++i) looks.push_back(std::make_shared<engine::Sprite>());
    limo::testing::AddSoundController(w.world());
    engine::GameObject* hubObject = w->CreateObject("Hub");
    // The list is never handed this hub. It has to find it by itself, so the hub must exist before
    // Show.
    hub = hubObject->AddComponent<limo::UIController>();
    modePanel = w->CreateObject("MissionModes", hubObject)->AddComponent<engine::Tweener>();
    modePanel->to = {0, -300, 0};
    hub->missionModeAnim = {modePanel};

    root = w->CreateObject("LevelList");
    // Inactive before the component is added, so the list's start-up work waits until its panels,
    // buttons and rows are filled in.
    root->SetActive(false);
    list = root->AddComponent<LevelSelection>();
    list->LevelUIPanel = w->CreateObject("Levels", root);
    // All three coordinates are non-zero so that the back button's test can tell which are kept
    // and which are overwritten.
    list->LevelUIPanel->transform().SetLocalPosition({-120, 35, 7});
    for (int i = 0; i < LevelSelection::kLevelCount; ++i) {
      engine::GameObject* button = w->CreateObject("Level" + std::to_string(i + 1), list->LevelUIPanel.get());
      button->AddComponent<engine::Button>();
      button->AddComponent<engine::Image>();
      // The button's first child, which Open reads as child(0); another child created before it
      // would break that.
      w->CreateObject("Open", button);
      list->levelList.push_back(button);
    }
    list->LevelImgList = looks;
    list->DiscriptionPanel = w->CreateObject("Description", root);
    for (int i = 0; i < kRows; ++i) {
      list->totalObjectivesList.push_back(w->CreateObject("Objective", list->DiscriptionPanel.get()));
    }
    list->playBtn = w->CreateObject("Play", root);
  }
  void Show() {
    root->SetActive(true);
    w.Frames(1);
  }
  // Takes a level counted from 1, so level 10 reads index 9. Returns the index of the look, or -1
  // when the image has none of the four.
  int Look(int level) const {
    auto* image = list->levelList[level - 1]->GetComponent<engine::Image>();
    for (int i = 0; i < 4; ++i) {
      if (image->sprite == looks[i]) return i;
    }
    return -1;
  }
  // Returns whether the marker child is shown, and on each call also checks that the button can be
  // pressed exactly when it is.
  bool Open(int level) const {
    engine::GameObject& button = *list->levelList[level - 1];
    EXPECT_EQ(button.GetComponent<engine::Button>()->interactable, button.child(0)->activeSelf()) << level;
    return button.child(0)->activeSelf();
  }
  int RowsShown() const {
    int n = 0;
    for (const auto& row : list->totalObjectivesList) n += row->activeSelf();
    return n;
  }

  // Declared first, so it is set up before the world and torn down after it. The tests write the
  // static SelectedMissionMode and SelectedLevel, which do not end with the world.
  limo::testing::SelectionScope selection{1, 1};
  limo::testing::TestWorld w;
  std::vector<std::shared_ptr<engine::Sprite>> looks;
  limo::UIController* hub = nullptr;
  engine::Tweener* modePanel = nullptr;
  engine::GameObject* root = nullptr;
  LevelSelection* list = nullptr;
};

TEST_F(CareerLevelListTest, AFreshInstallOpensLevelOneOnly) {
  Show();
  // Nothing was saved beforehand, so showing the list is what writes the first unlock.
  EXPECT_EQ(w.store().GetInt("MissionMode_1", 0), 1);
  EXPECT_TRUE(Open(1));
  EXPECT_EQ(Look(1), 0);
  for (int level = 2; level <= 10; ++level) {
    EXPECT_FALSE(Open(level)) << level;
    EXPECT_EQ(Look(level), 3) << level;
  }
  EXPECT_FALSE(list->DiscriptionPanel->activeSelf());
  EXPECT_EQ(list->uiController.get(), hub);
}

// An unlocked level takes look (level - 1) % 3, so level 4 gives 3 % 3 = 0 and starts the round
// again; look 3 marks a locked one. The case with 12 unlocked exceeds the ten buttons and must
// simply open them all.
TEST_F(CareerLevelListTest, UnlockedButtonsTakeTheThreeLooksInTurn) {
  const struct {
    int mode;
    int unlocked;
    std::vector<int> looksOfLevels;
  } cases[] = {
      {2, 4, {0, 1, 2, 0, 3, 3, 3, 3, 3, 3}},
      {3, 10, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
      {1, 12, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
  };
  for (const auto& c : cases) {
    limo::UIController::SelectedMissionMode = c.mode;
    w.store().SetInt(LevelSelection::UnlockKey(c.mode), c.unlocked);
    // Called directly on the same list for each case, so the second one has to reopen levels 5 to
    // 10, which the first one locked.
    list->CheckToUpdateLevelsUnlock();
    for (int level = 1; level <= 10; ++level) {
      EXPECT_EQ(Look(level), c.looksOfLevels[level - 1]) << "mode " << c.mode << " level " << level;
      EXPECT_EQ(Open(level), level <= c.unlocked) << "mode " << c.mode << " level " << level;
    }
  }
}

// The night and rain modes drive the day's rides, so they list the same objectives; the
// heading says which mode the level is of.
TEST_F(CareerLevelListTest, TheDescriptionListsTheLevelsObjectivesUnderItsModeAndNumber) {
  Show();
  // Given in this test only; the back button's test opens a description without a heading, so the
  // field may stay empty.
  list->levelNumber = w->CreateObject("Heading", list->DiscriptionPanel.get())->AddComponent<engine::Text>();
  // Going from 5 rows to 4 shows that rows left from the previous level are hidden. Level 11 has
  // no objectives but keeps its heading, and mode 4 has no name, so its heading is the level
  // alone.
  const struct {
    int mode;
    int level;
    int rows;
    const char* heading;
  } cases[] = {{1, 2, 5, "DAY \u00b7 LEVEL 2"},   {1, 1, 4, "DAY \u00b7 LEVEL 1"},
               {2, 2, 5, "NIGHT \u00b7 LEVEL 2"}, {3, 9, 4, "RAIN \u00b7 LEVEL 9"},
               {1, 11, 0, "DAY \u00b7 LEVEL 11"}, {4, 2, 0, "LEVEL 2"}};
  for (const auto& c : cases) {
    limo::UIController::SelectedMissionMode = c.mode;
    list->LevelObjectiveDescription(c.level);
    EXPECT_TRUE(list->DiscriptionPanel->activeSelf());
    EXPECT_EQ(RowsShown(), c.rows) << "mode " << c.mode << " level " << c.level;
    // Together with the count, this proves that the shown rows are the first ones, without gaps.
    for (int i = 0; i < c.rows; ++i) EXPECT_TRUE(list->totalObjectivesList[i]->activeSelf()) << i;
    EXPECT_EQ(list->levelNumber->text, c.heading);
  }
}

TEST_F(CareerLevelListTest, AChosenLevelIsSelectedWithTheButtonSoundWhileSoundIsOn) {
  Show();
  // Sound has not been switched on yet. The total of one click at the end means this choice was
  // silent, though it still selects the level.
  list->LevelsClick(7);
  EXPECT_EQ(limo::UIController::SelectedLevel, 7);
  limo::Constants::setSound(1);
  list->LevelsClick(3);
  EXPECT_EQ(limo::UIController::SelectedLevel, 3);
  EXPECT_EQ(limo::testing::TimesHeard(w.world(), "click"), 1);
}

TEST_F(CareerLevelListTest, BackHidesTheDescriptionAtOnceAndItsRowsATenthOfASecondLater) {
  Show();
  list->LevelObjectiveDescription(2);
  list->BackBtnClicked();
  EXPECT_FALSE(list->DiscriptionPanel->activeSelf());
  EXPECT_EQ(RowsShown(), 5) << "the rows go a moment later";
  // From {-120, 35, 7}: x moves to 440, y is kept and z is flattened to 0.
  EXPECT_EQ(list->LevelUIPanel->transform().localPosition(), (engine::Vec3{440, 35, 0}));
  EXPECT_FALSE(list->playBtn->activeSelf());
  EXPECT_TRUE(modePanel->isPlaying());
  EXPECT_TRUE(modePanel->isForward()) << "the mission-mode panel slides back in";
  EXPECT_EQ(limo::testing::TimesHeard(w.world(), "click"), 1);
  // Checks either side of the tenth of a second: 0.05 is too early for the rows to go, and 0.05 +
  // 0.07 = 0.12 is past it.
  w.Seconds(0.05f);
  EXPECT_EQ(RowsShown(), 5);
  w.Seconds(0.07f);
  EXPECT_EQ(RowsShown(), 0);
}

}  // namespace
