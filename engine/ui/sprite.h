// The "sprite" asset kind: a picture for Images, loaded from content/images/<name>.png
// (any format stb_image reads). A missing or unreadable file gives a flat white sprite
// marked `missing` (and a logged warning), so an Image still shows its colour and a
// scene never fails to load over artwork.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/script/reflection.h"

namespace engine {

class Sprite final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "sprite";
  std::string_view kind() const override { return kAssetKind; }

  /// Size in pixels.
  int width = 1;
  int height = 1;
  /// Straight (not premultiplied) RGBA, 8 bits per channel, rows from the top.
  std::vector<std::uint8_t> pixels{255, 255, 255, 255};
  /// True for the flat stand-in of a file that could not be read.
  bool missing = false;
  /// Pixels at each edge that keep their size when an Image stretches the sprite over a
  /// rectangle of another shape (a nine-slice): round corners stay round and crisp, one
  /// sprite pixel to one canvas unit. 0 stretches the whole picture. Read from
  /// content/images/<name>.json, {"border": 16}, when that file is there.
  int border = 0;
  /// The file it was read from; empty for sprites made in code.
  std::filesystem::path file;

  /// The largest side of an image file, in pixels (the game's images are at most 128):
  /// a larger one is refused before it is decoded.
  static constexpr int kMaxSide = 8192;
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  /// A sprite of `width` × `height` pixels all of `color`.
  static std::shared_ptr<Sprite> Flat(Color color, int width = 1, int height = 1);
  /// Decodes an image file; null with `error` set when it cannot be read, and
  /// `*overLimit` set when it is larger than kMaxFileBytes or kMaxSide.
  static std::shared_ptr<Sprite> FromFile(const std::filesystem::path& path, std::string& error,
                                          bool* overLimit = nullptr);
  /// Decodes an image held in memory (PNG, JPEG, ...); null with `error` set on failure.
  static std::shared_ptr<Sprite> FromMemory(std::span<const std::uint8_t> bytes, std::string& error,
                                            bool* overLimit = nullptr);
  /// The RGBA colour of pixel (x, y), x from the left and y from the top.
  Color PixelAt(int x, int y) const;
};

}  // namespace engine
