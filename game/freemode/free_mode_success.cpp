/*
 * Works out what a finished ride earns, shows it and pays it at the moment the screen is enabled.
 * The ride is reached through the offer's `currentLevel`, which therefore has to stay set from
 * accepting until this screen is left. Health comes from the player's vehicle and time from the
 * shared timer, both read once on enabling. `BackButtun` clears the ride and restarts what the
 * offer had stopped.
 */
#include "game/freemode/free_mode_success.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"

namespace limo {

namespace {

/// The whole part of `full` × `part` / `whole`, within 0 … `full`; 0 when `whole` is
/// not positive (nothing to measure against).
int Share(int full, float part, float whole) {
  // Also keeps the division below from running on zero.
  if (whole <= 0) return 0;
  // Fractions are cut off, not rounded: with a full bonus of 5 and 59 of 60 seconds left, 4.9
  // becomes 4. The clamp holds readings below zero or above the whole within the bonus.
  return std::clamp(static_cast<int>(static_cast<float>(full) * part / whole), 0, full);
}

/// The ride of the current offer, or null.
levelLimoSimulator* CurrentRide() {
  // Each link may be missing: no offer panel, no current marker, or a marker without a ride object
  // all give null.
  const FreeModeLevelSelection* offer = FreeModeLevelSelection::instance.get();
  if (offer == nullptr || !offer->currentLevel || !offer->currentLevel->Level) return nullptr;
  return offer->currentLevel->Level->GetComponent<levelLimoSimulator>();
}

void Write(const engine::Ref<engine::Text>& label, int value) {
  if (label) label->SetText(std::to_string(value));
}

}  // namespace

LIMO_REGISTER(FreeModeSuccess)
void FreeModeSuccess::Reflect(engine::TypeBuilder<FreeModeSuccess>& t) {
  t.Field("passengerSatisfaction", &FreeModeSuccess::passengerSatisfaction)
      .Field("remainingTimeBonus", &FreeModeSuccess::remainingTimeBonus)
      .Field("reward", &FreeModeSuccess::reward)
      .Field("totalCash", &FreeModeSuccess::totalCash)
      .Field("player", &FreeModeSuccess::player)
      .Field("ui_manager", &FreeModeSuccess::ui_manager)
      .Method("BackButtun", &FreeModeSuccess::BackButtun);
}

// Pays on every enabling while a ride is current, so switching the screen off and on without
// `BackButtun` would pay the same ride again.
void FreeModeSuccess::OnEnable() {
  const levelLimoSimulator* ride = CurrentRide();
  if (ride == nullptr) {
    engine::LogWarning("FreeModeSuccess: shown with no ride on offer; nothing to reward");
    return;
  }
  player = world()->FindObjectOfType<PlayerController>();
  const HealthManager* health = player ? player->gameObject().GetComponent<HealthManager>() : nullptr;
  // A missing vehicle or health component costs only this bonus; the ride's reward is still paid.
  const int satisfaction =
      health != nullptr ? Share(kFullSatisfaction, health->currentHeath, health->totalHeath) : 0;
  const TimeManage* timer = TimeManage::instance.get();
  const int timeBonus = timer != nullptr ? Share(kFullTimeBonus, timer->remainingTime, timer->totalTime) : 0;
  // With 75 of 100 health, half the time left and a reward of 150, this is 15 + 2 + 150 = 167.
  const int total = satisfaction + timeBonus + ride->reward;

  Write(passengerSatisfaction, satisfaction);
  Write(remainingTimeBonus, timeBonus);
  Write(reward, ride->reward);
  Write(totalCash, total);
  // The value passed is this ride's sum alone, not a balance read beforehand.
  Constants::SetTotalCash(total);
  ++paidRides;
  paidTotal = total;
}

void FreeModeSuccess::Start() { ui_manager = world()->FindObjectOfType<UIManager>(); }

void FreeModeSuccess::BackButtun() {
  if (ui_manager) ui_manager->EnableCarControlls();
  gameObject().SetActive(false);
  // From here on `CurrentRide` gives null, so enabling the screen again pays nothing until another
  // offer is taken.
  if (FreeModeLevelSelection::instance) FreeModeLevelSelection::instance->currentLevel = nullptr;
  if (FreeModeLevelActivation::instance) {
    FreeModeLevelActivation::instance->ResetCallTime(FreeModeLevelActivation::kCallSeconds,
                                                     FreeModeLevelActivation::kCallSeconds);
    FreeModeLevelActivation::instance->RelightMarkers();
  }
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
}

}  // namespace limo
