// The game's saved switches and balances, and the process-wide mode of play.
//
// Every value here is one key of the saved-settings store; these accessors are the only
// place that knows the keys' names and defaults for the sound and music switches, the
// cash, the score and the steering scheme.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/script/reflection.h"

namespace limo {

enum class GameMode { Career = 0, Free = 1 };

/// "career" or "free": the mode as the command line and run records write it.
const char* GameModeName(GameMode mode);
/// Reads "career" or "free" into `mode`; false (and `mode` unchanged) for anything else.
bool ParseGameMode(std::string_view name, GameMode& mode);

/// `a` + `b` held to the range of a saved integer: balances, scores and counters stop at
/// the largest (or smallest) value instead of wrapping round to the other end.
constexpr int AddWithoutWrap(int a, std::int64_t b) {
  const std::int64_t sum = a + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

class Constants {
 public:
  /// Mode of play for this process; Career when the process starts.
  static GameMode gameMode;
  /// While set, the menu hub sends the loading placement event as it starts.
  static bool ShowAddAfterSplash;

  /// True when "sound" reads 0 (the default); any other value is off.
  static bool isSoundOn();
  /// True when "music" reads 0 (the default); any other value is off.
  static bool isMusicOn();
  /// Writes `val` to "sound" as given (the settings write 1 for off).
  static void setSound(int val);
  static void setMusic(int val);

  /// "TotalCash", default 0.
  static int GetTotalCash();
  /// Adds `newVal` to the cash (a negative amount subtracts and may leave the cash below
  /// 0); the sum stops at the limits of a saved integer.
  static void SetTotalCash(int newVal);
  /// Subtracts `consumeCash`, never going below 0 (nor above the largest balance for a
  /// negative amount).
  static void ConsumeTotalCash(int consumeCash);
  /// "TotalScore", default 0.
  static int GetTotalScore();
  /// Adds `newVal` to the score, stopping at the largest saved integer.
  static void SetTotalScore(int newVal);
  /// "VehicleControl": "tilt" or "buttons" (default). Readers treat anything but
  /// "tilt" as the button scheme.
  static std::string GetVehicleControl();
  static void SetVehicleControl(std::string_view newVal);
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::GameMode> {
  static constexpr std::string_view names[] = {"Career", "Free"};
};
