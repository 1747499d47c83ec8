/*
 * Runs the vehicle shop on one static index, which browsing wraps and which labels, buttons and
 * purchases read. Button names arrive at OnButtonClick, which swaps roots or calls the browsing or
 * buying step, and records the new screen number when the player leaves the shop. Each successful
 * ShowModel ends in showcarINFO, so merely displaying an owned vehicle saves it as the choice.
 */
#include "game/menus/player_selection.h"

#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/buy_pop_up.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/menu_click.h"
#include "game/progress/total_coins.h"
#include "game/progress/coin_keys.h"

namespace limo {

std::int32_t Playerselection::PlayerIndex = 0;

LIMO_REGISTER(Playerselection)
void Playerselection::Reflect(engine::TypeBuilder<Playerselection>& t) {
  t.Field("PlayerMeshObjs", &Playerselection::PlayerMeshObjs)
      .Field("PlayerNameText", &Playerselection::PlayerNameText)
      .Field("PlayerPriceDisplayText", &Playerselection::PlayerPriceDisplayText)
      .Field("headingText", &Playerselection::headingText)
      .Field("buyButton", &Playerselection::buyButton)
      .Field("playButton", &Playerselection::playButton)
      .Field("PlayerSelectionMenu", &Playerselection::PlayerSelectionMenu)
      .Field("LevelSelectionParent", &Playerselection::LevelSelectionParent)
      .Field("MainMenuParent", &Playerselection::MainMenuParent)
      .Field("buyPopUp", &Playerselection::buyPopUp)
      .Field("UnsufficentCoinsForPlayerselection", &Playerselection::UnsufficentCoinsForPlayerselection)
      .Method("OnButtonClick", &Playerselection::OnButtonClick)
      .Method("showPreviouscar", &Playerselection::showPreviouscar)
      .Method("showNextcar", &Playerselection::showNextcar)
      .Method("showcarINFO", &Playerselection::showcarINFO)
      .Method("purchasePlayer", &Playerselection::purchasePlayer);
}

std::string Playerselection::PurchaseKey(int index) { return coin_keys::VehiclePurchaseKey(index); }

void Playerselection::OnButtonClick(const std::string& ButtonName) {
  if (ButtonName == "Select") {
    PlayMenuClick();
    SetShown(PlayerSelectionMenu, false);
    SetShown(LevelSelectionParent, true);
    MainMenuScreens::currentScreen = MenuScreens::LevelSelectionMenu;
  } else if (ButtonName == "Previous") {
    PlayMenuClick();
    showPreviouscar();
  } else if (ButtonName == "Next") {
    PlayMenuClick();
    showNextcar();
  } else if (ButtonName == "Buy") {
    PlayMenuClick();
    purchasePlayer();
    MainMenuScreens::currentScreen = MenuScreens::UnSufficentCoinsMenu;
  } else if (ButtonName == "Back") {
    PlayMenuClick();
    SetShown(PlayerSelectionMenu, false);
    SetShown(MainMenuParent, true);
    // The number has to follow the roots: MainMenuScreens::Update quits on back only when it reads
    // mainmenu, so a stale value would cost the player an extra press.
    MainMenuScreens::currentScreen = MenuScreens::mainmenu;
  }
}

void Playerselection::OnEnable() { ShowModel(PlayerIndex); }

void Playerselection::showPreviouscar() { ShowModel(PlayerIndex - 1); }

void Playerselection::showNextcar() { ShowModel(PlayerIndex + 1); }

void Playerselection::ShowModel(int index) {
  const int count = static_cast<int>(PlayerMeshObjs.size());
  // An empty model list would make the remainder below divide by zero; the index and the labels
  // stay as they were.
  if (count == 0) return;
  // Wraps in both directions. With 8 models, stepping back from 0 gives -1 % 8 = -1, plus 8 is 7;
  // stepping on from 7 gives 8 % 8 = 0. The added count is needed because a C++ remainder keeps
  // the sign of its left operand.
  PlayerIndex = (index % count + count) % count;
  for (const auto& model : PlayerMeshObjs) SetShown(model, false);
  SetShown(PlayerMeshObjs[static_cast<std::size_t>(PlayerIndex)], true);
  showcarINFO();
}

void Playerselection::showcarINFO() {
  // The index is wrapped by the number of models, which the scene sets, so it can lie beyond the
  // vehicle table. Labels, buttons and the saved choice are then left alone.
  if (PlayerIndex < 0 || PlayerIndex >= static_cast<int>(kVehicles.size())) return;
  const Vehicle& vehicle = kVehicles[static_cast<std::size_t>(PlayerIndex)];
  const bool owned = PlayerIndex == 0 || engine::Prefs::GetInt(PurchaseKey(PlayerIndex), 0) == 1;
  if (PlayerNameText) PlayerNameText->SetText(std::string(vehicle.name));
  if (PlayerPriceDisplayText) {
    // Vehicle 0 counts as owned yet keeps its "FREE " label. Vehicle 3 reads "4000 " until its key
    // is 1, then "UnLocked ".
    PlayerPriceDisplayText->SetText(owned && PlayerIndex != 0 ? "UnLocked " : std::string(vehicle.priceText));
  }
  SetShown(playButton, owned);
  SetShown(buyButton, !owned);
  // Written only for owned vehicles, so browsing onto a locked one keeps the earlier choice: going
  // from 0 to a locked 1 leaves 0 saved.
  if (owned) engine::Prefs::SetInt(coin_keys::kVehicleIndex, PlayerIndex);
}

void Playerselection::purchasePlayer() {
  // Leaves before any root changes, so the shop stays open when the vehicle is not for sale or no
  // wallet exists.
  if (PlayerIndex < 1 || PlayerIndex >= static_cast<int>(kVehicles.size()) || !TotalCoins::Static) return;
  const int price = kVehicles[static_cast<std::size_t>(PlayerIndex)].price;
  // A balance equal to the price is enough: 3000 coins cover vehicle 2, 2999 lead to the notice.
  if (TotalCoins::Static->totalCoins < price) {
    SetShown(UnsufficentCoinsForPlayerselection, true);
  } else {
    // Passes on the price and the ownership key; this method itself neither takes coins nor writes
    // the key.
    buyPopUP::Offer({.cost = price, .key = PurchaseKey(PlayerIndex), .vehicle = PlayerIndex, .showroom = {}});
    SetShown(buyPopUp, true);
  }
  SetShown(PlayerSelectionMenu, false);
}

}  // namespace limo
