// The saved keys of the window and play settings of the settings screen, named once
// here. Integers; a switch is 1 on and 0 off.
#pragma once

#include <string_view>

namespace limo::display_keys {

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

}  // namespace limo::display_keys
