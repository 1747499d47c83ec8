// The names the game's code and its content must agree on: saved keys, tags, object
// names and scene names, each spelled once. The game's code and the content generator
// (tools/citygen) use these constants; a typo in either is then a compile error rather
// than a key, tag or look-up that silently matches nothing. The coin flow's keys are in
// coin_keys.h, included here.
//
// Constants only: the generator includes this header without linking the game.
#pragma once

#include <string_view>

#include "game/progress/coin_keys.h"

namespace limo {

/// Keys of the saved-settings store (career and settings).
namespace keys {
/// The sound and music switches: 0 (the default) on, anything else off.
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kMusic = "music";
/// Cash and score balances (integers, default 0).
inline constexpr std::string_view kTotalCash = "TotalCash";
inline constexpr std::string_view kTotalScore = "TotalScore";
/// The steering scheme: "tilt" or "buttons" (the default).
inline constexpr std::string_view kVehicleControl = "VehicleControl";
/// The limousine chosen in the vehicle selection, and its colour (indexes, default 0).
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
inline constexpr std::string_view kSelectedVehicleColor = "SelectedVehicleColor";
/// 1 once the player has crashed in this run of the level (the crash pop-up's offer).
inline constexpr std::string_view kIsPlayerDieOnce = "isPlayerDieOnce";
/// 1 once the first-play steering choice has been shown.
inline constexpr std::string_view kControlsPopUpOnceShow = "ControlsPopUpOnceShow";
/// When the menu was last left (local ticks, as text).
inline constexpr std::string_view kNowDate = "NowDate";
/// When the daily gift was last collected (UTC, ISO 8601).
inline constexpr std::string_view kLoginDayTime = "LoginDayTime";
}  // namespace keys

/// Tags that the code compares or looks objects up by, and that content carries.
namespace tags {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kHurdles = "Hurdles";
inline constexpr std::string_view kStartPoint = "StartPoint";
inline constexpr std::string_view kTrafficVehicle = "TrafficVehicle";
inline constexpr std::string_view kTargetTask = "TargetTask";
inline constexpr std::string_view kFreeModeTask = "FreeModeTask";
inline constexpr std::string_view kFinalDestination = "FinalDestination";
inline constexpr std::string_view kFuel = "Fuel";
inline constexpr std::string_view kGreenPointer = "GreenPointer";
inline constexpr std::string_view kStar = "Star";
}  // namespace tags

/// Names of child objects that the code finds by name.
namespace objects {
/// The vehicle's collider child, switched off while passengers board.
inline constexpr std::string_view kCollision = "Collision";
/// A ride's destination, under the ride's task object.
inline constexpr std::string_view kFinalDestination = "FinalDestination";
}  // namespace objects

/// Scene names of content/scenes.json.
namespace scenes {
inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kMainMenu = "MainMenu";
/// The gameplay city, career and free mode alike.
inline constexpr std::string_view kGamePlay = "GamePlaynew";
}  // namespace scenes

}  // namespace limo
