#include "tools/citygen/materials.h"

#include "tools/citygen/json_text.h"

namespace citygen {

const std::vector<MaterialLook>& Materials() {
  // Road darker than pavement and pavement lighter than the kerbs, so that a chase
  // camera reads the street at a glance; buildings in distinct, slightly muted colours.
  static const std::vector<MaterialLook> all = {
      {"Asphalt", "#3b3e44", ""},
      {"LaneWhite", "#e8e8e0", "#202020"},
      {"Kerb", "#8e8c88", ""},
      {"Pavement", "#b9b4aa", ""},
      {"Grass", "#5c8f3e", ""},
      {"Meadow", "#6f9a4a", ""},
      {"ParkPath", "#c8b48c", ""},
      {"Barrier", "#c9c4b8", ""},
      {"BarrierStripe", "#c23b2c", ""},
      {"BarrierWhite", "#f6f4ee", "#262624"},
      {"BarrierRed", "#e8321e", "#3a0a04"},
      {"Roof", "#55575c", ""},
      {"Glass", "#2c3e55", "#05080c"},
      // Panes that glow at night (the gameplay scene's weather look lights them).
      {"GlassLit", "#2c3e55", "#05080c"},
      {"BuildingBrick", "#9c4f3a", ""},
      {"BuildingSand", "#d6bd86", ""},
      {"BuildingCream", "#e6dcc4", ""},
      {"BuildingSlate", "#5e7690", ""},
      {"BuildingTeal", "#4d8c86", ""},
      {"BuildingTerracotta", "#c4744a", ""},
      {"BuildingGrey", "#8f949b", ""},
      {"BuildingOlive", "#878a5a", ""},
      {"BuildingRose", "#d39f9a", ""},
      {"BuildingWhite", "#eeeeea", ""},
      {"TreeBark", "#5e4230", ""},
      {"TreeLeaves", "#3f7a34", ""},
      {"TreeLeavesLight", "#5f9a3c", ""},
      {"Wood", "#8a6240", ""},
      {"MetalDark", "#34373c", ""},
      {"BinGreen", "#2f6a44", ""},
      {"HydrantRed", "#c8281e", ""},
      {"LampGlow", "#fff4d0", "#b0a070"},
      // Light on the road under street lights and ahead of headlights: no alpha, so not
      // drawn, until the weather look shows it at night and in the rain.
      {"LampPool", "#ffd89000", "#000000"},
      {"HeadBeam", "#fff2c800", "#000000"},
      {"BusStopBlue", "#2d5c9a", ""},
      {"Forecourt", "#a9a7a2", ""},
      {"FuelRed", "#d2322a", ""},
      {"FuelWhite", "#f2f2ee", ""},
      {"FuelMarker", "#40e070", "#20a040"},
      {"LimoBlackBody", "#121316", ""},
      {"LimoWhiteBody", "#f0efea", ""},
      {"LimoPoliceBody", "#1b2a4a", ""},
      {"LimoSilverBody", "#b4b8be", ""},
      {"LimoTitanBody", "#4a6a3c", ""},
      {"LimoRoyalBody", "#7e1a2e", ""},
      {"LimoSportBody", "#c8141e", ""},
      {"LimoPearlBody", "#e6d3a3", ""},
      {"LimoRoofDark", "#202226", ""},
      {"Gold", "#d9a93a", "#201806"},
      {"Pennant", "#d2322a", "#200404"},
      {"Chrome", "#d0d4da", "#101010"},
      {"Tyre", "#1c1c1e", ""},
      {"CarGlass", "#18222e", "#040608"},
      {"HeadLight", "#fffbe8", "#c8c0a0"},
      {"TailLight", "#b0121a", "#700008"},
      {"LightBar", "#26272b", ""},
      {"PoliceRed", "#ff2020", "#ff2020"},
      {"PoliceBlue", "#2050ff", "#2050ff"},
      {"PoliceStripe", "#e8ecf0", ""},
      {"BodyBlack", "#121316", ""},
      {"BodyWhite", "#f0efea", ""},
      {"BodySilver", "#a9adb3", ""},
      {"BodyRed", "#8e1620", ""},
      {"BodyBlue", "#1d3f7a", ""},
      // The sticker looks the vehicle selection offers, the first of them none at all.
      {"StickerNone", "#00000000", ""},
      {"StickerRed", "#d0202a", "#200404"},
      {"StickerGold", "#e0b040", "#201806"},
      {"StickerBlue", "#2a8cff", "#040c20"},
      // Career levels: passengers, rings, the star, obstacles and the ride beacons,
      // which glow so that they read from a distance.
      {"SuitNavy", "#1f2a44", ""},
      {"SuitGrey", "#6b6f76", ""},
      {"DressRed", "#a3203a", ""},
      {"Skin", "#d8a27c", ""},
      {"Hair", "#2b1d14", ""},
      {"RingGreen", "#30e060", "#1c8a38"},
      {"StarGold", "#ffd030", "#c09010"},
      {"LampAmber", "#ff7a1a", "#401800"},
      {"PickUpGlow", "#ffd84a", "#c0a020"},
      {"DropOffGlow", "#4ab0ff", "#2070c0"},
      // Traffic: the taxi's paint and its lit roof sign.
      {"TaxiYellow", "#f2c230", ""},
      {"TaxiSign", "#fff2b0", "#806020"},
  };
  return all;
}

const std::vector<std::string>& BuildingPaints() {
  static const std::vector<std::string> paints = {
      "BuildingBrick", "BuildingSand",  "BuildingCream", "BuildingSlate", "BuildingTeal",
      "BuildingTerracotta", "BuildingGrey", "BuildingOlive", "BuildingRose", "BuildingWhite",
  };
  return paints;
}

const std::vector<std::string>& StickerLooks() {
  static const std::vector<std::string> looks = {"StickerNone", "StickerRed", "StickerGold", "StickerBlue"};
  return looks;
}

const std::vector<std::string>& BodyColours() {
  static const std::vector<std::string> colours = {"BodyBlack", "BodyWhite", "BodySilver", "BodyRed", "BodyBlue"};
  return colours;
}

std::string MaterialText(const MaterialLook& material) {
  Json m = Json::object();
  m["color"] = material.color;
  if (!material.emission.empty()) m["emission"] = material.emission;
  return ToText(m);
}

}  // namespace citygen
