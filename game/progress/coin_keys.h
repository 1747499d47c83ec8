// The saved keys of the coin-priced flow (the coin shop, its races and their periphery
// screens), named once here for the menus and the races alike.
//
// A race is the scene "Level1" … "Level9". Its finished flag is saved under the scene's
// own name (non-zero once finished) and its best time, in seconds (0 = none yet), under
// the scene's name followed by "_BestTime". Race n > 1 is open once race n − 1 has been
// finished; race 1 is always open.
#pragma once

#include <string>
#include <string_view>

namespace limo::coin_keys {

/// Coin balance (integer, default 0).
inline constexpr std::string_view kTotalCoins = "TotalCoins";
/// Index of the vehicle chosen in the coin shop (integer, default 0).
inline constexpr std::string_view kVehicleIndex = "VehicleIndex";
/// The control choice before a race: 1 joystick, 2 buttons.
inline constexpr std::string_view kSelectionMode = "selectionMode";
/// Upgrade levels, 0 … 4, and the coin price of each one's next level.
inline constexpr std::string_view kMagnetPower = "MagnetPower";
inline constexpr std::string_view kMultiplier = "Multiplier";
inline constexpr std::string_view kMagnetCost = "MagnetCost";
inline constexpr std::string_view kMultiplierCost = "MultiplierCost";
/// Days on which the coin flow's daily reward has been collected.
inline constexpr std::string_view kAlreadyGivenDayCount = "AlreadyGivenDayCount";
/// The value saved under a day's key (DayKey) once that day's reward was collected.
inline constexpr std::string_view kAwarded = "Awarded";
/// Prefix of a race's lucky-bonus flag (LuckyLevelKey).
inline constexpr std::string_view kLuckyLevelStatus = "luckyLevelStatus";
/// The view of the alternative chase camera.
inline constexpr std::string_view kPlayerCam = "playerCam";

/// Number of races, "Level1" … "Level9".
inline constexpr int kRaceCount = 9;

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
