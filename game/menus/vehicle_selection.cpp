/*
 * Drives a browse-and-buy screen around one index, Counter, while ownership, selection and cash
 * live in the saved settings. Browsing runs through ShowVehicle, which saves the choice and
 * redraws what depends on it. A purchase has two halves: OpenPurchase writes the outcome into the
 * pop-up and activates it, then the pop-up's yes button finds the screen and calls back into it,
 * where Buy repeats the checks before charging. List lookups by Counter or by a button's index go
 * through At, so scene lists of unequal length are tolerated.
 */
#include "game/menus/vehicle_selection.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"
#include "game/vehicle/body_paint.h"

namespace limo {

namespace {

constexpr std::string_view kVehicleKey = "Vehicle_";
constexpr std::string_view kColorKey = keys::kColorOwnedPrefix;

/// Entry `index` of `list`, or null when the index is outside it.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one. With 3 entries, index 2 gives the last and index 3 gives null. The pointer leads into the
  // vector itself, so it must not be kept across a change to the list.
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// Index 3 with the vehicle prefix gives "Vehicle_3". The index is not checked, so a key can name
// an item that no list holds; its flag then reads as not owned unless something saved it.
std::string OwnedKey(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

/// True when the ownership flag of item `index` reads non-zero (missing reads 0).
bool Owned(std::string_view prefix, int index) { return engine::Prefs::GetInt(OwnedKey(prefix, index), 0) != 0; }

/// Makes the Button on `object` interactable or not; an empty reference or an object
/// without a button is skipped.
void SetInteractable(const engine::Ref<engine::GameObject>& object, bool interactable) {
  if (!object) return;
  if (auto* button = object->GetComponent<engine::Button>()) button->interactable = interactable;
}

/// Buys item `index` of a shop whose flags are `prefix` + index and whose prices are
/// `prices`: marks it owned and takes its price. Refused (false, nothing changes) when
/// the item has no price, is already owned or costs more than the cash: the floor at 0
/// cash must never turn a purchase into a cheaper one.
bool Buy(std::string_view prefix, int index, const std::vector<int>& prices) {
  const int* price = At(prices, index);
  const std::string key = OwnedKey(prefix, index);
  if (price == nullptr) {
    engine::LogWarning("vehicle selection: " + key + " has no price; nothing bought");
    return false;
  }
  if (Owned(prefix, index)) {
    engine::LogWarning("vehicle selection: " + key + " is already owned; nothing charged");
    return false;
  }
  // The cash is read again because the pop-up's answer was fixed when it opened. A price equal to
  // the cash passes: 500 against 500 buys the item and leaves 0.
  if (*price > Constants::GetTotalCash()) {
    engine::LogWarning("vehicle selection: not enough cash for " + key + "; nothing bought");
    return false;
  }
  // The named object has to live until both writes below are done; an unnamed temporary would end
  // on this line, before either of them.
  const auto save = engine::Prefs::Transaction();  // the item and its price, or neither
  engine::Prefs::SetInt(key, 1);
  Constants::ConsumeTotalCash(*price);
  return true;
}

}  // namespace

LIMO_REGISTER(VehicleSelection)
void VehicleSelection::Reflect(engine::TypeBuilder<VehicleSelection>& t) {
  t.Field("vehicleList", &VehicleSelection::vehicleList)
      .Field("vehicleBodyList", &VehicleSelection::vehicleBodyList)
      .Field("vehicleColorList", &VehicleSelection::vehicleColorList)
      .Field("Counter", &VehicleSelection::Counter)
      .Field("ColorCounter", &VehicleSelection::ColorCounter)
      .Field("loadingPanel", &VehicleSelection::loadingPanel)
      .Field("vehicleSelection_UI", &VehicleSelection::vehicleSelection_UI)
      .Field("MsgPopUp", &VehicleSelection::MsgPopUp)
      .Field("carsPanel", &VehicleSelection::carsPanel)
      .Field("mainCam", &VehicleSelection::mainCam)
      .Field("EnergyMsg", &VehicleSelection::EnergyMsg)
      .Field("vehicle_LowerLockList", &VehicleSelection::vehicle_LowerLockList)
      .Field("ColorBtnList", &VehicleSelection::ColorBtnList)
      .Field("ColorList", &VehicleSelection::ColorList)
      .Field("vehicle_CenterLock", &VehicleSelection::vehicle_CenterLock)
      .Field("buyBtn", &VehicleSelection::buyBtn)
      .Field("continueBtn", &VehicleSelection::continueBtn)
      .Field("vehicleBuy_txt", &VehicleSelection::vehicleBuy_txt)
      .Field("StatsList", &VehicleSelection::StatsList)
      .Field("vehiclePriceList", &VehicleSelection::vehiclePriceList)
      .Field("colorPriceList", &VehicleSelection::colorPriceList)
      .Field("purchasingPopUp", &VehicleSelection::purchasingPopUp)
      .Method("ShowVehicle", &VehicleSelection::ShowVehicle)
      .Method("ArrowBtnClicked", &VehicleSelection::ArrowBtnClicked)
      .Method("DirectVehicleShow", &VehicleSelection::DirectVehicleShow)
      .Method("ColorClicked", &VehicleSelection::ColorClicked)
      .Method("vehicleBuyBtnClicked", &VehicleSelection::vehicleBuyBtnClicked)
      .Method("ColorBuyBtnClicked", &VehicleSelection::ColorBuyBtnClicked)
      .Method("PurchaseActiveVehicle", &VehicleSelection::PurchaseActiveVehicle)
      .Method("PurchaseActiveColor", &VehicleSelection::PurchaseActiveColor)
      .Method("ContinueBtnClicked", &VehicleSelection::ContinueBtnClicked)
      .Method("BackBtnClicked", &VehicleSelection::BackBtnClicked)
      .Method("BackBtnPopUp", &VehicleSelection::BackBtnPopUp)
      .Method("WatchVideoGetEnergy", &VehicleSelection::WatchVideoGetEnergy)
      .Method("UnlimitedEnergyClicked", &VehicleSelection::UnlimitedEnergyClicked)
      .Method("HideBanner", &VehicleSelection::HideBanner);
}

void VehicleSelection::Awake() {
  // ShowVehicle plays no click, so it does not need the controller found on the next line. On a
  // first start no ownership flag exists yet, so even vehicle 0 is drawn locked here until Start
  // redraws it.
  ShowVehicle();
  soundController = world()->FindObjectOfType<SoundController>();
}

void VehicleSelection::Start() {
  // The ownership table comes first because the three redraws below read it back from the saved
  // settings.
  InitVehicleLock();
  VehicleLowerLocksEnable();
  CenterLock();
  ColorEnable();
}

void VehicleSelection::ShowVehicle() {
  // Hiding every model first means the previously shown index need not be remembered. When Counter
  // is outside the list, no model is shown.
  for (const auto& vehicle : vehicleList) SetShown(vehicle, false);
  if (const auto* shown = At(vehicleList, Counter)) SetShown(*shown, true);
  SetSelectedVehicle(Counter);
  StatsShow();
  CenterLock();
  ColorEnable();
}

void VehicleSelection::SetSelectedVehicle(int index) { engine::Prefs::SetInt(keys::kSelectedVehicle, index); }

void VehicleSelection::SetSelectedVehicleColor(int index) { engine::Prefs::SetInt(keys::kSelectedVehicleColor, index); }

void VehicleSelection::StatsShow() {
  for (const auto& stats : StatsList) SetShown(stats, false);
  if (const auto* shown = At(StatsList, Counter)) SetShown(*shown, true);
}

void VehicleSelection::InitVehicleLock() {
  // Vehicle 0's key stands for the whole table, so later starts leave bought vehicles alone. If
  // that key is ever removed, the loop sets the other vehicles' flags back to 0. The lock icons
  // set the table's length: four icons write 1, 0, 0, 0.
  if (engine::Prefs::HasKey(OwnedKey(kVehicleKey, 0))) return;
  for (std::size_t i = 0; i < vehicle_LowerLockList.size(); ++i) {
    engine::Prefs::SetInt(OwnedKey(kVehicleKey, static_cast<int>(i)), i == 0 ? 1 : 0);
  }
}

void VehicleSelection::VehicleLowerLocksEnable() {
  for (std::size_t i = 0; i < vehicle_LowerLockList.size(); ++i) {
    SetShown(vehicle_LowerLockList[i], !Owned(kVehicleKey, static_cast<int>(i)));
  }
}

void VehicleSelection::CenterLock() {
  // One flag drives the lock, the buy button and continue, so buying and continuing are never
  // offered together. It must be recomputed whenever Counter or the ownership changes, which is
  // why both ShowVehicle and PurchaseActiveVehicle call this.
  const bool locked = !Owned(kVehicleKey, Counter);
  SetShown(vehicle_CenterLock, locked);
  SetShown(buyBtn, locked);
  SetInteractable(continueBtn, !locked);
  const int* price = At(vehiclePriceList, Counter);
  // Without a price for this index the label keeps its previous text.
  if (vehicleBuy_txt && price != nullptr) vehicleBuy_txt->SetText(std::to_string(*price));
}

void VehicleSelection::ColorEnable() {
  // The buy buttons set the loop's length, so a pick button beyond the end of that list is left as
  // it was.
  for (std::size_t i = 0; i < ColorBtnList.size(); ++i) {
    const bool owned = Owned(kColorKey, static_cast<int>(i));
    SetShown(ColorBtnList[i], !owned);
    if (const auto* pick = At(ColorList, static_cast<int>(i))) SetInteractable(*pick, owned);
  }
}

void VehicleSelection::ArrowBtnClicked(const std::string& arrowName) {
  const int count = static_cast<int>(vehicleList.size());
  // An empty list would mean a remainder by zero, so Counter is then left alone; the redraw and
  // the click still follow.
  if (count > 0) {
    const int step = arrowName == "Left" ? -1 : 1;
    // A C++ remainder takes the sign of its left operand, so count is added before the second one.
    // With 5 vehicles, left from 0 gives -1, then 4, the last vehicle; right from 4 gives 5 % 5 =
    // 0, the first.
    Counter = ((Counter + step) % count + count) % count;
  }
  ShowVehicle();
  ClickSound();
}

void VehicleSelection::DirectVehicleShow(int index) {
  Counter = index;
  ShowVehicle();
  ClickSound();
}

void VehicleSelection::ColorClicked(int index) {
  // Ownership is not tested here; an unowned colour is held back by its pick button, which
  // ColorEnable makes non-interactable. An unknown index returns before the click and the save.
  const engine::Color* color = At(vehicleColorList, index);
  if (color == nullptr) {
    engine::LogWarning("vehicle selection: there is no colour " + std::to_string(index));
    return;
  }
  const auto* body = At(vehicleBodyList, Counter);
  // Both the list slot and the reference in it are tested, since a slot may be empty. BodyPaint,
  // searched for up the parents, takes precedence over the renderer. With neither present nothing
  // is painted, but the choice is still saved.
  if (auto* paint = body != nullptr && *body ? (*body)->GetComponentInParent<BodyPaint>() : nullptr) {
    // The limousine's paint covers its whole painted body, the cabin too.
    paint->Wear(*color);
  } else if (auto* renderer = body != nullptr && *body ? (*body)->GetComponent<engine::MeshRenderer>() : nullptr) {
    // The body's material may be shared with other renderers (materials are loaded once
    // and shared by name): paint a copy of its own so that only this body changes.
    auto painted = std::make_shared<engine::Material>(*renderer->drawnMaterial());
    painted->color = *color;
    renderer->material = std::move(painted);
  }
  ClickSound();
  SetSelectedVehicleColor(index);
}

bool VehicleSelection::OpenPurchase(bool vehicle, int price) {
  const bool affordable = price <= Constants::GetTotalCash();
  if (purchasingPopUp) {
    if (auto* popUp = purchasingPopUp->GetComponent<PurchasingPopUp>()) {
      // Both fields must be set before SetActive, because OnEnable lays the pop-up out from
      // isPurchase; set later, they would leave the previous purchase's layout on screen.
      popUp->isPurchase = affordable;
      popUp->PurchasingType = vehicle;
    }
    purchasingPopUp->SetActive(true);
  }
  return affordable;
}

void VehicleSelection::vehicleBuyBtnClicked() {
  if (const int* price = At(vehiclePriceList, Counter)) OpenPurchase(true, *price);
}

void VehicleSelection::ColorBuyBtnClicked(int index) {
  // The pop-up's yes button passes no index, so the colour is remembered here for
  // PurchaseActiveColor.
  ColorCounter = index;
  if (const int* price = At(colorPriceList, index)) {
    // The logged text reflects only whether the cash covers the price; nothing has been bought
    // yet.
    engine::LogDebug(OpenPurchase(false, *price) ? "buy success" : "not buy");
  }
}

void VehicleSelection::PurchaseActiveVehicle() {
  // A refusal changes no flag, so there is nothing to redraw. After a purchase, both the large
  // lock and the thumbnail's icon need updating.
  if (!Buy(kVehicleKey, Counter, vehiclePriceList)) return;
  CenterLock();
  VehicleLowerLocksEnable();
}

void VehicleSelection::PurchaseActiveColor() {
  if (Buy(kColorKey, ColorCounter, colorPriceList)) ColorEnable();
}

void VehicleSelection::ContinueBtnClicked() {
  ClickSound();
  SetShown(loadingPanel, true);
  SetShown(vehicleSelection_UI, false);
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(EventName::OnLoading);
  engine::LogDebug("Loading");
}

void VehicleSelection::BackBtnClicked() {
  ClickSound();
  SetShown(vehicleSelection_UI, false);
  SetShown(mainCam, true);
  // Purchases made here change only the saved balance, so the hub's label has to be rewritten from
  // it.
  UIController* hub = world()->FindObjectOfType<UIController>();
  if (hub != nullptr && hub->totalCash) hub->totalCash->SetText(std::to_string(Constants::GetTotalCash()));
}

void VehicleSelection::BackBtnPopUp() {
  ClickSound();
  SetShown(MsgPopUp, false);
}

void VehicleSelection::WatchVideoGetEnergy() { ClickSound(); }

void VehicleSelection::UnlimitedEnergyClicked() { ClickSound(); }

void VehicleSelection::HideBanner() {}

void VehicleSelection::ClickSound() {
  if (soundController) soundController->ButtonSoundPlay();
}

LIMO_REGISTER(PurchasingPopUp)
void PurchasingPopUp::Reflect(engine::TypeBuilder<PurchasingPopUp>& t) {
  t.Field("isPurchase", &PurchasingPopUp::isPurchase)
      .Field("PurchasingType", &PurchasingPopUp::PurchasingType)
      .Field("msg", &PurchasingPopUp::msg)
      .Field("title", &PurchasingPopUp::title)
      .Field("yesBtn", &PurchasingPopUp::yesBtn)
      .Field("noBtn", &PurchasingPopUp::noBtn)
      .Field("backBtn", &PurchasingPopUp::backBtn)
      .Method("PopUpInit", &PurchasingPopUp::PopUpInit)
      .Method("YesBtnClicked", &PurchasingPopUp::YesBtnClicked)
      .Method("NoBtnClicked", &PurchasingPopUp::NoBtnClicked)
      .Method("BackBtnClicked", &PurchasingPopUp::BackBtnClicked);
}

void PurchasingPopUp::OnEnable() {
  PopUpInit();
  engine::LogDebug(std::string("isPurchasing ") + (isPurchase ? "True" : "False"));
}

void PurchasingPopUp::PopUpInit() {
  // Yes and no appear together and close appears only without them, so each layout has a way out.
  SetShown(yesBtn, isPurchase);
  SetShown(noBtn, isPurchase);
  SetShown(backBtn, !isPurchase);
  if (title) title->SetText(isPurchase ? "Confirmation" : "Warning");
  if (msg) msg->SetText(isPurchase ? "Are You Sure ?" : "You don't have enough cash to buy this.");
}

void PurchasingPopUp::YesBtnClicked() {
  if (auto* screen = world()->FindObjectOfType<VehicleSelection>()) {
    // The flag picks which remembered index is bought: Counter for a vehicle, ColorCounter for a
    // colour.
    if (PurchasingType) {
      screen->PurchaseActiveVehicle();
    } else {
      screen->PurchaseActiveColor();
    }
  }
  // The pop-up closes even if the purchase was refused. Deactivating it also lets the next
  // SetActive(true) run OnEnable and lay it out afresh.
  gameObject().SetActive(false);
}

void PurchasingPopUp::NoBtnClicked() { gameObject().SetActive(false); }

void PurchasingPopUp::BackBtnClicked() { gameObject().SetActive(false); }

}  // namespace limo
