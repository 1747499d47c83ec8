// Saved keys of the coin-priced flow and its races, spelled once.
#pragma once

#include <string>
#include <string_view>

namespace limo::keys {

/// The car chosen in the coin shop (int, default 0).
inline constexpr std::string_view kVehicleIndex = "VehicleIndex";
/// On-screen controls chosen before a race (int): 1 joystick, 2 buttons.
inline constexpr std::string_view kSelectionMode = "selectionMode";
inline constexpr int kJoystickMode = 1;
inline constexpr int kButtonsMode = 2;
/// The coin balance (int).
inline constexpr std::string_view kTotalCoins = "TotalCoins";
/// Upgrade levels bought in the store (int, 0 to 4).
inline constexpr std::string_view kMagnetPower = "MagnetPower";
inline constexpr std::string_view kMultiplier = "Multiplier";
/// The race camera's view (int).
inline constexpr std::string_view kPlayerCam = "playerCam";
/// A race scene's best time is saved under its name followed by this (float seconds, 0
/// for none); its finished flag under the scene's name itself (int 1).
inline constexpr std::string_view kBestTimeSuffix = "_BestTime";

inline std::string BestTimeKey(std::string_view scene) { return std::string(scene) + std::string(kBestTimeSuffix); }

}  // namespace limo::keys
