// The refill pop-up: it opens when the vehicle drives into a fuel pump or the tank runs
// dry, stops the vehicle, and lets the player pay cash to refill or close it.
//
// States: hidden, open at a pump (`pump` panel) and open dry (`emptyFuel` panel). It
// closes only through a paid refill or Cancel. A pump stays out of sight from the moment
// it opens the pop-up until 8 seconds after the pop-up closes.
//
// The charge is what the pop-up shows: at a pump with fuel left, `price` (the empty share
// of the tank in whole percent, a started percent counting whole); with a dry tank, the
// flat kDryTankCharge written on the `emptyFuel` panel, for half a tank.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class RefillPopUp : public engine::Behaviour {
  LIMO_COMPONENT(RefillPopUp, engine::Behaviour);

 public:
  /// Cash for refilling a dry tank (to half its capacity).
  static constexpr int kDryTankCharge = 100;
  /// Seconds after the pop-up closes before its pump is shown again.
  static constexpr float kPumpHiddenSeconds = 8.0f;

  /// The only pop-up; set by the tank when it is created in free mode.
  static engine::Ref<RefillPopUp> instance;

  /// Panel shown when the tank is dry.
  engine::Ref<engine::GameObject> emptyFuel;
  /// Panel shown at a pump while fuel is left.
  engine::Ref<engine::GameObject> pump;
  /// The notice shown over the pop-up when the saved cash is short of the charge: a
  /// hidden pattern, of which each shortage shows a copy that its button closes for
  /// good (a PopUp), so the pattern is there for the next shortage.
  engine::Ref<engine::GameObject> notEnoughCoinPopUp;
  /// The pump that opened the pop-up last.
  engine::Ref<engine::GameObject> pumpObject;
  /// The refill price at a pump, cash.
  int price = 0;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> discriptionPrice;

  /// The vehicle drove into the pump `pumpIcon`.
  void FuelFinish(engine::GameObject* pumpIcon);
  /// The tank ran dry.
  void FuelFinish();
  /// Pays the charge and refills, or shows a copy of `notEnoughCoinPopUp` when cash is
  /// short (one at a time).
  void Buy();
  /// The not-enough-cash notice on screen, or null.
  engine::GameObject* notice() const { return notice_.get(); }
  /// Closes the pop-up without paying; the burn goes on with what is left.
  void Cancel();
  /// The video button: no video is offered, so nothing happens.
  void WatchVideo();
  /// Refills (to capacity with fuel left, to half a dry tank) and closes the pop-up.
  void refill();
  /// Shows `pumpObject` again if it still exists.
  void activePumpImage();

  /// The cash Buy takes now.
  int RefillCharge() const;
  /// "Fill the fuel tank for $63 Cash\nOR\nwatch video to refill fuel tank".
  static std::string OfferText(int price);

 private:
  void Open();
  engine::Ref<engine::GameObject> notice_;
  void Close();
};

}  // namespace limo
