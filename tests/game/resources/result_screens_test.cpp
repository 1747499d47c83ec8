// The level-complete settlement (bonus lines, saved cash and score, stars, unlock), the
// next button, the game-over tips and the two small pop-ups.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/gameplay/ui_manager.h"
#include "game/menus/vehicle_selection.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/resources/game_over_hints.h"
#include "game/resources/generic_pop_up.h"
#include "game/resources/level_complete_ui.h"
#include "game/resources/pop_up.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using limo::LevelSelection;
using limo::UIController;
using limo::UIManager;

// One run of the settlement: the static run state, the saved progress before it, and the labels
// and saved values expected after it. The four lines are the level, star, ring and total bonus, in
// that order.
struct SettlementCase {
  const char* what;
  // The run as the contacts and the UI manager left it.
  bool starCollected;
  int rings;
  bool gameOverShown;
  int levelStarBefore;
  // Saved progress of mission mode 1 before the level.
  int level;
  int unlocked;
  int savedStars;
  // Expected.
  const char* lines[4];
  int levelStarAfter;
  int savedStarsAfter;
  int unlockedAfter;
};

// Lets GoogleTest print the case's description in a failure message in place of the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const SettlementCase& c) { return os << c.what; }

class LevelCompleteTest : public ::testing::TestWithParam<SettlementCase> {};

// Seeds the store, opens the panel through the UI manager and compares labels, static state and
// saved values. Cash and score start at different amounts, 1000 and 40, so a mix-up of the two
// keys would show.
TEST_P(LevelCompleteTest, SettlesTheLevelWhenThePanelFirstOpens) {
  const SettlementCase& c = GetParam();
  limo::testing::TestWorld w;
  w.store().SetInt("ControlsPopUpOnceShow", 1);
  w.store().SetInt("TotalCash", 1000);
  w.store().SetInt("TotalScore", 40);
  w.store().SetInt(LevelSelection::UnlockKey(1), c.unlocked);
  w.store().SetInt(LevelSelection::StarsKey(1, c.level), c.savedStars);
  UIController::SelectedMissionMode = 1;
  UIController::SelectedLevel = c.level;
  limo::testing::UiScene s = limo::testing::BuildUiScene(w.world());
  w.Frames(1);

  // The run's state is set after the scene's first frame, so nothing done while the scene starts
  // can overwrite it before the panel reads it.
  UIManager::isStarCollect = c.starCollected;
  UIManager::RingCrossingCounter = c.rings;
  UIManager::isPlayerDieOnce = c.gameOverShown;
  UIController::LevelStar = c.levelStarBefore;
  s.ui->DelayPopUpShow("LevelComplete", 0);
  w.Frames(3);

  EXPECT_EQ(s.levelBonusLabel->text, c.lines[0]);
  EXPECT_EQ(s.starBonusLabel->text, c.lines[1]);
  EXPECT_EQ(s.ringBonusLabel->text, c.lines[2]);
  EXPECT_EQ(s.totalBonusLabel->text, c.lines[3]);
  // The saved amounts are checked against the total on display: "170" must turn 1000 cash into
  // 1170 and a score of 40 into 210.
  const int total = std::stoi(c.lines[3]);
  EXPECT_EQ(w.store().GetInt("TotalCash", 0), 1000 + total);
  EXPECT_EQ(w.store().GetInt("TotalScore", 0), 40 + total);
  EXPECT_EQ(UIController::LevelStar, c.levelStarAfter);
  EXPECT_EQ(w.store().GetInt(LevelSelection::StarsKey(1, c.level), -1), c.savedStarsAfter);
  EXPECT_EQ(w.store().GetInt(LevelSelection::UnlockKey(1), -1), c.unlockedAfter);

  // The panel pays once: hiding and showing it again settles nothing more.
  s.levelComplete->SetActive(false);
  // A second activation is what could pay again, so the cash is compared with the same total as
  // before.
  s.levelComplete->SetActive(true);
  w.Frames(2);
  EXPECT_EQ(w.store().GetInt("TotalCash", 0), 1000 + total);
}

// The total is 100 for the level, 50 for a collected star and 5 per ring: with four rings 100 + 50
// + 20 = 170. A run without a game-over screen adds one to LevelStar, and saved stars never drop.
// The unlock moves on by one when the level played is the highest unlocked one, so level 3 with 5
// unlocked leaves 5, and at level 10 it stays at 10.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, LevelCompleteTest,
    ::testing::Values(
        // The star raised LevelStar from 1 to 2 on the way; the clean finish adds one more.
        SettlementCase{"clean, one star, four rings", true, 4, false, 2, 1, 1, 0,
                       {"100", "50", "20", "170"}, 3, 3, 2},
        SettlementCase{"no ring and no star", false, 0, false, 1, 1, 1, 0, {"100", "0", "0", "100"}, 2, 2, 2},
        SettlementCase{"after a game-over screen: no clean-finish star", false, 2, true, 1, 1, 1, 0,
                       {"100", "0", "10", "110"}, 1, 1, 2},
        SettlementCase{"saved stars already at the run's count stay", false, 0, false, 1, 3, 5, 2,
                       {"100", "0", "0", "100"}, 2, 2, 5},
        SettlementCase{"saved stars above the run's count stay", true, 1, false, 2, 2, 2, 3,
                       {"100", "50", "5", "155"}, 3, 3, 3},
        SettlementCase{"the last level unlocks nothing further", false, 0, false, 1, 10, 10, 0,
                       {"100", "0", "0", "100"}, 2, 2, 10}),
    [](const ::testing::TestParamInfo<SettlementCase>& param) { return std::to_string(param.index); });

