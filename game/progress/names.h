// The names the game's code and its content must agree on: saved keys, tags, object
// names, layers and scene names, each spelled once. The game's code and the content generator
// (tools/citygen) use these constants; a typo in either is then a compile error rather
// than a key, tag or look-up that silently matches nothing. Keys made from a number (a
// race, a vehicle, a day) are made by the functions of coin_keys.h and level_selection.h.
//
// Constants only: the generator includes this header without linking the game.
#pragma once

#include <string_view>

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
/// Ownership of body colour i is this prefix + i: 1 owned, 0 or missing not.
inline constexpr std::string_view kColorOwnedPrefix = "Color_";
/// 1 once the player has crashed in this run of the level (the crash pop-up's offer).
inline constexpr std::string_view kIsPlayerDieOnce = "isPlayerDieOnce";
/// 1 once the first-play steering choice has been shown.
inline constexpr std::string_view kControlsPopUpOnceShow = "ControlsPopUpOnceShow";
/// When the menu was last left (local ticks, as text).
inline constexpr std::string_view kNowDate = "NowDate";
/// When the daily gift was last collected (UTC, ISO 8601).
inline constexpr std::string_view kLoginDayTime = "LoginDayTime";
/// 1 once the player's first level has ended: from then on interstitials may show.
inline constexpr std::string_view kFirstLevelPlayed = "FirstLevelPlayed";
/// The mini-map's turning: 1 keeps north up, 0 (missing) turns the map with the car.
inline constexpr std::string_view kMiniMapNorthUp = "MiniMapNorthUp";
}  // namespace keys

/// Keys of the coin-priced flow: the coin shop, its races and their periphery screens.
namespace coin_keys {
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
}  // namespace coin_keys

/// Keys of the window and play settings of the settings screen: integers, a switch 1 on
/// and 0 off.
namespace display_keys {

/// The game fills the display (default 0: a window).
inline constexpr std::string_view kFullScreen = "FullScreen";
/// Shown frames wait for the display's refresh (default 1).
inline constexpr std::string_view kVSync = "VSync";
/// The 3D view's resolution in per cent of the screen's, 50 … 100 in steps of 10
/// (default 100); the interface is always drawn at the full resolution.
inline constexpr std::string_view kRenderScale = "RenderScale";
/// The game stops while its window has lost the focus (default 1).
inline constexpr std::string_view kPauseWithoutFocus = "PauseWithoutFocus";
/// The on-screen driving buttons: 0 auto (shown once the screen has been touched), 1
/// always shown, 2 hidden (their key hints stay). Default 0.
inline constexpr std::string_view kTouchControls = "TouchControls";

}  // namespace display_keys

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
/// All of the above, declared to the content check by names.cpp.
inline constexpr std::string_view kAll[] = {kPlayer,       kHurdles,          kStartPoint, kTrafficVehicle, kTargetTask,
                                            kFreeModeTask, kFinalDestination, kFuel,       kGreenPointer,   kStar};
}  // namespace tags

/// Names of child objects that the code finds by name.
namespace objects {
/// The vehicle's collider child, switched off while passengers board.
inline constexpr std::string_view kCollision = "Collision";
/// A ride's destination, under the ride's task object.
inline constexpr std::string_view kFinalDestination = "FinalDestination";
/// A race's finish gate, the volumes beyond its course, and the arcade car's roof sensor
/// that the course's reset volumes catch.
inline constexpr std::string_view kLevelFinish = "LevelFinish";
inline constexpr std::string_view kBounds = "Bounds";
inline constexpr std::string_view kContainer = "Container";
/// An arcade car's engine loop.
inline constexpr std::string_view kEngineSound = "Engine Sound";
/// All of the above, declared to the content check by names.cpp.
inline constexpr std::string_view kAll[] = {kCollision, kFinalDestination, kLevelFinish, kBounds, kContainer, kEngineSound};
}  // namespace objects

/// Layers of objects that colliders tell apart by `contactLayers` (one bit per layer).
/// The city's other layers (props, buildings) are the generator's own: the code never
/// compares them.
namespace layers {
/// The player's limousine's collider: the only thing a pedestrian's wake-up trigger
/// listens for, so that it never pairs with the traffic streaming past it.
inline constexpr int kPlayerCar = 10;
}  // namespace layers

/// Sprites of content/images that the code draws with.
namespace sprites {
/// The rounded, nine-sliced face of every button and panel: one look for them all.
inline constexpr std::string_view kButton = "Button";
}  // namespace sprites

/// Scene names of content/scenes.json.
namespace scenes {
inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kMainMenu = "MainMenu";
/// The gameplay city, career and free mode alike.
inline constexpr std::string_view kGamePlay = "GamePlaynew";
}  // namespace scenes

}  // namespace limo
