/*
 * Runs the ride offer from opening to answer. Opening it records the marker in `currentLevel`,
 * prices the ride and stops the fuel burn; the two button handlers then act on that recorded
 * marker. Accepting keeps `currentLevel` set, because the reward screen later finds the ride and
 * its reward through it, whereas declining clears it. Both answers close the panel and hand the
 * controls back, but only declining restarts the fuel here.
 */
#include "game/freemode/free_mode_level_selection.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/names.h"
#include "game/resources/refill_tank_manager.h"

namespace limo {

engine::Ref<FreeModeLevelSelection> FreeModeLevelSelection::instance;

LIMO_REGISTER(FreeModeLevelSelection)
void FreeModeLevelSelection::Reflect(engine::TypeBuilder<FreeModeLevelSelection>& t) {
  t.Field("FreeModeObjects", &FreeModeLevelSelection::FreeModeObjects)
      .Field("PickPassenger", &FreeModeLevelSelection::PickPassenger)
      .Field("upgradeVehical", &FreeModeLevelSelection::upgradeVehical)
      .Field("price", &FreeModeLevelSelection::price)
      .Field("uiManager", &FreeModeLevelSelection::uiManager)
      .Field("currentLevel", &FreeModeLevelSelection::currentLevel)
      .Field("_isFromCall", &FreeModeLevelSelection::_isFromCall)
      .Field("playerInitial", &FreeModeLevelSelection::playerInitial)
      .Method("btnYesClicke", &FreeModeLevelSelection::btnYesClicke)
      .Method("btnNoClick", &FreeModeLevelSelection::btnNoClick);
}

void FreeModeLevelSelection::DisplayFreeModeSelection(levelLimoSimulator_FreeMode* levelFreeMode, bool isFromCall) {
  _isFromCall = isFromCall;
  gameObject().SetActive(true);
  currentLevel = levelFreeMode;

  // The minimum itself is enough: for a marker with minimum 2, saved vehicles 2 and 3 may take the
  // ride and 1 may not. Without a saved choice the vehicle counts as 0, and a null marker counts
  // as not takeable.
  const bool takeable =
      levelFreeMode != nullptr && engine::Prefs::GetInt(keys::kSelectedVehicle, 0) >= levelFreeMode->miniMumCarNumber;
  if (takeable) {
    const int offer = world()->random().Range(kRewardMin, kRewardMax);
    auto* ride = levelFreeMode->Level ? levelFreeMode->Level->GetComponent<levelLimoSimulator>() : nullptr;
    // The drawn sum is stored on the ride itself, since FreeModeSuccess reads it from there when
    // it pays; panel and payment so show the same number.
    if (ride != nullptr) {
      ride->reward = offer;
    } else {
      engine::LogWarning("FreeModeLevelSelection: the marker '" + levelFreeMode->name() + "' has no ride to pay");
    }
    if (price) price->SetText("For " + std::to_string(offer) + " Cash");
  }
  // Exactly one of the two panels is up after this, also when a previous offer left the other one
  // showing.
  SetShown(PickPassenger, takeable);
  SetShown(upgradeVehical, !takeable);

  playerInitial = world()->FindObjectOfType<PlayerController>();
  // The counterpart is `ConsumeFuel(0)`, called in `btnNoClick` and when the reward screen is
  // left. A new way out of the offer needs it too, or the fuel stays stopped.
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->StopConsumingFuel();
}

void FreeModeLevelSelection::btnYesClicke() {
  if (!currentLevel) return;
  SetShown(currentLevel->Level, true);
  SetShown(FreeModeObjects, false);
  // Only a ride taken by call moves the vehicle; at a marker it already stands at the start.
  // Without a vehicle or an `initialPosition` the ride starts wherever the vehicle is.
  if (_isFromCall && playerInitial && playerInitial->initialPosition) {
    // The call came while roaming anywhere: the ride starts from the vehicle's reset
    // placement.
    const engine::Transform& spot = playerInitial->initialPosition->transform();
    engine::Transform& vehicle = playerInitial->transform();
    vehicle.SetPosition(spot.position());
    vehicle.SetRotation(spot.rotation());
  }
  if (FreeModeLevelActivation::instance) SetShown(FreeModeLevelActivation::instance->message, false);
  gameObject().SetActive(false);
  GiveControlsBack();
}

void FreeModeLevelSelection::btnNoClick() {
  FreeModeLevelActivation* calls = FreeModeLevelActivation::instance.get();
  if (!_isFromCall && currentLevel && calls != nullptr) {
    // The vehicle stands in the marker: it goes away for a while so that driving off
    // does not reopen the offer.
    calls->ResetCallTime(FreeModeLevelActivation::kCallSeconds, FreeModeLevelActivation::kCallSeconds);
    // The marker is taken from `currentLevel` here, before that reference is cleared below. The
    // coroutine is started on the call component rather than on this one, whose object is
    // deactivated a few lines down.
    engine::GameObject& marker = currentLevel->gameObject();
    marker.SetActive(false);
    calls->StartCoroutine(calls->activeObject(&marker));
  }
  gameObject().SetActive(false);
  GiveControlsBack();
  currentLevel = nullptr;
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
}

void FreeModeLevelSelection::GiveControlsBack() {
  // Looked up only if nobody has set it yet, and then kept for later answers.
  if (!uiManager) uiManager = world()->FindObjectOfType<UIManager>();
  if (uiManager) {
    uiManager->EnableCarControlls();
  } else {
    engine::LogWarning("FreeModeLevelSelection: no UIManager to give the vehicle back");
  }
}

}  // namespace limo
