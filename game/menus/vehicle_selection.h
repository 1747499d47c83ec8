// The career vehicle selection, the last screen before a level loads: the player
// browses the vehicles, buys locked vehicles and body colours with cash, picks a colour
// and continues to the loading panel.
//
// Every vehicle shown becomes the chosen one at once ("SelectedVehicle"), owned or not: a
// locked vehicle cannot be driven because continue is not interactable while it is
// shown. Every colour picked becomes the chosen colour ("SelectedVehicleColor"). The
// ownership of vehicle i is "Vehicle_" + i and of colour i "Color_" + i (1 owned, 0 or
// missing locked); vehicle 0 is owned from the first start, no colour is.
//
// A purchase goes through the `PurchasingPopUp`: the screen decides once, as the pop-up
// opens, whether the cash covers the price, and the pop-up's yes button makes the
// purchase. A purchase is made only while the item is still locked and the cash still
// covers its price, so cash is never taken without the item being granted, nor an item
// granted for less than its price.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "game/progress/prices.h"

namespace limo {

class SoundController;

class VehicleSelection : public engine::Behaviour {
  LIMO_COMPONENT(VehicleSelection, engine::Behaviour);

 public:
  /// One display model per vehicle; the index is the vehicle index.
  std::vector<engine::Ref<engine::GameObject>> vehicleList;
  /// Per vehicle, the body part (with a MeshRenderer) whose colour a picked colour sets.
  std::vector<engine::Ref<engine::GameObject>> vehicleBodyList;
  /// The body colours; the index is the colour index.
  std::vector<engine::Color> vehicleColorList;
  /// The vehicle shown; the scene's value when the menu loads.
  int Counter = 0;
  /// The colour whose purchase the pop-up is confirming.
  int ColorCounter = 0;
  /// Found when the screen is created; clicks are silent without one.
  engine::Ref<SoundController> soundController;
  /// The loading panel, shown on continue.
  engine::Ref<engine::GameObject> loadingPanel;
  /// This screen's root.
  engine::Ref<engine::GameObject> vehicleSelection_UI;
  /// A message pop-up, closed by BackBtnPopUp.
  engine::Ref<engine::GameObject> MsgPopUp;
  /// The vehicles panel (the gameplay pop-ups show it).
  engine::Ref<engine::GameObject> carsPanel;
  /// The menu's main camera object, shown again on back.
  engine::Ref<engine::GameObject> mainCam;
  /// Set in the scene; the screen writes nothing to it.
  engine::Ref<engine::Text> EnergyMsg;
  /// Per vehicle, the lock icon under its thumbnail, shown while it is locked.
  std::vector<engine::Ref<engine::GameObject>> vehicle_LowerLockList;
  /// Per colour, its buy button, shown while the colour is not owned.
  std::vector<engine::Ref<engine::GameObject>> ColorBtnList;
  /// Per colour, its pick button (a Button), interactable only while the colour is owned.
  std::vector<engine::Ref<engine::GameObject>> ColorList;
  /// The large lock over the shown vehicle.
  engine::Ref<engine::GameObject> vehicle_CenterLock;
  /// The shown vehicle's buy button, and the continue button (a Button).
  engine::Ref<engine::GameObject> buyBtn, continueBtn;
  /// The shown vehicle's price, as a plain decimal number.
  engine::Ref<engine::Text> vehicleBuy_txt;
  /// Per vehicle, its statistics panel.
  std::vector<engine::Ref<engine::GameObject>> StatsList;
  /// Cash prices by vehicle index (vehicle 0 is owned from the start and never charged).
  std::vector<int> vehiclePriceList{prices::kVehicles.begin(), prices::kVehicles.end()};
  /// Cash prices by colour index.
  std::vector<int> colorPriceList{prices::kColours.begin(), prices::kColours.end()};
  /// The object carrying the PurchasingPopUp, hidden until a buy button opens it.
  engine::Ref<engine::GameObject> purchasingPopUp;

  /// Shows vehicle `Counter` (so saves it as the chosen one), then finds the sound
  /// controller.
  void Awake() override;
  /// Writes the first-start ownership table when there is none and draws every lock.
  void Start() override;

  /// Shows vehicle `Counter` and its statistics, saves it as the chosen vehicle and
  /// redraws its lock and the colour buttons.
  void ShowVehicle();
  void SetSelectedVehicle(int index);
  void SetSelectedVehicleColor(int index);
  /// Shows the statistics panel of vehicle `Counter` only.
  void StatsShow();
  /// Only while "Vehicle_0" is missing: vehicle 0 owned, every other vehicle of the
  /// lock list locked.
  void InitVehicleLock();
  /// Each thumbnail's lock icon shows while its vehicle is locked.
  void VehicleLowerLocksEnable();
  /// The large lock and buy button show, and continue is not interactable, while vehicle
  /// `Counter` is locked; the price label shows its price either way.
  void CenterLock();
  /// Each owned colour hides its buy button and makes its pick button interactable;
  /// each other colour the reverse.
  void ColorEnable();

  /// "Left" shows the previous vehicle, any other name the next, wrapping around.
  void ArrowBtnClicked(const std::string& arrowName);
  /// Shows vehicle `index` (the thumbnails).
  void DirectVehicleShow(int index);
  /// Paints the shown vehicle's body in colour `index` and saves it as the chosen colour.
  void ColorClicked(int index);
  /// Opens the pop-up for vehicle `Counter`: a confirmation when the cash covers its
  /// price, else the not-enough-cash notice.
  void vehicleBuyBtnClicked();
  /// Opens the pop-up for colour `index` in the same way.
  void ColorBuyBtnClicked(int index);
  /// Buys vehicle `Counter`: marks it owned, takes its price and redraws the locks.
  /// Nothing happens when it is already owned or the cash no longer covers the price.
  void PurchaseActiveVehicle();
  /// Buys colour `ColorCounter` in the same way; it is not picked by buying it.
  void PurchaseActiveColor();
  /// Shows the loading panel in place of this screen and sends the loading placement event.
  void ContinueBtnClicked();
  /// Hides this screen, shows the menu camera and refreshes the menu hub's cash label.
  void BackBtnClicked();
  /// Closes the message pop-up.
  void BackBtnPopUp();
  void WatchVideoGetEnergy();
  void UnlimitedEnergyClicked();
  /// Bound in the scene; there is no banner to hide.
  void HideBanner();

 private:
  /// The button sound, when there is a sound controller (the sound switch decides).
  void ClickSound();
  /// Opens the pop-up as a vehicle (true) or colour purchase costing `price`; false
  /// when the cash does not cover it.
  bool OpenPurchase(bool vehicle, int price);
};

class PurchasingPopUp : public engine::Behaviour {
  LIMO_COMPONENT(PurchasingPopUp, engine::Behaviour);

 public:
  /// True when the cash covers the price; set by the screen before the pop-up shows.
  bool isPurchase = false;
  /// True for a vehicle purchase, false for a colour purchase.
  bool PurchasingType = false;
  engine::Ref<engine::Text> msg, title;
  /// The confirmation buttons.
  engine::Ref<engine::GameObject> yesBtn, noBtn;
  /// The close button of the not-enough-cash notice.
  engine::Ref<engine::GameObject> backBtn;

  /// Each time the pop-up shows: lays it out for `isPurchase`.
  void OnEnable() override;

  /// A confirmation (yes and no) when `isPurchase`, else the notice (close only).
  void PopUpInit();
  /// Makes the purchase on the scene's vehicle selection and closes.
  void YesBtnClicked();
  void NoBtnClicked();
  void BackBtnClicked();
};

}  // namespace limo
