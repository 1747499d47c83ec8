/*
 * Builds and parses the saved names that carry a number, and derives whether a race is open from
 * the finished flag of the race before it.
 */
#include "game/progress/coin_keys.h"

#include "engine/store/store.h"

namespace limo::coin_keys {

namespace {
constexpr std::string_view kRacePrefix = "Level";
}  // namespace

std::string RaceScene(int race) { return std::string(kRacePrefix) + std::to_string(race); }

int RaceNumber(std::string_view scene) {
  // The exact length admits one digit only, so "Level" and "Level12" both give 0.
  if (scene.size() != kRacePrefix.size() + 1 || !scene.starts_with(kRacePrefix)) return 0;
  const char digit = scene.back();
  return digit >= '1' && digit <= '0' + kRaceCount ? digit - '0' : 0;
}

std::string BestTimeKey(std::string_view scene) { return std::string(scene) + "_BestTime"; }

std::string VehiclePurchaseKey(int vehicle) { return "isPlayer" + std::to_string(vehicle) + "Purchased"; }

std::string LuckyLevelKey(int race) { return std::string(kLuckyLevelStatus) + std::to_string(race); }

bool RaceOpen(int race) {
  if (race < 1 || race > kRaceCount) return false;
  // Race 4 reads the flag "Level3"; a missing flag reads 0, so the race stays closed.
  return race == 1 || engine::Prefs::GetInt(RaceScene(race - 1), 0) != 0;
}

}  // namespace limo::coin_keys
