#include "game/gameplay/level_limo_simulator.h"

#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/resources/time_manage.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

namespace {

using engine::GameObject;
using engine::Vec3;

/// A walk has arrived once less than this many metres are left.
constexpr double kArrivalDistance = 1.0;
/// Steps of a whole walk: each step covers 1 % of the way.
constexpr int kStepsPerWalk = 100;
/// Leaving passengers appear this fraction of the way from the car spot to their end point.
constexpr float kLeaveStartFraction = 0.3f;
/// Seconds between the destination and the first passenger out, and between passengers.
constexpr float kLeaveInterval = 1.0f;
/// The greeting played when the destination is reached (counting from 0).
constexpr int kArrivalGreeting = 4;

/// Takes walk step `step` (from 1) of `walker` from `from` towards `to`: faces `to`
/// and stands `step` hundredths of the way along (all of it from step 100 on). True
/// when it has arrived.
bool WalkStep(GameObject& walker, Vec3 from, Vec3 to, int step) {
  int covered = step < kStepsPerWalk ? step : kStepsPerWalk;
  walker.transform().LookAt(to);
  walker.transform().SetPosition(engine::Lerp(from, to, static_cast<float>(covered) / kStepsPerWalk));
  // The distance left is taken from the step count, not measured from the rounded
  // position: a walk of exactly 2 m must still have 1 m to go after 50 steps, so that
  // it arrives at step 51 as the arithmetic says, not one step early by rounding.
  double length = engine::Distance(from, to);
  double left = static_cast<double>(kStepsPerWalk - covered) * length / kStepsPerWalk;
  return left < kArrivalDistance;
}

/// Starts the walk animation of a passenger (on its object or below it).
void SetWalking(GameObject& passenger) {
  if (auto* animator = passenger.GetComponentInChildren<engine::Animator>(true)) animator->SetBool("CanWalk", true);
}

Vec3 PositionOr(const engine::Ref<GameObject>& spot, Vec3 fallback) {
  return spot ? spot->transform().position() : fallback;
}

}  // namespace

LIMO_REGISTER(levelLimoSimulator)
void levelLimoSimulator::Reflect(engine::TypeBuilder<levelLimoSimulator>& t) {
  t.Field("start", &levelLimoSimulator::start)
      .Field("destination", &levelLimoSimulator::destination)
      .Field("startPointCarPosition", &levelLimoSimulator::startPointCarPosition)
      .Field("EndPointCarPosition", &levelLimoSimulator::EndPointCarPosition)
      .Field("passengersEndDestination", &levelLimoSimulator::passengersEndDestination)
      .Field("passengers", &levelLimoSimulator::passengers)
      .Field("TimeTocomplete", &levelLimoSimulator::TimeTocomplete)
      .Field("reward", &levelLimoSimulator::reward)
      .Field("levelmanager", &levelLimoSimulator::levelmanager)
      .Field("ui_manager", &levelLimoSimulator::ui_manager)
      .Field("vehicleCamera", &levelLimoSimulator::vehicleCamera)
      .Field("passengerIntialPosition", &levelLimoSimulator::passengerIntialPosition)
      .Field("passengerCount", &levelLimoSimulator::passengerCount)
      .Method("StartPointReached", &levelLimoSimulator::StartPointReached)
      .Method("DestinationReached", &levelLimoSimulator::DestinationReached);
}

void levelLimoSimulator::Awake() { levelmanager = gameObject().root().GetComponent<LevelManager>(); }

void levelLimoSimulator::OnEnable() {
  if (levelmanager) {
    levelmanager->currlevel = this;
  } else {
    engine::LogWarning("levelLimoSimulator '" + name() + "': no LevelManager on the root of its hierarchy");
  }
  if (start) start->SetActive(true);
  if (destination) destination->SetActive(true);
  if (!TimeManage::instance) TimeManage::instance = gameObject().root().GetComponent<TimeManage>();
  if (TimeManage::instance) {
    TimeManage::instance->StartTime(TimeTocomplete);
  } else {
    engine::LogWarning("levelLimoSimulator '" + name() + "': no TimeManage, the ride is not timed");
  }
}

void levelLimoSimulator::Start() {
  passengerIntialPosition.clear();
  for (const auto& passenger : passengers) {
    passengerIntialPosition.push_back(passenger ? passenger->transform().position() : Vec3{});
  }
  ui_manager = world()->FindObjectOfType<UIManager>();
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
}

void levelLimoSimulator::StartPointReached() {
  passengerCount = 0;
  if (passengers.empty()) {
    engine::LogWarning("levelLimoSimulator '" + name() + "': the ride has no passengers; the vehicle is given back at once");
    GiveVehicleBack();
    return;
  }
  if (!startPointCarPosition) {
    engine::LogWarning("levelLimoSimulator '" + name() + "': no startPointCarPosition; the passengers board where they stand");
  }
  for (std::size_t i = 0; i < passengers.size() && i < passengerIntialPosition.size(); ++i) {
    if (passengers[i]) passengers[i]->transform().SetPosition(passengerIntialPosition[i]);
  }
  // Every walk starts in this frame; they then run side by side, one step per frame.
  for (std::size_t i = 0; i < passengers.size(); ++i) {
    if (passengers[i]) {
      StartCoroutine(SitInCar(passengers[i].get()));
    } else {
      engine::LogWarning("levelLimoSimulator '" + name() + "': passenger " + std::to_string(i) + " is missing and counts as boarded");
      PassengerBoarded();
    }
  }
}