// Opens the panel through the UI manager, presses next and gives the scene change one frame before
// checking it. The time scale must be 1 so that the menu does not start frozen.
TEST(LevelCompleteNextTest, NextLeadsToTheMainMenuWithTheGameRunning) {
  limo::testing::TestWorld w;
  w.store().SetInt("ControlsPopUpOnceShow", 1);
  limo::testing::TwoSceneContent content(w.world());
  limo::testing::UiScene s = limo::testing::BuildUiScene(w.world());
  w.Frames(1);
  s.ui->LevelComplete();
  w.Frames(1);
  s.complete->NextPressed();
  w.Frames(1);
  EXPECT_EQ(w->sceneName, "MainMenu");
  EXPECT_EQ(w->time().timeScale, 1.0f);
}

// --- Tips ---

class GameOverHintsTest : public ::testing::Test {
 protected:
  /// Enables the label `draws` times and counts what it showed.
  std::map<std::string, int> Draw(std::vector<std::string> tips, bool extraTip, int draws) {
    engine::GameObject* label = w->CreateObject("Tip");
    // Inactive until the tips are in place, so the first activation already draws from the given
    // list.
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    auto* hints = label->AddComponent<limo::GameOverHints>();
    hints->text = std::move(tips);
    hints->isGameOver = extraTip;
    std::map<std::string, int> shown;
    for (int i = 0; i < draws; ++i) {
      // A marker that no tip uses: if it is still there after activation, the component wrote
      // nothing, and the map counts it under "unset".
      text->text = "unset";
      label->SetActive(true);
      ++shown[text->text];
      // Switching off again makes the next round a real activation, since a tip is drawn each time
      // the label becomes active.
      label->SetActive(false);
    }
    return shown;
  }

  limo::testing::TestWorld w;
};

// With two tips there are 2 + 3 = 5 equal chances: 1/5 = 0.2 for each listed tip and 3/5 = 0.6 for
// the extra one. Over 5000 draws the standard deviation is at most about 0.007, so a margin of
// 0.03 is over four times that.
TEST_F(GameOverHintsTest, TheExtraTipHasThreeChancesInNPlusThree) {
  constexpr int kDraws = 5000;
  auto shown = Draw({"brake early", "mind the traffic"}, true, kDraws);
  // The size is checked before any lookup, because operator[] on the map would add a missing key
  // and hide the gap.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NEAR(shown["brake early"] / double(kDraws), 0.2, 0.03);
  EXPECT_NEAR(shown["mind the traffic"] / double(kDraws), 0.2, 0.03);
  // The trailing space is part of the tip's text; the key has to match it exactly.
  EXPECT_NEAR(shown["upgrade vehicles "] / double(kDraws), 0.6, 0.03);
}

TEST_F(GameOverHintsTest, WithoutTheExtraTipOnlyTheListIsDrawn) {
  constexpr int kDraws = 2000;
  auto shown = Draw({"a", "b"}, false, kDraws);
  ASSERT_EQ(shown.size(), 2u);
  // Only two strings occur, so the share of "a" fixes that of "b". At 2000 draws the standard
  // deviation is about 0.011, well within the 0.04 margin.
  EXPECT_NEAR(shown["a"] / double(kDraws), 0.5, 0.04);
}

TEST_F(GameOverHintsTest, AnEmptyList) {
  // An empty list with the extra tip on leaves 0 + 3 chances, all for the extra tip, so all 20
  // draws show it.
  EXPECT_EQ(Draw({}, true, 20), (std::map<std::string, int>{{"upgrade vehicles ", 20}}));
  // With the extra tip off there is nothing to draw: the label keeps its text.
  EXPECT_EQ(Draw({}, false, 3), (std::map<std::string, int>{{"unset", 3}}));
  EXPECT_TRUE(w.log().Contains("no tips"));
}

// The object has tips but no Text component. Activating it must log the missing label and go on
// without a crash.
TEST_F(GameOverHintsTest, WithoutALabelNothingBreaks) {
  engine::GameObject* bare = w->CreateObject("BareTip");
  bare->SetActive(false);
  bare->AddComponent<limo::GameOverHints>()->text = {"a"};
  bare->SetActive(true);
  EXPECT_TRUE(w.log().Contains("no text label"));
}

