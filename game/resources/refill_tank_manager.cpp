/*
 * Burns free-mode fuel in a coroutine and mirrors it on the gauge. Awake registers the tank and
 * its pop-up and starts the burn; later starts pass through ConsumeFuel too, which uses `burning_`
 * to allow one burn at a time. PauseTime clears that flag as it stops the coroutine, and an
 * emptied tank clears it before opening the pop-up, whose refill or cancel calls ConsumeFuel
 * again.
 */
#include "game/resources/refill_tank_manager.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/constants.h"
#include "game/resources/label_text.h"
#include "game/resources/refill_pop_up.h"

namespace limo {

namespace {
/// Fuel units burnt at each tick, one tick per scaled second.
constexpr float kBurnPerTick = 1.0f;
/// A resume tops the tank up only below this much fuel...
constexpr float kResumeThreshold = 10.0f;
/// ...and then to the capacity minus this much.
constexpr float kResumePenalty = 20.0f;
}  // namespace

engine::Ref<RefillTank_Manager> RefillTank_Manager::instance;

LIMO_REGISTER(RefillTank_Manager)
void RefillTank_Manager::Reflect(engine::TypeBuilder<RefillTank_Manager>& t) {
  t.Field("maxFeul", &RefillTank_Manager::maxFeul)
      .Field("remainingFuel", &RefillTank_Manager::remainingFuel)
      .Field("fuelDisplayer", &RefillTank_Manager::fuelDisplayer)
      .Field("fuelPopUp", &RefillTank_Manager::fuelPopUp)
      .Field("fuelCounterText", &RefillTank_Manager::fuelCounterText)
      .Field("bar", &RefillTank_Manager::bar)
      .Method("ConsumeFuel", &RefillTank_Manager::ConsumeFuel)
      .Method("StopConsumingFuel", &RefillTank_Manager::StopConsumingFuel)
      .Method("PauseTime", &RefillTank_Manager::PauseTime)
      .Method("ResumeConsumeFuel", &RefillTank_Manager::ResumeConsumeFuel)
      .Method("RestFuel", &RefillTank_Manager::RestFuel)
      .Method("updateUI", &RefillTank_Manager::updateUI);
}

void RefillTank_Manager::Awake() {
  ShowGauge(false);
  if (Constants::gameMode != GameMode::Free) return;
  RefillPopUp::instance = fuelPopUp ? fuelPopUp->GetComponent<RefillPopUp>() : nullptr;
  if (!RefillPopUp::instance) {
    engine::LogWarning("RefillTank_Manager on '" + name() + "': fuelPopUp has no RefillPopUp; a dry tank opens nothing");
  }
  instance = this;
  fuelCounterText = FindLabel();
  bar = FindBar();
  ConsumeFuel(maxFeul);
}

void RefillTank_Manager::ConsumeFuel(float fuel) {
  if (fuel != 0) {
    maxFeul = fuel;
    remainingFuel = fuel;
  }
  ShowGauge(true);
  if (!fuelCounterText) fuelCounterText = FindLabel();
  if (!bar) bar = FindBar();
  // Ahead of the burning test, so that new fuel shows at once even when a burn is already under
  // way.
  updateUI();
  // Two burns side by side would empty the tank twice as fast.
  if (burning_) return;
  burning_ = true;
  StartCoroutine(consumeFuel());
}

void RefillTank_Manager::StopConsumingFuel() {
  ShowGauge(false);
  PauseTime();
}

void RefillTank_Manager::PauseTime() {
  StopAllCoroutines();
  // Goes with the stop: left true, the flag would make ConsumeFuel return early and no later burn
  // would start.
  burning_ = false;
}

void RefillTank_Manager::ResumeConsumeFuel() {
  // With a capacity of 100, 7 left becomes 80, while exactly 10 stays 10.
  if (remainingFuel < kResumeThreshold) remainingFuel = maxFeul - kResumePenalty;
  ConsumeFuel(0);
}

void RefillTank_Manager::RestFuel(float newFuel) {
  remainingFuel = newFuel;
  ConsumeFuel(0);
}

void RefillTank_Manager::updateUI() {
  if (fuelCounterText) fuelCounterText->SetText(FloatText(remainingFuel));
  // Fuel at or below 0 gives an empty bar rather than a negative fill, and the capacity test
  // avoids dividing by zero.
  if (bar) bar->fillAmount = remainingFuel > 0 && maxFeul > 0 ? remainingFuel / maxFeul : 0.0f;
}

engine::Task RefillTank_Manager::consumeFuel() {
  // Waits before it burns, so 3 units last 3 seconds, and a burn started at 0 still runs one tick
  // before it ends at −1.
  do {
    co_await engine::WaitForSeconds{kBurnPerTick};
    remainingFuel -= kBurnPerTick;
    updateUI();
  } while (remainingFuel > 0);
  burning_ = false;
  // Kept last because FuelFinish() calls StopConsumingFuel(), which stops all coroutines of this
  // tank, this one included.
  if (RefillPopUp::instance) RefillPopUp::instance->FuelFinish();
}

engine::Text* RefillTank_Manager::FindLabel() const {
  if (!fuelDisplayer) return nullptr;
  // A child 2 without a text component is passed over too, and child 1 is tried.
  for (std::size_t index : {std::size_t{2}, std::size_t{1}}) {
    if (fuelDisplayer->childCount() <= index) continue;
    if (auto* label = fuelDisplayer->child(index)->GetComponent<engine::Text>()) return label;
  }
  return nullptr;
}

engine::Image* RefillTank_Manager::FindBar() const {
  if (!fuelDisplayer || fuelDisplayer->childCount() == 0) return nullptr;
  engine::GameObject* frame = fuelDisplayer->child(0);
  return frame->childCount() > 0 ? frame->child(0)->GetComponent<engine::Image>() : nullptr;
}

void RefillTank_Manager::ShowGauge(bool shown) {
  if (fuelDisplayer) fuelDisplayer->SetActive(shown);
}

}  // namespace limo
