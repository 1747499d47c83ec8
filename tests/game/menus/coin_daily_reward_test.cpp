// The coin flow's daily reward: due once a calendar day, paid once, the amount going
// round the week with the days rewarded.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/ui/text.h"
#include "game/menus/coin_daily_reward.h"
#include "game/menus/daily_bonus.h"
#include "support/test_world.h"

namespace {

using Clock = std::chrono::system_clock;
using limo::CheckDailyBonuns;
using limo::CoinDailyReward;

Clock::time_point g_rewardNow;
Clock::time_point RewardTestNow() { return g_rewardNow; }

// 2027-01-15 12:00 UTC: the same calendar day in every time zone from −11 to +11 hours.
const Clock::time_point kNoon = Clock::from_time_t(1'800'014'400);

class CoinDailyRewardTest : public ::testing::Test {
 protected:
  CoinDailyRewardTest() {
    g_rewardNow = kNoon;
    CheckDailyBonuns::now = &RewardTestNow;
    panel = w->CreateObject("Panel");
    panel->SetActive(false);
    day = w->CreateObject("Day")->AddComponent<engine::Text>();
    amount = w->CreateObject("Amount")->AddComponent<engine::Text>();
    host = w->CreateObject("Races");
    host->SetActive(false);
    reward = host->AddComponent<CoinDailyReward>();
    reward->rewardPanel = panel;
    reward->dayText = day;
    reward->amountText = amount;
  }
  ~CoinDailyRewardTest() override { CheckDailyBonuns::now = &Clock::now; }

  /// The flow's screen opens (and closes again, as the player leaves it).
  void Visit() {
    host->SetActive(true);
    w.Frames(1);
  }
  void Leave() {
    host->SetActive(false);
    panel->SetActive(false);
  }
  int Coins() { return w.store().GetInt("TotalCoins", 0); }

  limo::testing::TestWorld w;
  engine::GameObject* panel = nullptr;
  engine::GameObject* host = nullptr;
  engine::Text* day = nullptr;
  engine::Text* amount = nullptr;
  CoinDailyReward* reward = nullptr;
};

TEST_F(CoinDailyRewardTest, TodaysKeyIsTheLocalDate) {
  EXPECT_EQ(CoinDailyReward::DayKey(kNoon), "20270115");
  EXPECT_EQ(CoinDailyReward::DayKey(kNoon + std::chrono::hours(24)), "20270116");
}

TEST_F(CoinDailyRewardTest, PaysOnceADayAndMoreEachDayRoundTheWeek) {
  // Days rewarded so far → the day shown and the coins paid.
  const struct {
    int given;
    const char* day;
    int coins;
  } days[] = {{0, "DAY 1", 100}, {1, "DAY 2", 150}, {6, "DAY 7", 500}, {7, "DAY 1", 100}, {15, "DAY 2", 150}};
  for (const auto& d : days) {
    g_rewardNow += std::chrono::hours(24);
    w.store().SetInt("AlreadyGivenDayCount", d.given);
    const int before = Coins();
    Visit();
    ASSERT_TRUE(panel->activeSelf()) << d.given;
    EXPECT_EQ(day->text, d.day);
    EXPECT_EQ(amount->text, "+" + std::to_string(d.coins));
    reward->Collect();
    reward->Collect();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Coins(), before + d.coins) << "paid twice on day " << d.given;
    EXPECT_EQ(w.store().GetInt("AlreadyGivenDayCount", 0), d.given + 1);
    EXPECT_EQ(w.store().GetString(CoinDailyReward::DayKey(g_rewardNow)), "Awarded");
    Leave();

    // Later the same day: not due again.
    g_rewardNow += std::chrono::hours(3);
    Visit();
    EXPECT_FALSE(panel->activeSelf()) << d.given;
    Leave();
    g_rewardNow -= std::chrono::hours(3);
  }
}

}  // namespace
