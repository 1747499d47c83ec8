// The vehicle shop of the coin-shop menu: eight vehicles, one model each, browsed with
// next and previous, bought with coins through the buy pop-up, and chosen for the
// levels by writing "VehicleIndex" whenever an owned vehicle is shown. Buttons report
// their name to OnButtonClick.
//
// Vehicle 0 is free; vehicle i (1 … 7) is owned once "isPlayer" + i + "Purchased" is 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace limo {

class Playerselection : public engine::Behaviour {
  LIMO_COMPONENT(Playerselection, engine::Behaviour);

 public:
  /// A vehicle of the shop: its labels as shown and its price in coins (0: free).
  struct Vehicle {
    std::string_view name;
    std::string_view priceText;
    int price;
  };
  static constexpr std::array<Vehicle, 8> kVehicles{{
      {" SPEEDSTER  ::  160km/h", "FREE ", 0},
      {" VOLCANO  ::  170km/h", "1000 ", 1000},
      {" EAGLE  ::  200km/h", "3000 ", 3000},
      {"JET : 210KM/H", "4000 ", 4000},
      {"MUSCLE : 220km/h", "5000 ", 5000},
      {"LIGHTNING : 230km/h", "7000 ", 7000},
      {"BLASTER : 260km/h", "9000 ", 9000},
      {"SONIC 2000 : 400km/h", "15000 ", 15000},
  }};

  /// The vehicle shown; kept for the process, so the shop reopens on it.
  static std::int32_t PlayerIndex;

  /// One model per vehicle; the index is the vehicle index.
  std::vector<engine::Ref<engine::GameObject>> PlayerMeshObjs;
  /// Name with top speed, and price (or "UnLocked ").
  engine::Ref<engine::Text> PlayerNameText, PlayerPriceDisplayText;
  /// The screen's heading, left to the scene.
  engine::Ref<engine::Text> headingText;
  /// Buy, and select (on to the level list).
  engine::Ref<engine::GameObject> buyButton, playButton;
  engine::Ref<engine::GameObject> PlayerSelectionMenu, LevelSelectionParent, MainMenuParent;
  /// The buy pop-up's root and the insufficient-coins notice.
  engine::Ref<engine::GameObject> buyPopUp, UnsufficentCoinsForPlayerselection;

  /// The saved key that records that vehicle `index` is owned.
  static std::string PurchaseKey(int index);

  /// Shows vehicle `PlayerIndex` with its labels: the shop reopens on the vehicle last
  /// shown in the process, and what it shows is what "Buy" and "Select" act on.
  void OnEnable() override;
  /// "Select", "Previous", "Next", "Buy" or "Back", each with a click; other names do
  /// nothing.
  void OnButtonClick(const std::string& ButtonName);
  /// The previous / next model, wrapping round, and its labels.
  void showPreviouscar();
  void showNextcar();
  /// Labels and buttons of vehicle `PlayerIndex`; an owned one becomes "VehicleIndex".
  void showcarINFO();
  /// Leaves the shop for the buy pop-up when the wallet covers the price of vehicle
  /// `PlayerIndex`, else for the insufficient-coins notice. Vehicle 0 is not sold.
  void purchasePlayer();

 private:
  void ShowModel(int index);
};

}  // namespace limo
