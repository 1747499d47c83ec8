// The game's saved switches and balances, and the process-wide mode of play.
//
// Every value here is one key of the saved-settings store; these accessors are the only
// place that knows the keys' names and defaults for the sound and music switches, the
// cash, the score and the steering scheme.
#pragma once

#include <string>
#include <string_view>

#include "engine/script/reflection.h"

namespace limo {

enum class GameMode { Career = 0, Free = 1 };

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
  /// Adds `newVal` to the cash (a negative amount subtracts; the result is not clamped).
  static void SetTotalCash(int newVal);
  /// Subtracts `consumeCash`, never going below 0.
  static void ConsumeTotalCash(int consumeCash);
  /// "TotalScore", default 0.
  static int GetTotalScore();
  /// Adds `newVal` to the score.
  static void SetTotalScore(int newVal);
  /// "VehicleControl": "tilt" or "buttons" (default). Readers treat anything but
  /// "tilt" as the button scheme.
  static std::string GetVehicleControl();
  static void SetVehicleControl(std::string_view newVal);

  /// Saved once the player's first level has ended (the result screen of the first
  /// ride ever): until then no full-screen advertisement interrupts a new player.
  static constexpr std::string_view kFirstLevelPlayed = "FirstLevelPlayed";
  static bool FirstLevelPlayed();
  static void SetFirstLevelPlayed();
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::GameMode> {
  static constexpr std::string_view names[] = {"Career", "Free"};
};
