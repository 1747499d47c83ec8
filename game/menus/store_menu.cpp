/*
 * Sells two upgrades, magnet and multiplier, through one shared purchase routine. Magnet() and
 * Multiplier() bundle the saved keys, price step, markers and label of each, so ShowMarkers and
 * BuyLevel need no case of their own. Level and next price live in the saved preferences, not in
 * fields: Start lights the markers already earned, Update shows the current prices, and a purchase
 * rewrites both values.
 */
#include "game/menus/store_menu.h"

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/menu_click.h"
#include "game/progress/total_coins.h"
#include "game/progress/coin_keys.h"

namespace limo {

using engine::Prefs;

LIMO_REGISTER(StoreMenu)
void StoreMenu::Reflect(engine::TypeBuilder<StoreMenu>& t) {
  t.Field("MagnetIndicators", &StoreMenu::MagnetIndicators)
      .Field("multiplierIndicators", &StoreMenu::multiplierIndicators)
      .Field("magnetCostText", &StoreMenu::magnetCostText)
      .Field("multiplierCostText", &StoreMenu::multiplierCostText)
      .Field("MagnetFull", &StoreMenu::MagnetFull)
      .Field("MultiplayerFull", &StoreMenu::MultiplayerFull)
      .Field("StoreMenuParent", &StoreMenu::StoreMenuParent)
      .Field("mainMenuParent", &StoreMenu::mainMenuParent)
      .Field("unSufficentCoinsParent", &StoreMenu::unSufficentCoinsParent)
      .Field("magnetPowerCost", &StoreMenu::magnetPowerCost)
      .Field("multiplierCost", &StoreMenu::multiplierCost)
      .Method("OnButtonClick", &StoreMenu::OnButtonClick)
      .Method("IncraseMagnetPower", &StoreMenu::IncraseMagnetPower)
      .Method("IncraseMultipiler", &StoreMenu::IncraseMultipiler);
}

StoreMenu::Upgrade StoreMenu::Magnet() {
  // The 500 is both the price before any purchase and the amount each purchase adds, giving 500,
  // 1000, 1500 and so on. Update repeats it as its default, so the two must change together.
  return {coin_keys::kMagnetPower, coin_keys::kMagnetCost, 500, MagnetIndicators, MagnetFull};
}

StoreMenu::Upgrade StoreMenu::Multiplier() {
  return {coin_keys::kMultiplier, coin_keys::kMultiplierCost, 1000, multiplierIndicators, MultiplayerFull};
}

void StoreMenu::Start() {
  ShowMarkers(Magnet());
  ShowMarkers(Multiplier());
}

void StoreMenu::ShowMarkers(const Upgrade& upgrade) {
  const int level = Prefs::GetInt(upgrade.levelKey, 0);
  // The second bound keeps a saved level above the number of markers from reading past the list; a
  // level of 2 lights markers 0 and 1.
  for (int i = 0; i < level && i < static_cast<int>(upgrade.markers.size()); ++i) {
    SetShown(upgrade.markers[static_cast<std::size_t>(i)], true);
  }
}

void StoreMenu::Update() {
  // Read again each frame, so a purchase changes the displayed price without BuyLevel touching the
  // label.
  if (magnetCostText) magnetCostText->SetText(std::to_string(Prefs::GetInt(coin_keys::kMagnetCost, 500)));
  if (multiplierCostText) {
    multiplierCostText->SetText(" " + std::to_string(Prefs::GetInt(coin_keys::kMultiplierCost, 1000)));
  }
}

void StoreMenu::OnButtonClick(const std::string& ButtonName) {
  if (ButtonName == "Magnet") {
    engine::LogDebug("Clicked on buy item1");
    IncraseMagnetPower();
  } else if (ButtonName == "BuyMultiplier") {
    engine::LogDebug("Clicked on buy item2");
    IncraseMultipiler();
  } else if (ButtonName == "Back") {
    SetShown(StoreMenuParent, false);
    SetShown(mainMenuParent, true);
  } else {
    // An unknown name leaves before the shared click below and so stays silent.
    return;
  }
  PlayMenuClick();
}

void StoreMenu::IncraseMagnetPower() { BuyLevel(Magnet()); }

void StoreMenu::IncraseMultipiler() { BuyLevel(Multiplier()); }

void StoreMenu::BuyLevel(const Upgrade& upgrade) {
  // Without a wallet nothing can be paid, so neither the level nor the screen changes.
  if (!TotalCoins::Static) return;
  const int coins = TotalCoins::Static->totalCoins;
  const int price = Prefs::GetInt(upgrade.costKey, upgrade.step);
  const int level = Prefs::GetInt(upgrade.levelKey, 0);
  // Both conditions must hold, and the branches below sort out the failures: the top level is
  // tested before the shortage of coins, so a finished upgrade does not send the player to the
  // notice.
  if (coins >= price && level < kTopLevel) {
    const auto save = Prefs::Transaction();  // the level, its price and the next price, or none
    TotalCoins::Static->SubtractCoins(price);
    // Builds on the price just paid: a magnet bought at 1500 makes the next one 2000.
    Prefs::SetInt(upgrade.costKey, price + upgrade.step);
    if (level >= 0 && level < static_cast<int>(upgrade.markers.size())) {
      // The old level is the index of the new marker: going from level 0 to 1 lights marker 0,
      // matching what ShowMarkers lights on the next start.
      SetShown(upgrade.markers[static_cast<std::size_t>(level)], true);
      engine::LogDebug("Magnet Power1 " + std::to_string(level));
    }
    Prefs::SetInt(upgrade.levelKey, level + 1);
  } else if (level >= kTopLevel) {
    if (upgrade.full) upgrade.full->SetText("Full");
  } else {
    SetShown(unSufficentCoinsParent, true);
    // The store is hidden as the notice appears, so the notice replaces it.
    SetShown(StoreMenuParent, false);
  }
}

}  // namespace limo
