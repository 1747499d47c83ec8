/*
 * Pays coins once per local calendar day, using a saved mark for the date and a running count of
 * rewarded days. Enabling the component opens the panel if today's mark is absent; collecting
 * checks the mark again, pays, then writes the mark and raises the count. Both the day shown and
 * the amount come from that count.
 */
#include "game/menus/coin_daily_reward.h"

#include <algorithm>
#include <ctime>

#include "engine/store/store.h"
#include "game/audio/sound_controller_super.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/daily_bonus.h"
#include "game/menus/menu_click.h"
#include "game/progress/coin_keys.h"
#include "game/progress/constants.h"
#include "game/progress/total_coins.h"

namespace limo {

LIMO_REGISTER(CoinDailyReward)
void CoinDailyReward::Reflect(engine::TypeBuilder<CoinDailyReward>& t) {
  t.Field("RewardAmount", &CoinDailyReward::RewardAmount)
      .Field("rewardPanel", &CoinDailyReward::rewardPanel)
      .Field("dayText", &CoinDailyReward::dayText)
      .Field("amountText", &CoinDailyReward::amountText)
      .Method("Collect", &CoinDailyReward::Collect);
}

// The tm year counts from 1900 and the month from 0. For 5 March 2025 the sum is 20250000 + 300 +
// 5, so "20250305" needs no padding.
std::string CoinDailyReward::DayKey(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  return std::to_string((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

bool CoinDailyReward::Due() {
  // The menu's clock, so that the tests' travels in time move both daily rewards.
  return engine::Prefs::GetString(DayKey(CheckDailyBonuns::now())) != coin_keys::kAwarded;
}

// After 9 rewarded days, 9 % 7 = 2 picks the third of seven amounts, 200. A negative saved count
// is treated as 0.
int CoinDailyReward::TodaysAmount() const {
  if (RewardAmount.empty()) return 0;
  const int days = std::max(0, engine::Prefs::GetInt(coin_keys::kAlreadyGivenDayCount, 0));
  return RewardAmount[static_cast<std::size_t>(days) % RewardAmount.size()];
}

void CoinDailyReward::OnEnable() {
  if (!Due()) return;
  const int days = std::max(0, engine::Prefs::GetInt(coin_keys::kAlreadyGivenDayCount, 0));
  // One-based for display, so 9 rewarded days show "DAY 3"; the empty case avoids a remainder by
  // zero.
  const int weekDay = RewardAmount.empty() ? 1 : days % static_cast<int>(RewardAmount.size()) + 1;
  if (dayText) dayText->SetText("DAY " + std::to_string(weekDay));
  if (amountText) amountText->SetText("+" + std::to_string(TodaysAmount()));
  SetShown(rewardPanel, true);
}

void CoinDailyReward::Collect() {
  // Checked again because the panel may still be open after today's coins were given.
  if (!Due()) {
    SetShown(rewardPanel, false);
    return;
  }
  // Read before the count goes up below; afterwards it would give the next day's amount.
  const int amount = TodaysAmount();
  if (TotalCoins::Static) {
    TotalCoins::Static->AddCoins(amount);
  } else {
    engine::Prefs::SetInt(coin_keys::kTotalCoins,
                          AddWithoutWrap(engine::Prefs::GetInt(coin_keys::kTotalCoins, 0), amount));
  }
  engine::Prefs::SetString(DayKey(CheckDailyBonuns::now()), coin_keys::kAwarded);
  engine::Prefs::SetInt(coin_keys::kAlreadyGivenDayCount,
                        AddWithoutWrap(engine::Prefs::GetInt(coin_keys::kAlreadyGivenDayCount, 0), 1));
  SetShown(rewardPanel, false);
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("Coin");
}

}  // namespace limo
