// Saved switches, balances and career progress as the game reads and writes them.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/log.h"

#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "support/test_world.h"

namespace {

using limo::Constants;
using limo::LevelSelection;
using limo::UIController;

// Drives the static accessors of Constants and LevelSelection and compares what they return with
// what lies in the store. Most tests plant a raw value under its key, call one accessor and read
// the result back, so they pin down both the key names and the arithmetic. LevelSelection takes
// the mission mode and level from UIController's static fields, which is why these are set before
// the calls and why the constructor puts them back to 1 for each test.
class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    UIController::SelectedMissionMode = 1;
    UIController::SelectedLevel = 1;
    UIController::LevelStar = 1;
  }
  limo::testing::TestWorld w;
};

TEST_F(ProgressTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(Constants::GetTotalCash(), 0);
  EXPECT_EQ(Constants::GetTotalScore(), 0);
  EXPECT_TRUE(Constants::isSoundOn());
  EXPECT_TRUE(Constants::isMusicOn());
  EXPECT_EQ(Constants::GetVehicleControl(), "buttons");
  EXPECT_EQ(w.store().GetInt("SelectedVehicle", 0), 0);
  EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 0);
  // The game mode is static and this fixture does not set it, so a suite that switches to free
  // mode has to put Career back when it ends.
  EXPECT_EQ(Constants::gameMode, limo::GameMode::Career);
}

struct CashCase {
  const char* what;
  int cash;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*act)();
  int expectedCash;
};

TEST_F(ProgressTest, SetAddsAndConsumeFloorsAtZero) {
  // The extreme rows leave the int range before they are clamped: 2147483600 + 160 is 113 above
  // INT_MAX, and 5 minus INT_MIN is 6 above it. For -50 minus INT_MAX the floor of 0 applies, not
  // INT_MIN.
  const CashCase cases[] = {
      {"consume more than there is", 300, [] { Constants::ConsumeTotalCash(500); }, 0},
      {"consume less than there is", 300, [] { Constants::ConsumeTotalCash(100); }, 200},
      {"a negative set subtracts without a floor", 300, [] { Constants::SetTotalCash(-500); }, -200},
      {"set adds a bonus", 300, [] { Constants::SetTotalCash(170); }, 470},
      {"score does not touch cash", 1000, [] { Constants::SetTotalScore(150); }, 1000},
      {"a bonus at the top stops there", 2147483600, [] { Constants::SetTotalCash(160); }, INT_MAX},
      {"a debt at the bottom stops there", INT_MIN + 10, [] { Constants::SetTotalCash(-100); }, INT_MIN},
      {"consuming the most negative amount stops at the top", 5, [] { Constants::ConsumeTotalCash(INT_MIN); }, INT_MAX},
      {"consuming everything from a debt leaves 0", -50, [] { Constants::ConsumeTotalCash(INT_MAX); }, 0},
  };
  for (const CashCase& c : cases) {
    // Written straight to the store because SetTotalCash adds to the balance and could not set a
    // starting value.
    w.store().SetInt("TotalCash", c.cash);
    c.act();
    EXPECT_EQ(Constants::GetTotalCash(), c.expectedCash) << c.what;
  }
}

TEST_F(ProgressTest, ScoreAdds) {
  w.store().SetInt("TotalScore", 400);
  Constants::SetTotalScore(150);
  EXPECT_EQ(Constants::GetTotalScore(), 550);
}

TEST_F(ProgressTest, ScoreStopsAtTheLargestValue) {
  w.store().SetInt("TotalScore", INT_MAX - 10);
  Constants::SetTotalScore(160);
  EXPECT_EQ(Constants::GetTotalScore(), INT_MAX);
  // A second bonus on a full score must leave it there and not wrap round to a negative number.
  Constants::SetTotalScore(160);
  EXPECT_EQ(Constants::GetTotalScore(), INT_MAX);
}

TEST_F(ProgressTest, ProgressOutOfRangeInTheStoreIsReadClampedWithAWarning) {
  struct Case {
    const char* key;
    int stored;
    int (*read)();
    int expected;
  };
  // Unlocked levels are held to 0..10 and stars to 0..3; each limit is tried from outside.
  const Case cases[] = {
      {"MissionMode_1", 40, [] { return LevelSelection::GetTotalUnlockLevels(); }, 10},
      {"MissionMode_1", -3, [] { return LevelSelection::GetTotalUnlockLevels(); }, 0},
      {"MissionModeStars_1_1", 7, [] { return LevelSelection::GetTotalStarsInEachLevel(1); }, 3},
      {"MissionModeStars_1_1", INT_MIN, [] { return LevelSelection::GetTotalStarsInEachLevel(1); }, 0},
  };
  for (const Case& c : cases) {
    w.store().SetInt(c.key, c.stored);
    // A new capture for each row keeps the count to the warnings of this one read.
    engine::LogCapture log;
    EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored;
    EXPECT_EQ(log.Count(std::string("\"") + c.key + "\" holds " + std::to_string(c.stored)), 1) << c.key;
  }
  engine::LogCapture log;
  w.store().SetInt("MissionModeStars_1_1", 2);
  EXPECT_EQ(LevelSelection::GetTotalStarsInEachLevel(1), 2);
  EXPECT_TRUE(log.lines().empty()) << "a value in range is read without a word";
}

