/*
 * Runs a showroom of cars whose buttons are scene objects found by casting a ray through the
 * pointer. Each frame polls the input: a press only changes a button's look, while a release casts
 * a fresh ray and acts on the name it hits. Stepping goes through ShowModel, which settles the
 * shared index, shows one model and refreshes labels and buttons. Buying hides the showroom and
 * hands the car to the pop-up, which shows it again afterwards, so that enabling it rereads who
 * owns what.
 */
#include "game/menus/car_selection.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/buy_pop_up.h"
#include "game/menus/menu_click.h"
#include "game/progress/total_coins.h"

namespace limo {

std::int32_t carSelection::carIndex = 0;

namespace {

constexpr std::size_t kNormalLook = 0;
constexpr std::size_t kPressedLook = 1;

}  // namespace

LIMO_REGISTER(carSelection)
void carSelection::Reflect(engine::TypeBuilder<carSelection>& t) {
  t.Field("carMeshObjs", &carSelection::carMeshObjs)
      .Field("headingText", &carSelection::headingText)
      .Field("carSpeedDisplayText", &carSelection::carSpeedDisplayText)
      .Field("carPriceDisplayText", &carSelection::carPriceDisplayText)
      .Field("uiCamera", &carSelection::uiCamera)
      .Field("buttonRenders", &carSelection::buttonRenders)
      .Field("buttonTexture", &carSelection::buttonTexture)
      .Field("buyButton", &carSelection::buyButton)
      .Field("playButton", &carSelection::playButton)
      .Field("buyPopUp", &carSelection::buyPopUp)
      .Field("loadingLevelObj", &carSelection::loadingLevelObj)
      .Field("menuObj", &carSelection::menuObj)
      .Field("notEnoughCoins", &carSelection::notEnoughCoins)
      .Method("showNextcar", &carSelection::showNextcar)
      .Method("showPreviouscar", &carSelection::showPreviouscar)
      .Method("showcarINFO", &carSelection::showcarINFO)
      .Method("purchasecars", &carSelection::purchasecars);
}

// The pop-up sets this same key to 1 on "YES", so the format ties old saves to their cars: index 3
// gives "iscar3Purchased".
std::string carSelection::PurchaseKey(int index) { return "iscar" + std::to_string(index) + "Purchased"; }

void carSelection::Start() { engine::LogDebug(gameObject().name); }

// Also runs when the pop-up brings the showroom back, which is how a car just bought changes its
// buy button for the play button.
void carSelection::OnEnable() {
  if (carMeshObjs.empty()) {
    // Without models only the buttons can be refreshed; for car 0 they stay as the scene set them.
    if (carIndex != 0) ShowOwned(engine::Prefs::GetInt(PurchaseKey(carIndex), 0) == 1);
  } else {
    ShowModel(carIndex);
  }
}

void carSelection::Update() {
  engine::Input& input = engine::Input::Of(*world());
  if (input.GetMouseButtonDown(0)) {
    if (const std::string hit = PointedAt(); !hit.empty()) {
      PlayMenuClick();
      engine::LogDebug("mouse hit on " + hit);
      for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        if (hit == kButtonNames[i]) SetLook(i, kPressedLook);
      }
    }
  }
  // Every button is reset, since the release may land elsewhere than the press. The fresh ray
  // alone decides: pressed on "next" and released on "play", it plays.
  if (input.GetMouseButtonUp(0)) {
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) SetLook(i, kNormalLook);
    const std::string hit = PointedAt();
    if (hit == "next") {
      showNextcar();
    } else if (hit == "previous") {
      showPreviouscar();
    } else if (hit == "play") {
      SetShown(loadingLevelObj, true);
      gameObject().SetActive(false);
    } else if (hit == "buycar") {
      purchasecars();
    }
  }
  if (input.GetKeyUp(engine::Key::Escape)) {
    SetShown(menuObj, true);
    gameObject().SetActive(false);
  }
  if (input.GetKeyUp(engine::Key::P) && TotalCoins::Static) TotalCoins::Static->AddCoins(kDeveloperCoins);
}

std::string carSelection::PointedAt() {
  if (!uiCamera) return {};
  // The pointer counts from the top left, the camera from the bottom left.
  const engine::Vec2 pointer = engine::Input::Of(*world()).mousePosition();
  // Flips the vertical axis: on a screen 1080 high, a pointer at y 100 becomes 980 for the camera.
  const engine::Camera::Ray ray =
      uiCamera->ScreenPointToRay({pointer.x, static_cast<float>(engine::Screen::height()) - pointer.y});
  engine::RaycastHit hit;
  if (!engine::PhysicsWorld::Of(*world()).Raycast(ray.origin, ray.direction, kRayLength,
                                                  engine::kDefaultRaycastLayers, hit) ||
      !hit.collider) {
    return {};
  }
  return hit.collider->gameObject().name;
}

// A scene may wire fewer renderers or materials than there are names; such a button keeps its look
// but still acts.
void carSelection::SetLook(std::size_t button, std::size_t look) {
  if (button >= buttonRenders.size() || look >= buttonTexture.size() || !buttonRenders[button]) return;
  buttonRenders[button]->material = buttonTexture[look];
}

void carSelection::showNextcar() { ShowModel(carIndex + 1); }

void carSelection::showPreviouscar() { ShowModel(carIndex - 1); }

void carSelection::ShowModel(int index) {
  const int count = static_cast<int>(carMeshObjs.size());
  if (count == 0) return;
  // The remainder keeps the sign of a negative index, so the count is added before the second one.
  // With six models, -1 becomes 5 and 6 becomes 0.
  carIndex = (index % count + count) % count;
  // Hiding all models first spares tracking which one was visible before.
  for (const auto& model : carMeshObjs) SetShown(model, false);
  SetShown(carMeshObjs[static_cast<std::size_t>(carIndex)], true);
  showcarINFO();
}

void carSelection::showcarINFO() {
  // The number of models comes from the scene and may exceed the table; such a car leaves labels
  // and buttons as they were.
  if (carIndex < 0 || carIndex >= static_cast<int>(kCars.size())) return;
  const Car& car = kCars[static_cast<std::size_t>(carIndex)];
  if (headingText) headingText->SetText(std::string(car.model));
  if (carSpeedDisplayText) carSpeedDisplayText->SetText(std::string(car.speed));
  if (carPriceDisplayText) carPriceDisplayText->SetText(std::string(car.priceText));
  ShowOwned(carIndex == 0 || engine::Prefs::GetInt(PurchaseKey(carIndex), 0) == 1);
}

void carSelection::ShowOwned(bool owned) {
  SetShown(playButton, owned);
  SetShown(buyButton, !owned);
}

// Both refusals come before the showroom is hidden, so a refused call leaves it on screen. Car 0
// is refused because it is free.
void carSelection::purchasecars() {
  if (carIndex < 1 || carIndex >= static_cast<int>(kCars.size()) || !TotalCoins::Static) return;
  const int price = kCars[static_cast<std::size_t>(carIndex)].price;
  gameObject().SetActive(false);
  // Coins equal to the price are enough.
  if (TotalCoins::Static->totalCoins < price) {
    SetShown(notEnoughCoins, true);
    return;
  }
  // Passing this object as the showroom makes the pop-up return here and leave the shop's own
  // buttons alone; vehicle -1 keeps the saved vehicle choice unchanged.
  buyPopUP::Offer({.cost = price, .key = PurchaseKey(carIndex), .vehicle = -1, .showroom = &gameObject()});
  SetShown(buyPopUp, true);
}

}  // namespace limo
