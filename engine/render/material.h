// Materials: how a surface looks. A mesh renderer draws in its material's colour, lit by
// the scene's lights and fogged; a camera's sky draws its material's sky gradient.
//
// Content files: content/materials/<name>.json, for example
//   {"color": [0.8, 0.1, 0.1], "emission": "#202020", "unlit": false,
//    "sky": {"top": [0.2, 0.4, 0.9], "horizon": [0.8, 0.9, 1], "bottom": [0.3, 0.3, 0.3],
//            "exponent": 0.6}}
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa". Every key
// is optional. Names without a file fall back to the built-in materials.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/script/reflection.h"

namespace engine {

class Material final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "material";
  std::string_view kind() const override { return kAssetKind; }

  /// Base colour, lit by the scene's lights; an alpha below 1 draws the surface blended.
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  /// Light the surface gives off itself, added after lighting (alpha unused).
  Color emission = Color::Black();
  /// Drawn in `color` + `emission` whatever the lights (still fogged).
  bool unlit = false;

  // Sky gradient, used when the material is a camera's sky: the colour straight up, at
  // the horizon and straight down, blended by the sine of the view's elevation raised
  // to `skyExponent` (below 1 widens the top and bottom colours towards the horizon).
  Color skyTop{0.25f, 0.45f, 0.85f, 1.0f};
  Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
  Color skyBottom{0.35f, 0.35f, 0.35f, 1.0f};
  float skyExponent = 1.0f;

  /// True when the surface is drawn blended (colour alpha below 1).
  bool transparent() const { return color.a < 1.0f; }
  /// True when the surface would add nothing to the picture (colour alpha 0): it is not
  /// drawn at all, so that looks switched off by day (light pools, beams) cost nothing.
  bool invisible() const { return color.a <= 0.0f; }

  /// A material read from the JSON text of a file (see the top of this file); null with
  /// `error` naming `name`, the key and what was expected.
  static std::shared_ptr<Material> FromJson(std::string_view name, std::string_view text, std::string& error);
  /// A fresh copy of the built-in material of `name` ("Default": light grey, lit; "Unlit": white, unlit),
  /// or null when there is none of that name.
  static std::shared_ptr<Material> BuiltIn(std::string_view name);
  /// The shared material drawn where a renderer has none.
  static const std::shared_ptr<Material>& Default();
  /// A new lit material of one colour.
  static std::shared_ptr<Material> Solid(Color color, std::string name = "Solid");
};

}  // namespace engine