TEST_F(ProgressTest, OnlyZeroCountsAsSwitchedOn) {
  const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
  for (auto [stored, on] : cases) {
    Constants::setSound(stored);
    Constants::setMusic(stored);
    EXPECT_EQ(Constants::isSoundOn(), on) << stored;
    EXPECT_EQ(Constants::isMusicOn(), on) << stored;
  }
  // The store still holds -1, the last value of the loop, so the setter neither clamps it nor
  // turns it into 0 or 1.
  EXPECT_EQ(w.store().GetInt("sound"), -1) << "the value is written unchanged";
}

TEST_F(ProgressTest, InitializeOpensLevelOneOnlyOnce) {
  UIController::SelectedMissionMode = 2;
  LevelSelection::Initialize();
  EXPECT_EQ(w.store().GetInt("MissionMode_2"), 1);
  // Stands for a player who has got further; a second Initialize must not put the count back to 1.
  w.store().SetInt("MissionMode_2", 6);
  LevelSelection::Initialize();
  EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 6);
  EXPECT_FALSE(w.store().HasKey("MissionMode_1"));
}

struct UnlockCase {
  int level;
  int unlocked;  // kNeverSaved: the mode's count was never written
  int expected;
};
// Lies outside the 0..10 that a count can be read as, so it cannot be mistaken for a real row.
constexpr int kNeverSaved = -1;

TEST_F(ProgressTest, UnlockingRaisesOnlyFromTheLastUnlockedLevel) {
  // A count never written is a save whose level list was never shown (a level started
  // from the command line): level 1 is open all the same.
  const UnlockCase cases[] = {{3, 3, 4},           {2, 5, 5},           {10, 10, 10}, {1, 1, 2},
                              {9, 9, 10},          {1, kNeverSaved, 2}, {2, kNeverSaved, 1}};
  // The count rises by one only when the level played is the last one open, and stops at 10. With
  // 5 open, finishing level 2 leaves 5. With no key, level 1 counts as open: finishing it gives 2,
  // while finishing level 2 gives 1, not the 0 that a missing key reads as on a fresh install.
  for (const UnlockCase& c : cases) {
    if (c.unlocked == kNeverSaved) {
      w.store().Delete("MissionMode_1");
    } else {
      w.store().SetInt("MissionMode_1", c.unlocked);
    }
    UIController::SelectedLevel = c.level;
    LevelSelection::SetTotalUnlockLevels();
    EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), c.expected) << "level " << c.level;
  }
}

struct StarCase {
  int stored;
  int levelStar;
  int expected;
};

TEST_F(ProgressTest, StarsAddToTheStoredCountCappedAtThreeAndOnlyWhenBelowTheRun) {
  // Stars are added only while the stored count is below the run's: 1 and 2 make 3, 2 and 2 stay
  // at 2, and 2 and 3 would make 5 but stop at 3.
  const StarCase cases[] = {{1, 2, 3}, {0, 1, 1}, {0, 2, 2}, {2, 2, 2}, {3, 5, 3}, {2, 3, 3}};
  UIController::SelectedMissionMode = 1;
  UIController::SelectedLevel = 3;
  for (const StarCase& c : cases) {
    w.store().SetInt("MissionModeStars_1_3", c.stored);
    // The run's stars are put in the static field and also passed as the argument, so the two
    // agree in every row.
    UIController::LevelStar = c.levelStar;
    LevelSelection::SetTotalStarsInEachLevel(UIController::LevelStar);
    EXPECT_EQ(LevelSelection::GetTotalStarsInEachLevel(3), c.expected)
        << "stored " << c.stored << ", run " << c.levelStar;
  }
}

TEST_F(ProgressTest, StarsAreKeptPerMissionMode) {
  UIController::SelectedLevel = 4;
  UIController::LevelStar = 2;
  UIController::SelectedMissionMode = 2;
  LevelSelection::SetTotalStarsInEachLevel(2);
  // The key holds the mission mode first and the level second.
  EXPECT_EQ(w.store().GetInt("MissionModeStars_2_4"), 2);
  EXPECT_FALSE(w.store().HasKey("MissionModeStars_1_4"));
}

TEST_F(ProgressTest, AnyControlTextButTiltIsKeptAsWritten) {
  Constants::SetVehicleControl("joystick");
  EXPECT_EQ(Constants::GetVehicleControl(), "joystick");
  Constants::SetVehicleControl("tilt");
  EXPECT_EQ(Constants::GetVehicleControl(), "tilt");
}

}  // namespace
