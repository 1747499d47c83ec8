#include "game/gameplay/level_limo_simulator.h"

#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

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

void levelLimoSimulator::Awake() {}
void levelLimoSimulator::OnEnable() {}
void levelLimoSimulator::Start() {}
void levelLimoSimulator::StartPointReached() {}
void levelLimoSimulator::DestinationReached() {}
engine::Task levelLimoSimulator::SitInCar(engine::GameObject*) { co_return; }
engine::Task levelLimoSimulator::EnableHuman() { co_return; }
engine::Task levelLimoSimulator::OutOfTheCar(engine::GameObject*) { co_return; }
void levelLimoSimulator::PassengerBoarded() {}
void levelLimoSimulator::PassengerArrived() {}
void levelLimoSimulator::GiveVehicleBack() {}
void levelLimoSimulator::CompleteRide() {}

}  // namespace limo
