// The coin flow's race keys and the lucky race: which races are open, which one the
// draw may pick, and what a race's finish is paid for it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/random.h"
#include "game/menus/lucky_level_panel.h"
#include "game/progress/coin_keys.h"
#include "game/progress/lucky_race.h"
#include "support/test_world.h"

namespace {

using limo::LuckyRace;
namespace keys = limo::coin_keys;

// Checks the race key helpers and the lucky draw against a store that lives only as long as one
// test. Finished and BonusPaid write the saved flags directly, Choose picks from the races those
// flags leave eligible, and PayOnFinish pays into "TotalCoins" and sets the chosen race back to 0.
// LuckyRace::current is static and would carry over between tests, so the fixture sets it to 0,
// meaning no race chosen, both before and after each one.
class LuckyRaceTest : public ::testing::Test {
 protected:
  LuckyRaceTest() { LuckyRace::current = 0; }
  ~LuckyRaceTest() override { LuckyRace::current = 0; }

  void Finished(int race) { w.store().SetInt(keys::RaceScene(race), 1); }
  void BonusPaid(int race) { w.store().SetInt(keys::LuckyLevelKey(race), 1); }
  /// The races a fresh draw picks over many seeds.
  std::set<int> Drawn() {
    std::set<int> drawn;
    // Fixed seeds make the result repeatable, and 200 of them leave next to no chance that an
    // eligible race is missed.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      engine::Random random(seed);
      // Choose returns a race already chosen while its bonus is unpaid, so without this reset
      // later seeds would only repeat the first draw.
      LuckyRace::current = 0;
      drawn.insert(LuckyRace::Choose(random));
    }
    return drawn;
  }
  int Coins() { return w.store().GetInt("TotalCoins", 0); }

  limo::testing::TestWorld w;
};

TEST(CoinKeys, RaceScenesAndTheirNumbers) {
  EXPECT_EQ(keys::RaceScene(4), "Level4");
  EXPECT_EQ(keys::BestTimeKey("Level4"), "Level4_BestTime");
  EXPECT_EQ(keys::LuckyLevelKey(4), "luckyLevelStatus4");
  EXPECT_EQ(keys::VehiclePurchaseKey(6), "isPlayer6Purchased");
  // Only "Level" followed by one digit from 1 to 9 gives a number; a second digit, another case or
  // a missing digit gives 0.
  const struct {
    const char* scene;
    int number;
  } cases[] = {{"Level1", 1}, {"Level9", 9}, {"Level0", 0}, {"Level10", 0},
               {"level3", 0}, {"Level", 0}, {"MainMenu", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(keys::RaceNumber(c.scene), c.number) << c.scene;
}

TEST_F(LuckyRaceTest, ARaceIsOpenOnceTheOneBeforeIsFinished) {
  Finished(1);
  Finished(2);
  Finished(5);
  // Indexed by race. Finishing 1 and 2 opens 2 and 3, and finishing 5 opens 6, but 5 itself stays
  // closed because 4 is unfinished.
  const bool open[] = {false, true, true, true, false, false, true, false, false, false, false};
  for (int race = 0; race <= 10; ++race) EXPECT_EQ(keys::RaceOpen(race), open[race]) << race;
}

TEST_F(LuckyRaceTest, TheDrawPicksEveryOpenRaceWhoseBonusIsUnpaidAndNoOther) {
  EXPECT_EQ(Drawn(), (std::set<int>{1})) << "on a fresh install only race 1 is open";
  Finished(1);
  Finished(2);
  Finished(3);
  BonusPaid(2);
  // Race 2 is paid, race 4 is open because 3 is finished, and having been finished does not
  // exclude 1 or 3.
  EXPECT_EQ(Drawn(), (std::set<int>{1, 3, 4}));
  BonusPaid(1);
  BonusPaid(3);
  BonusPaid(4);
  // Race 4 was never finished, so 5 is still closed and 0 is the only answer left.
  EXPECT_EQ(Drawn(), (std::set<int>{0})) << "nothing left to offer";
}

TEST_F(LuckyRaceTest, TheLuckyRaceStaysUntilItsBonusIsPaid) {
  // Eight finished races open all nine, so the second draw still has races to pick from.
  for (int race = 1; race <= 8; ++race) Finished(race);
  engine::Random random(7);
  const int lucky = LuckyRace::Choose(random);
  ASSERT_NE(lucky, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(LuckyRace::Choose(random), lucky);
  EXPECT_EQ(LuckyRace::PayOnFinish(keys::RaceScene(lucky)), LuckyRace::kBonusCoins);
  EXPECT_EQ(LuckyRace::current, 0);
  const int next = LuckyRace::Choose(random);
  EXPECT_NE(next, lucky) << "a paid race is offered again";
  EXPECT_NE(next, 0);
}

TEST_F(LuckyRaceTest, OnlyTheLuckyRacesFirstLuckyFinishPays) {
  Finished(1);
  Finished(2);
  LuckyRace::current = 3;
  w.store().SetInt("TotalCoins", 250);
  const struct {
    // The balance goes 250, 250, 750, 750: the last finish of race 3 finds its bonus already paid.
    const char* scene;
    int paid;
  } finishes[] = {{"Level2", 0}, {"MainMenu", 0}, {"Level3", 500}, {"Level3", 0}};
  int coins = 250;
  for (const auto& f : finishes) {
    EXPECT_EQ(LuckyRace::PayOnFinish(f.scene), f.paid) << f.scene;
    coins += f.paid;
    EXPECT_EQ(Coins(), coins) << f.scene;
  }
  EXPECT_EQ(w.store().GetInt("luckyLevelStatus3", 0), 1);
  EXPECT_FALSE(w.store().HasKey("luckyLevelStatus2"));

  // A bonus paid in an earlier run is not paid again, even when the race is offered.
  LuckyRace::current = 2;
  BonusPaid(2);
  EXPECT_EQ(LuckyRace::PayOnFinish("Level2"), 0);
  EXPECT_EQ(Coins(), coins);
}

TEST_F(LuckyRaceTest, ThePanelSaysWhatIsOnOfferOrWhatIsLeftToDo) {
  EXPECT_EQ(limo::LuckyLevelPanel::StatusText(4), "RACE 4  +500 COINS");
  BonusPaid(1);
  EXPECT_EQ(limo::LuckyLevelPanel::StatusText(0), "WIN A NEW RACE FOR A LUCKY BONUS");
  // Starts at 2 because race 1 was paid above.
  for (int race = 2; race <= keys::kRaceCount; ++race) BonusPaid(race);
  EXPECT_EQ(limo::LuckyLevelPanel::StatusText(0), "ALL LUCKY BONUSES WON");
}

}  // namespace
