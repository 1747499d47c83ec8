/*
 * Opens the refill offer, works out its charge from the fuel left, takes the cash and hands the
 * vehicle back. Both openings show one of two panels and stop the tank's burn; Buy leads through
 * refill() to Close, and Cancel goes to Close directly, each restarting the burn with
 * ConsumeFuel(0). The fuel itself lives in the tank, reached through its static instance, which
 * can be null.
 */
#include "game/resources/refill_pop_up.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/resources/pop_up.h"
#include "game/resources/refill_tank_manager.h"

namespace limo {

engine::Ref<RefillPopUp> RefillPopUp::instance;

LIMO_REGISTER(RefillPopUp)
void RefillPopUp::Reflect(engine::TypeBuilder<RefillPopUp>& t) {
  // FuelFinish has two overloads, so the cast is needed to name one; the pump version is the one
  // bound.
  t.Field("emptyFuel", &RefillPopUp::emptyFuel)
      .Field("pump", &RefillPopUp::pump)
      .Field("notEnoughCoinPopUp", &RefillPopUp::notEnoughCoinPopUp)
      .Field("pumpObject", &RefillPopUp::pumpObject)
      .Field("price", &RefillPopUp::price)
      .Field("priceText", &RefillPopUp::priceText)
      .Field("discriptionPrice", &RefillPopUp::discriptionPrice)
      .Method("FuelFinish", static_cast<void (RefillPopUp::*)(engine::GameObject*)>(&RefillPopUp::FuelFinish))
      .Method("Buy", &RefillPopUp::Buy)
      .Method("Cancel", &RefillPopUp::Cancel)
      .Method("WatchVideo", &RefillPopUp::WatchVideo)
      .Method("refill", &RefillPopUp::refill)
      .Method("activePumpImage", &RefillPopUp::activePumpImage);
}

std::string RefillPopUp::OfferText(int price) {
  return "Fill the fuel tank for $" + std::to_string(price) + " Cash\nOR\nwatch video to refill fuel tank";
}

void RefillPopUp::FuelFinish(engine::GameObject* pumpIcon) {
  Open();
  pumpObject = pumpIcon;
  RefillTank_Manager* tank = RefillTank_Manager::instance.get();
  // Without a tank the pop-up counts as dry, which also guards the dereferences in the other
  // branch.
  const bool dry = tank == nullptr || tank->remainingFuel <= 0;
  SetShown(emptyFuel, dry);
  SetShown(pump, !dry);
  if (dry) {
    price = kDryTankCharge;
  } else {
    // The empty share in whole percent: a started percent counts whole (37.5 of 100
    // left costs 63). A tank set above its capacity costs 0, never a negative price.
    const float full = tank->maxFeul > 0 ? std::min(tank->remainingFuel / tank->maxFeul, 1.0f) : 1.0f;
    price = 100 - static_cast<int>(full * 100.0f);
    if (priceText) priceText->SetText(std::to_string(price));
    if (discriptionPrice) discriptionPrice->SetText(OfferText(price));
  }
  SetShown(pumpObject, false);
  if (tank != nullptr) tank->StopConsumingFuel();
}

void RefillPopUp::FuelFinish() {
  Open();
  SetShown(emptyFuel, true);
  SetShown(pump, false);
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->StopConsumingFuel();
}

int RefillPopUp::RefillCharge() const {
  RefillTank_Manager* tank = RefillTank_Manager::instance.get();
  // Decided by the fuel now, not at opening: FuelFinish() leaves `price` as the last pump set it,
  // perhaps 63, and a dry tank must still cost 100.
  return tank != nullptr && tank->remainingFuel > 0 ? price : kDryTankCharge;
}

void RefillPopUp::Buy() {
  // Read once before refill() changes the fuel: afterwards a dry tank would no longer give the
  // flat charge.
  const int charge = RefillCharge();
  if (Constants::GetTotalCash() < charge) {
    if (!notice_ && notEnoughCoinPopUp) notice_ = PopUp::ShowCopy(*notEnoughCoinPopUp);
    return;
  }
  Constants::SetTotalCash(-charge);
  refill();
}

void RefillPopUp::Cancel() {
  Close();
  // The fuel is left as it is, so a cancel at 0 reopens the pop-up one tick later, at −1.
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
}

void RefillPopUp::WatchVideo() { engine::LogDebug("RefillPopUp: no video is offered for a refill"); }

void RefillPopUp::refill() {
  if (RefillTank_Manager* tank = RefillTank_Manager::instance.get()) {
    // The same test as in RefillCharge: with a capacity of 100, 30 left becomes 100, while 0 or −1
    // becomes 50.
    tank->remainingFuel = tank->remainingFuel > 0 ? tank->maxFeul : tank->maxFeul / 2;
    tank->ConsumeFuel(0);
  }
  Close();
}

void RefillPopUp::activePumpImage() { SetShown(pumpObject, true); }

void RefillPopUp::Open() {
  gameObject().SetActive(true);
  if (auto* player = world()->FindObjectOfType<PlayerController>()) player->DisablePlayerControls();
}

void RefillPopUp::Close() {
  gameObject().SetActive(false);
  Invoke(&RefillPopUp::activePumpImage, kPumpHiddenSeconds);
  if (auto* ui = world()->FindObjectOfType<UIManager>()) ui->EnableCarControlls();
}

}  // namespace limo
