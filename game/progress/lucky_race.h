// The lucky race: one open race, drawn at random, whose next finish pays a bonus on top
// of the usual reward. Each race pays its lucky bonus once for good ("luckyLevelStatus"
// + race number = 1 once paid); the draw is made by the coin flow's main screen and lasts
// for the process, so a race started straight from the command line has no lucky race.
//
// The race's finish calls PayOnFinish with its scene's name; that is the whole contract
// between the menu and the races.
#pragma once

#include <string_view>

#include "engine/core/random.h"

namespace limo {

class LuckyRace {
 public:
  /// Coins the lucky race's finish pays on top of its reward.
  static constexpr int kBonusCoins = 500;

  /// The race (1 … 9) whose bonus is on offer now; 0 for none.
  static int current;

  /// Keeps `current` while its bonus is still unpaid and the race open; otherwise draws
  /// uniformly among the open races whose bonus is unpaid (0 when there is none).
  /// Returns `current`.
  static int Choose(engine::Random& random);

  /// For the finish of the race scene `scene`: when it is the lucky race and its bonus
  /// is unpaid, adds kBonusCoins to the saved coins, marks the bonus paid and clears
  /// `current`. Returns the coins paid: kBonusCoins or 0.
  static int PayOnFinish(std::string_view scene);
};

}  // namespace limo
