#include "game/resources/time_manage.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/resources/label_text.h"

namespace limo {

namespace {

/// Seconds taken off the clock at each tick of the countdown.
constexpr float kTick = 1.0f;
/// A continue tops the clock up only below this many seconds left...
constexpr float kClockResumeThreshold = 10.0f;
/// ...and then to the limit minus this many.
constexpr float kClockResumePenalty = 20.0f;
/// Scaled seconds "GO!" stays up once the clock has started.
constexpr float kGoShown = 0.8f;

}  // namespace

engine::Ref<TimeManage> TimeManage::instance;

LIMO_REGISTER(TimeManage)
void TimeManage::Reflect(engine::TypeBuilder<TimeManage>& t) {
  t.Field("totalTime", &TimeManage::totalTime)
      .Field("remainingTime", &TimeManage::remainingTime)
      .Field("timeObject", &TimeManage::timeObject)
      .Field("pl", &TimeManage::pl)
      .Field("timeCounterText", &TimeManage::timeCounterText)
      .Field("countIn", &TimeManage::countIn)
      .Field("countInLabel", &TimeManage::countInLabel)
      .Method("StartTime", &TimeManage::StartTime)
      .Method("PauseTime", &TimeManage::PauseTime)
      .Method("ResumeTime", &TimeManage::ResumeTime)
      .Method("RestTime", &TimeManage::RestTime)
      .Method("StopTime", &TimeManage::StopTime)
      .Method("updateUI", &TimeManage::updateUI)
      .Method("HideCountIn", &TimeManage::HideCountIn);
}

void TimeManage::Awake() {
  instance = this;
  timeCounterText = FindLabel();
}

void TimeManage::Start() { pl = world()->FindObjectOfType<PlayerController>(); }

void TimeManage::StartTime(float newTotalTime) {
  if (newTotalTime != 0) {
    totalTime = newTotalTime;
    remainingTime = newTotalTime;
  }
  if (timeObject) timeObject->SetActive(true);
  if (!timeCounterText) timeCounterText = FindLabel();
  updateUI();
  if (newTotalTime != 0 && countIn > 0 && !countedIn_ && Constants::gameMode == GameMode::Career) {
    countedIn_ = true;
    StartCoroutine(CountIn());
    return;
  }
  StartCoroutine(TimeCount());
}

void TimeManage::HoldCar(bool hold) {
  if (!pl) pl = world()->FindObjectOfType<PlayerController>();
  if (pl) {
    if (auto* car = pl->gameObject().GetComponent<engine::VehicleController>()) car->canControl = !hold;
  }
  UIManager* ui = world()->FindObjectOfType<UIManager>();
  if (hold || ui == nullptr || !ui->VehicleControlsPanel || !ui->VehicleControlsPanel->activeSelf()) return;
  // The held car dropped its inputs: hidden and shown again, the pedals' keys let go and
  // press anew, so that a key held through the count drives off at GO.
  ui->VehicleControlsPanel->SetActive(false);
  ui->VehicleControlsPanel->SetActive(true);
}

engine::Task TimeManage::CountIn() {
  countingIn_ = true;
  HoldCar(true);
  if (countInLabel) countInLabel->gameObject().SetActive(true);
  for (int left = countIn; left > 0; --left) {
    if (countInLabel) countInLabel->SetText(std::to_string(left));
    co_await engine::WaitForSeconds{kTick};
  }
  if (countInLabel) countInLabel->SetText("GO!");
  countingIn_ = false;
  HoldCar(false);
  StartCoroutine(TimeCount());
  // By name, so that a countdown stopped at once (a crash at GO) still clears "GO!".
  Invoke(&TimeManage::HideCountIn, kGoShown);
}

void TimeManage::HideCountIn() {
  if (countInLabel) countInLabel->gameObject().SetActive(false);
}

void TimeManage::PauseTime() { StopAllCoroutines(); }

void TimeManage::ResumeTime() {
  remainingTime = resumedTime();
  StartTime(0);
}

float TimeManage::resumedTime() const {
  return remainingTime < kClockResumeThreshold ? totalTime - kClockResumePenalty : remainingTime;
}

void TimeManage::RestTime(float newTime) {
  remainingTime = newTime;
  StartTime(0);
}

void TimeManage::StopTime() {
  StopAllCoroutines();
  if (timeObject) timeObject->SetActive(false);
}

void TimeManage::updateUI() {
  if (timeCounterText) timeCounterText->SetText(FloatText(remainingTime));
}

engine::Task TimeManage::TimeCount() {
  // The first tick comes a whole second after the start: a limit of N seconds ends the
  // ride N seconds later.
  do {
    co_await engine::WaitForSeconds{kTick};
    remainingTime -= kTick;
    updateUI();
  } while (remainingTime > 0);
  // The vehicle found at start may have gone since (a vehicle swapped in free mode):
  // the one driving now is the one whose ride ends.
  if (!pl) pl = world()->FindObjectOfType<PlayerController>();
  if (pl) {
    pl->GameOver(true);
  } else {
    engine::LogWarning("TimeManage: the time is up but the scene has no PlayerController to end the ride");
  }
}

engine::Text* TimeManage::FindLabel() {
  if (!timeObject) {
    engine::LogWarning("TimeManage on '" + name() + "': no timeObject, the countdown is not shown");
    return nullptr;
  }
  engine::Text* label = timeObject->childCount() > 1 ? timeObject->child(1)->GetComponent<engine::Text>() : nullptr;
  if (label == nullptr) {
    engine::LogWarning("TimeManage on '" + name() + "': timeObject '" + timeObject->name +
                       "' has no text label on its child 1, the countdown is not shown");
  }
  return label;
}

}  // namespace limo
