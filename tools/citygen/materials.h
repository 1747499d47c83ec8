// The colours of the city and the limousines: one material file each under
// content/materials/ (see engine/render/material.h for the file format).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace citygen {

struct MaterialLook {
  std::string name;
  /// "#rrggbb", or "#rrggbbaa" for a see-through surface.
  std::string color;
  /// "#rrggbb" light given off, or empty for none.
  std::string emission;
};

/// Every material the generated content uses, in a fixed order.
const std::vector<MaterialLook>& Materials();

/// Façade colours the buildings draw from.
const std::vector<std::string>& BuildingPaints();

/// Body colours a limousine can be painted in, in the order the menus number them.
const std::vector<std::string>& BodyColours();

/// Sticker looks a limousine can wear, in the order the menus number them (0: none).
const std::vector<std::string>& StickerLooks();

/// The text of content/materials/<name>.json for `material`.
std::string MaterialText(const MaterialLook& material);

}  // namespace citygen
