// The upgrade store of the coin-shop menu: the magnet and the score multiplier, each
// bought level by level with coins up to level 4. The levels and the price of each
// next level are saved ("MagnetPower" / "MagnetCost", "Multiplier" /
// "MultiplierCost"); every level bought raises the next price by the first level's
// price, so the magnet costs 500, 1000, 1500, 2000 and the multiplier 1000 … 4000.
// Marker i of an upgrade is shown once its level i + 1 is bought. Buttons report
// their name to OnButtonClick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace limo {

class StoreMenu : public engine::Behaviour {
  LIMO_COMPONENT(StoreMenu, engine::Behaviour);

 public:
  static constexpr int kTopLevel = 4;

  std::vector<engine::Ref<engine::GameObject>> MagnetIndicators, multiplierIndicators;
  /// Price of the next level of each upgrade.
  engine::Ref<engine::Text> magnetCostText, multiplierCostText;
  /// Read "Full" once a buy button is pressed with its upgrade at the top level.
  engine::Ref<engine::Text> MagnetFull, MultiplayerFull;
  engine::Ref<engine::GameObject> StoreMenuParent, mainMenuParent;
  /// The insufficient-coins notice.
  engine::Ref<engine::GameObject> unSufficentCoinsParent;
  /// The first levels' prices, for the scene's reference; the prices charged are saved.
  std::int32_t magnetPowerCost = 500;
  std::int32_t multiplierCost = 1000;

  /// The markers of the levels already bought.
  void Start() override;
  /// The two price labels.
  void Update() override;
  /// "Magnet", "BuyMultiplier" or "Back", each with a click; other names do nothing.
  void OnButtonClick(const std::string& ButtonName);
  void IncraseMagnetPower();
  void IncraseMultipiler();

 private:
  /// One upgrade's saved keys, markers, "Full" label and price step.
  struct Upgrade {
    std::string_view levelKey;
    std::string_view costKey;
    std::int32_t step;
    std::vector<engine::Ref<engine::GameObject>>& markers;
    engine::Ref<engine::Text>& full;
  };
  Upgrade Magnet();
  Upgrade Multiplier();
  void BuyLevel(const Upgrade& upgrade);
  static void ShowMarkers(const Upgrade& upgrade);
};

}  // namespace limo
