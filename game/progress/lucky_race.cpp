/*
 * Draws one open, unpaid race and pays its bonus once: Choose settles `current`, PayOnFinish
 * compares it with the finished scene, and the saved flag keeps a paid race out of later draws.
 */
#include "game/progress/lucky_race.h"

#include <vector>

#include "engine/store/store.h"
#include "game/progress/coin_keys.h"
#include "game/progress/constants.h"

namespace limo {

int LuckyRace::current = 0;

namespace {

bool Unpaid(int race) { return engine::Prefs::GetInt(coin_keys::LuckyLevelKey(race), 0) != 1; }

}  // namespace

int LuckyRace::Choose(engine::Random& random) {
  if (current != 0 && Unpaid(current) && coin_keys::RaceOpen(current)) return current;
  std::vector<int> candidates;
  for (int race = 1; race <= coin_keys::kRaceCount; ++race) {
    if (coin_keys::RaceOpen(race) && Unpaid(race)) candidates.push_back(race);
  }
  // Range's upper bound is inclusive here: three candidates give indexes 0 to 2.
  current = candidates.empty()
                ? 0
                : candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size()) - 1))];
  return current;
}

int LuckyRace::PayOnFinish(std::string_view scene) {
  const int race = coin_keys::RaceNumber(scene);
  // Race 0 is refused separately, because `current` is also 0 when nothing is drawn.
  if (race == 0 || race != current || !Unpaid(race)) return 0;
  engine::Prefs::SetInt(coin_keys::LuckyLevelKey(race), 1);
  const int coins = engine::Prefs::GetInt(coin_keys::kTotalCoins, 0);
  engine::Prefs::SetInt(coin_keys::kTotalCoins, AddWithoutWrap(coins, kBonusCoins));
  current = 0;
  return kBonusCoins;
}

}  // namespace limo
