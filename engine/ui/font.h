// The "font" asset kind: a TrueType font for Text labels. The default font is DejaVu
// Sans, found at run time among the system's fonts (Debian's fonts-dejavu-core); other
// names are read from content/fonts/<name>.ttf. A font carries its file's bytes, and
// those of its bold face when one is found (<name>-Bold.ttf), for the renderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/reflection.h"

namespace engine {

class Font final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "font";
  std::string_view kind() const override { return kAssetKind; }
  /// The name that loads the default font ("" and "default" do too).
  static constexpr std::string_view kDefaultName = "DejaVuSans";

  std::filesystem::path file;
  /// The TrueType file's bytes.
  std::vector<std::uint8_t> data;
  /// The bold face's file and bytes; empty when the font has none.
  std::filesystem::path boldFile;
  std::vector<std::uint8_t> boldData;

  /// The default font through the asset library; null (logged) when the system has none.
  static std::shared_ptr<Font> Default();
  /// Reads a font file (and `boldPath` when it exists); null with `error` set on failure.
  static std::shared_ptr<Font> FromFile(const std::filesystem::path& path, const std::filesystem::path& boldPath,
                                        std::string& error);
  /// The first of the system's font folders that holds `fileName` ("DejaVuSans.ttf").
  static std::optional<std::filesystem::path> FindSystemFont(std::string_view fileName);
};

}  // namespace engine
