#include "game/menus/buy_pop_up.h"

#include <utility>

#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/menu_click.h"
#include "game/progress/total_coins.h"
#include "game/progress/coin_keys.h"

namespace limo {

std::int32_t buyPopUP::PlayerCost = 0;

namespace {

// The purchase on offer; empty (nothing to record, nothing to charge) until a screen
// offers one, and again once the pop-up has answered.
buyPopUP::Purchase& Offered() {
  static buyPopUP::Purchase offered;
  return offered;
}

}  // namespace

LIMO_REGISTER(buyPopUP)
void buyPopUP::Reflect(engine::TypeBuilder<buyPopUP>& t) {
  t.Field("PlayerSelectionMenuParent", &buyPopUP::PlayerSelectionMenuParent)
      .Field("buyPopUpMenuParent", &buyPopUP::buyPopUpMenuParent)
      .Field("SelectBtn", &buyPopUP::SelectBtn)
      .Field("BuyBtn", &buyPopUP::BuyBtn)
      .Method("OnButtonClick", &buyPopUP::OnButtonClick);
}

void buyPopUP::Offer(Purchase purchase) {
  PlayerCost = purchase.cost;
  Offered() = std::move(purchase);
}

void buyPopUP::OnButtonClick(const std::string& ButtonName) {
  if (ButtonName != "YES" && ButtonName != "NO") return;
  const Purchase purchase = std::exchange(Offered(), Purchase{});
  // Without the wallet nothing can be charged, so nothing is granted either.
  if (ButtonName == "YES" && !purchase.key.empty() && TotalCoins::Static) {
    const auto save = engine::Prefs::Transaction();  // the item and its price, or neither
    engine::Prefs::SetInt(purchase.key, 1);
    if (purchase.vehicle >= 0) engine::Prefs::SetInt(coin_keys::kVehicleIndex, purchase.vehicle);
    TotalCoins::Static->SubtractCoins(PlayerCost);
    if (!purchase.showroom) {
      SetShown(SelectBtn, true);
      SetShown(BuyBtn, false);
    }
  }
  Close(purchase);
  PlayMenuClick();
}

void buyPopUP::Close(const Purchase& purchase) {
  SetShown(purchase.showroom ? purchase.showroom : PlayerSelectionMenuParent, true);
  SetShown(buyPopUpMenuParent, false);
}

}  // namespace limo
