#include "game/traffic/traffic_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_controller.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(TrafficController)
void TrafficController::Reflect(engine::TypeBuilder<TrafficController>& t) {
  t.Field("ho_move", &TrafficController::ho_move)
      .Field("soundController", &TrafficController::soundController)
      .Method("Delay", &TrafficController::Delay);
}

bool TrafficController::Halts(const engine::Collider& other) {
  return other.gameObject().CompareTag(tags::kPlayer) || other.gameObject().CompareTag(tags::kTrafficVehicle);
}

void TrafficController::Start() {
  soundController = world()->FindObjectOfType<SoundController>();
  engine::GameObject* vehicle = gameObject().parent();
  ho_move = vehicle != nullptr ? vehicle->GetComponent<engine::PathFollower>() : nullptr;
  if (!ho_move) engine::LogWarning("TrafficController on '" + gameObject().name + "': its parent has no PathFollower");
}

void TrafficController::OnTriggerEnter(engine::Collider& other) {
  if (Halts(other)) {
    engine::LogDebug(" Traffic enter Collider with  Player");
    if (soundController) soundController->TrafficSound();
    if (ho_move) ho_move->Pause();
  }
  engine::LogDebug(" Traffic enter Collider with ....");
}

void TrafficController::OnTriggerExit(engine::Collider& other) {
  if (!Halts(other)) return;
  engine::LogDebug(" Traffic exit collision with Player");
  Invoke(&TrafficController::Delay, kDriveOnDelay);
}

void TrafficController::Delay() {
  if (ho_move) ho_move->Resume();
}

}  // namespace limo
