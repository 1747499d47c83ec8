// The confirmation pop-up of a coin purchase, shared by the vehicle shop and the 3D
// showroom. The screen that opens it has already checked that the wallet covers the
// price and says what is being bought (Offer); "YES" records that purchase and charges
// its price, "NO" buys nothing. Either way the pop-up closes onto the screen that opened
// it. Buttons report their name to OnButtonClick.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class buyPopUP : public engine::Behaviour {
  LIMO_COMPONENT(buyPopUP, engine::Behaviour);

 public:
  /// What the pop-up is asking about.
  struct Purchase {
    /// Coins charged on "YES".
    std::int32_t cost = 0;
    /// Saved key set to 1 on "YES".
    std::string key;
    /// The shop vehicle's index, written to "VehicleIndex" on "YES"; -1 for a showroom car.
    std::int32_t vehicle = -1;
    /// The showroom to return to for a showroom car; empty for a shop vehicle, which
    /// returns to `PlayerSelectionMenuParent`.
    engine::Ref<engine::GameObject> showroom;
  };

  /// The price of the purchase on offer, in coins.
  static std::int32_t PlayerCost;

  /// The shop's screen root and the pop-up's own root.
  engine::Ref<engine::GameObject> PlayerSelectionMenuParent, buyPopUpMenuParent;
  /// The shop's select and buy buttons: a bought vehicle can be selected at once.
  engine::Ref<engine::GameObject> SelectBtn, BuyBtn;

  /// Puts `purchase` on offer (and its cost in `PlayerCost`); the caller shows the pop-up.
  static void Offer(Purchase purchase);

  /// "YES" or "NO"; other names do nothing. The offer is used up either way.
  void OnButtonClick(const std::string& ButtonName);

 private:
  void Close(const Purchase& purchase);
};

}  // namespace limo
