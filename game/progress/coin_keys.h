// The saved keys of the coin-priced flow (the coin shop, its races and their periphery
// screens) that are made from a number: a race, a vehicle, a day. The fixed keys are in
// names.h with the game's other names.
//
// A race is the scene "Level1" … "Level9". Its finished flag is saved under the scene's
// own name (non-zero once finished) and its best time, in seconds (0 = none yet), under
// the scene's name followed by "_BestTime". Race n > 1 is open once race n − 1 has been
// finished; race 1 is always open.
#pragma once

#include <string>
#include <string_view>

#include "game/progress/names.h"

namespace limo::coin_keys {

/// "Level" + n: the scene of race n, which is also the key of its finished flag.
std::string RaceScene(int race);
/// The race number of a race scene's name ("Level4" → 4); 0 for any other name.
int RaceNumber(std::string_view scene);
/// `scene` + "_BestTime".
std::string BestTimeKey(std::string_view scene);
/// "isPlayer" + vehicle + "Purchased": 1 once the shop's vehicle is bought.
std::string VehiclePurchaseKey(int vehicle);
/// "luckyLevelStatus" + race: 1 once that race's lucky bonus was paid.
std::string LuckyLevelKey(int race);

/// True when race `race` (1 … 9) may be played; false outside 1 … 9.
bool RaceOpen(int race);

}  // namespace limo::coin_keys
