// The icons of the game's interface and menus, drawn in code so that they can be made
// again exactly: white shapes on a transparent ground (the Image that shows one tints
// it with its colour), anti-aliased by sampling each pixel 4 × 4 times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace imagegen {

struct Icon {
  /// The sprite name: the file is content/images/<name>.png.
  std::string name;
  int width = 0;
  int height = 0;
  /// Straight RGBA, 8 bits per channel, rows from the top.
  std::vector<std::uint8_t> pixels;
  /// Pixels at each edge kept at their size when the icon is stretched (written to
  /// content/images/<name>.json; 0 writes no such file).
  int border = 0;
};

/// Every icon, in a fixed order.
std::vector<Icon> DrawIcons();

/// The sizes in pixels the game's application icon is drawn at (hicolor's usual ones).
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

/// The game's application icon at `size` × `size`, in colour: a black limousine seen
/// from the side on a yellow rounded square. Named "limo-<size>".
Icon DrawAppIcon(int size);

/// Writes the application icon at every size as `<folder>/<size>x<size>/apps/limo.png`
/// (the layout of an icon theme); false with `error` set when a file cannot be written.
bool WriteAppIcons(const std::filesystem::path& folder, std::string& error);

/// `icon` encoded as a PNG file's bytes (the same bytes every time).
std::vector<std::uint8_t> EncodePng(const Icon& icon);

/// The text of an icon's settings file (content/images/<name>.json), or "" for none.
std::string SettingsText(const Icon& icon);

/// Writes every icon as `<contentRoot>/images/<name>.png`, with its settings file when it
/// has settings; false with `error` set when a
/// file cannot be written.
bool WriteImages(const std::filesystem::path& contentRoot, std::string& error);

}  // namespace imagegen
