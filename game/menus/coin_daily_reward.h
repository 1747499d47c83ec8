// The daily reward of the coin-shop menu: on the first visit of a calendar day (local
// time) its panel opens over the main screen with that day's coins, and COLLECT adds
// them to the wallet. The amount follows the days already rewarded round a week:
// RewardAmount[days % 7], so coming back every day pays more up to the seventh day.
//
// Saved: "AlreadyGivenDayCount" (days rewarded so far) and, under today's key (the local
// date as the number yyyymmdd, e.g. "20261225"), the text "Awarded" once today's coins
// were given. Missing a day does not reset the week.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace limo {

class CoinDailyReward : public engine::Behaviour {
  LIMO_COMPONENT(CoinDailyReward, engine::Behaviour);

 public:
  /// Coins of each day of the week, in order.
  std::vector<int> RewardAmount{100, 150, 200, 250, 300, 400, 500};
  /// The panel, shown while today's coins wait to be collected.
  engine::Ref<engine::GameObject> rewardPanel;
  /// "DAY 3" and "+200".
  engine::Ref<engine::Text> dayText, amountText;

  /// Opens the panel when today's coins are due.
  void OnEnable() override;
  /// Adds today's coins and closes the panel; does nothing once today's are given.
  void Collect();

  /// True while today's coins have not been given.
  static bool Due();
  /// The coins the next collection pays.
  int TodaysAmount() const;
  /// The saved key of the local date of `t`: "yyyymmdd".
  static std::string DayKey(std::chrono::system_clock::time_point t);
};

}  // namespace limo
