// A 3D showroom of six cars whose buttons are objects of the scene ("next", "previous",
// "play", "buycar" and a decorative "wwq"), each with a collider, hit by a ray cast
// from `uiCamera` through the pointer. A button looks pressed from the press to the
// release and acts on the release, when the ray is cast again.
//
// Car 0 is free; car i (1 … 5) is owned once "iscar" + i + "Purchased" is 1. A car is
// bought through the vehicle shop's buy pop-up, which returns to the showroom.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"

namespace limo {

class carSelection : public engine::Behaviour {
  LIMO_COMPONENT(carSelection, engine::Behaviour);

 public:
  /// A car of the showroom: its labels as shown, and the price in coins the wallet must
  /// cover and that is charged (0: free). Car 5 is sold for 6000 under a label of 7000.
  struct Car {
    std::string_view model;
    std::string_view speed;
    std::string_view priceText;
    int price;
  };
  static constexpr std::array<Car, 6> kCars{{
      {"MODEL : Hunter ", "Top speed : 120 kmh", "PRice  :    FREE ", 0},
      {"MODEL : Eagle", "Top speed : 130 kmh", "PRice  :     1000 ", 1000},
      {"MODEL : Racer ", "Top speed : 130 kmh", "PRice  :     3000 ", 3000},
      {"MODEL : Racer-X", "Top speed : 140 kmh", "PRice  :     4000 ", 4000},
      {"MODEL : F1-Bike", "Top speed : 160 kmh", "PRice  :     5000 ", 5000},
      {"MODEL : Truck", "Top speed : 180 kmh", "PRice  :     7000 ", 6000},
  }};
  /// The names of the button objects, in the order of `buttonRenders`.
  static constexpr std::array<std::string_view, 5> kButtonNames{"next", "previous", "play", "buycar", "wwq"};
  /// Metres the pointer's ray reaches.
  static constexpr float kRayLength = 500.0f;
  /// Coins the developer key P adds.
  static constexpr int kDeveloperCoins = 999999;

  /// The car shown; kept for the process.
  static std::int32_t carIndex;

  /// One model per car; the index is the car index.
  std::vector<engine::Ref<engine::GameObject>> carMeshObjs;
  engine::Ref<engine::Text> headingText, carSpeedDisplayText, carPriceDisplayText;
  engine::Ref<engine::Camera> uiCamera;
  /// The renderers of the buttons named in `kButtonNames`, in that order.
  std::vector<engine::Ref<engine::MeshRenderer>> buttonRenders;
  /// Entry 0: the buttons' normal look; entry 1: pressed.
  std::vector<std::shared_ptr<engine::Material>> buttonTexture;
  engine::Ref<engine::GameObject> buyButton, playButton;
  /// The shop's buy pop-up, shown when the coins cover a car.
  engine::Ref<engine::GameObject> buyPopUp;
  /// Shown by "play", and by the back key.
  engine::Ref<engine::GameObject> loadingLevelObj, menuObj;
  /// Shown by "buycar" when the coins fall short of the car's price, so that the player
  /// is told why instead of left before an empty screen; may be unset.
  engine::Ref<engine::GameObject> notEnoughCoins;

  /// The saved key that records that car `index` is owned.
  static std::string PurchaseKey(int index);

  void Start() override;
  /// Car `carIndex` with its labels, and play or buy as it is owned.
  void OnEnable() override;
  /// Pointer press and release on the buttons, the back key, and the developer key P.
  void Update() override;
  void showNextcar();
  void showPreviouscar();
  /// Labels and buttons of car `carIndex`.
  void showcarINFO();
  /// Leaves the showroom, for the buy pop-up when the wallet covers car `carIndex`, else
  /// for `notEnoughCoins`.
  void purchasecars();

 private:
  void ShowModel(int index);
  void ShowOwned(bool owned);
  /// The name of the object under the pointer, or empty.
  std::string PointedAt();
  void SetLook(std::size_t button, std::size_t look);
};

}  // namespace limo