// --- Pop-ups ---

class GenericPopUpTest : public ::testing::Test {
 protected:
  // Builds the UI scene and a pop-up whose back button is shown, since the object is left active.
  // Tests that need the other branch of ButtonCLicked switch the button off themselves.
  GenericPopUpTest() {
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    s = limo::testing::BuildUiScene(w.world());
    engine::GameObject* popUpObject = w->CreateObject("GenericPopUp");
    popUp = popUpObject->AddComponent<limo::GenericPopUp>();
    backButton = w->CreateObject("Back", popUpObject);
    popUp->backBtn = backButton;
    popUpRef = popUpObject;
    w.Frames(1);
  }

  limo::testing::TestWorld w;
  limo::testing::UiScene s;
  limo::GenericPopUp* popUp = nullptr;
  engine::GameObject* backButton = nullptr;
  // Turns false once the pop-up object is destroyed, which the raw popUp pointer cannot tell.
  // After the closing frame only this reference may be used.
  engine::Ref<engine::GameObject> popUpRef;
};

TEST_F(GenericPopUpTest, MainButtonWithBackShownClearsTheFailureImages) {
  s.crashedImg->SetActive(true);
  s.timeImg->SetActive(true);
  // Starts from a frozen game, so the check for 1 afterwards proves that the button set the time
  // scale.
  w->time().timeScale = 0.0f;
  popUp->ButtonCLicked();
  w.Frames(1);
  EXPECT_FALSE(s.crashedImg->activeSelf());
  EXPECT_FALSE(s.timeImg->activeSelf());
  EXPECT_EQ(w->time().timeScale, 1.0f);
  EXPECT_FALSE(popUpRef);
}

// With the back button hidden, the same main button opens the cars panel instead and leaves the
// failure image on. The pop-up closes in both cases.
TEST_F(GenericPopUpTest, MainButtonWithoutBackShowsTheVehiclesPanel) {
  engine::GameObject* screen = w->CreateObject("VehicleSelection");
  engine::GameObject* cars = w->CreateObject("Cars", screen);
  cars->SetActive(false);
  screen->AddComponent<limo::VehicleSelection>()->carsPanel = cars;
  popUp->vehicleSelection = screen->GetComponent<limo::VehicleSelection>();
  backButton->SetActive(false);
  s.crashedImg->SetActive(true);

  popUp->ButtonCLicked();
  w.Frames(1);
  EXPECT_TRUE(cars->activeSelf());
  EXPECT_TRUE(s.crashedImg->activeSelf());
  EXPECT_FALSE(popUpRef);
}

TEST_F(GenericPopUpTest, BackButtonEndsTheLevel) {
  popUp->BackButtonCLicked();
  EXPECT_TRUE(w.log().Contains("game over "));
  // The time scale is 1 straight after the call, and 0 a frame later once the game-over screen is
  // up. The first check therefore has to come before the frame is run.
  EXPECT_EQ(w->time().timeScale, 1.0f);
  w.Frames(1);
  EXPECT_FALSE(popUpRef);
  EXPECT_TRUE(s.gameOver->activeSelf());
  EXPECT_EQ(w->time().timeScale, 0.0f);
}

// No UI scene is built here, so there is no manager to end the level. The button must still close
// the pop-up and set the time running, without logging a game over.
TEST(GenericPopUpAloneTest, BackButtonWithoutAUIManagerOnlyCloses) {
  limo::testing::TestWorld w;
  engine::GameObject* popUpObject = w->CreateObject("GenericPopUp");
  auto* popUp = popUpObject->AddComponent<limo::GenericPopUp>();
  engine::Ref<engine::GameObject> ref = popUpObject;
  w.Frames(1);
  w->time().timeScale = 0.0f;
  popUp->BackButtonCLicked();
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(w.log().Contains("game over "));
  EXPECT_EQ(w->time().timeScale, 1.0f);
}

TEST(PopUpTest, ShowsItsTextsAndClosesForGood) {
  limo::testing::TestWorld w;
  engine::GameObject* object = w->CreateObject("PopUp");
  auto* popUp = object->AddComponent<limo::PopUp>();
  auto* title = w->CreateObject("Title", object)->AddComponent<engine::Text>();
  auto* message = w->CreateObject("Message", object)->AddComponent<engine::Text>();
  auto* button = w->CreateObject("Button", object)->AddComponent<engine::Text>();
  popUp->title_txt = title;
  popUp->msg_txt = message;
  popUp->btn_txt = button;
  popUp->InitPopUp("Out of fuel", "Refill?", "OK", [] {});
  EXPECT_EQ(title->text, "Out of fuel");
  EXPECT_EQ(message->text, "Refill?");
  EXPECT_EQ(button->text, "OK");

  // Taken before BackBtn, because the object is gone after the next frame and the raw pointer
  // would dangle.
  engine::Ref<engine::GameObject> ref = object;
  popUp->BackBtn();
  w.Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