void levelLimoSimulator::DestinationReached() {
  if (SoundController::instance) SoundController::instance->GreetingSound(kArrivalGreeting);
  if (TimeManage::instance) TimeManage::instance->StopTime();
  passengerCount = 0;
  if (passengers.empty()) {
    engine::LogWarning("levelLimoSimulator '" + name() + "': the ride has no passengers; it is complete at once");
    CompleteRide();
    return;
  }
  StartCoroutine(EnableHuman());
}

engine::Task levelLimoSimulator::SitInCar(GameObject* passengerObject) {
  engine::Ref<GameObject> passenger = passengerObject;
  passengerObject->tag = "Untagged";
  SetWalking(*passengerObject);
  const Vec3 initial = passengerObject->transform().position();
  for (int step = 1;; ++step) {
    if (!passenger) {
      PassengerBoarded();
      co_return;
    }
    // The car spot is followed where it stands now; without one the passenger boards at once.
    Vec3 goal = PositionOr(startPointCarPosition, initial);
    if (WalkStep(*passenger, initial, goal, step)) {
      passenger->SetActive(false);
      PassengerBoarded();
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

engine::Task levelLimoSimulator::EnableHuman() {
  for (std::size_t i = 0; i < passengers.size(); ++i) {
    co_await engine::WaitForSeconds{kLeaveInterval};
    if (passengers[i]) {
      StartCoroutine(OutOfTheCar(passengers[i].get()));
    } else {
      engine::LogWarning("levelLimoSimulator '" + name() + "': passenger " + std::to_string(i) + " is missing and counts as arrived");
      PassengerArrived();
    }
  }
}

engine::Task levelLimoSimulator::OutOfTheCar(GameObject* passengerObject) {
  engine::Ref<GameObject> passenger = passengerObject;
  SetWalking(*passengerObject);
  const Vec3 carSpot = PositionOr(EndPointCarPosition, passengerObject->transform().position());
  const Vec3 initial = engine::Lerp(carSpot, PositionOr(passengersEndDestination, carSpot), kLeaveStartFraction);
  passengerObject->transform().SetPosition(initial);
  passengerObject->SetActive(true);
  for (int step = 1;; ++step) {
    if (!passenger) {
      PassengerArrived();
      co_return;
    }
    Vec3 goal = PositionOr(passengersEndDestination, initial);
    if (WalkStep(*passenger, initial, goal, step)) {
      passenger->tag = tags::kHurdles;
      PassengerArrived();
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

void levelLimoSimulator::PassengerBoarded() {
  ++passengerCount;
  if (passengerCount >= static_cast<int>(passengers.size())) GiveVehicleBack();
}

void levelLimoSimulator::PassengerArrived() {
  ++passengerCount;
  if (passengerCount >= static_cast<int>(passengers.size())) CompleteRide();
}

void levelLimoSimulator::GiveVehicleBack() {
  // The countdown can run out while the passengers board. The vehicle then stays frozen
  // under the orbiting camera until the crash pop-up's continue gives it back; handing
  // it back here would let the player drive on, even to the destination, with the
  // countdown halted and the failure still on screen.
  if (ui_manager && ui_manager->failureShown()) {
    engine::LogInfo("levelLimoSimulator '" + name() + "': boarded after the ride failed; the crash pop-up decides");
    return;
  }
  if (vehicleCamera) vehicleCamera->isEndingPoint = false;
  if (ui_manager) {
    ui_manager->EnableCarControlls();
  } else {
    engine::LogWarning("levelLimoSimulator '" + name() + "': no UIManager to give the vehicle back");
  }
}

void levelLimoSimulator::CompleteRide() {
  if (vehicleCamera) vehicleCamera->isEndingPoint = false;
  if (TimeManage::instance) TimeManage::instance->StopTime();
  if (Constants::gameMode == GameMode::Career) {
    if (ui_manager) {
      ui_manager->DelayPopUpShow("LevelComplete", 0);
    } else {
      engine::LogWarning("levelLimoSimulator '" + name() + "': no UIManager to show the level-complete screen");
    }
    return;
  }
  gameObject().SetActive(false);
  if (levelmanager) {
    levelmanager->currlevel = nullptr;
    if (levelmanager->FreeMode) levelmanager->FreeMode->SetActive(true);
  }
  if (ui_manager && ui_manager->freeModeSuccess) ui_manager->freeModeSuccess->SetActive(true);
}

}  // namespace limo
