#include "game/gameplay/player_controller.h"

#include "game/audio/sound_controller.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

LIMO_REGISTER(PlayerController)
void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
  t.Field("ui_manager", &PlayerController::ui_manager)
      .Field("soundController", &PlayerController::soundController)
      .Field("levelManager", &PlayerController::levelManager)
      .Field("vehicleCamera", &PlayerController::vehicleCamera)
      .Field("starParticlesEffect", &PlayerController::starParticlesEffect)
      .Field("initialPosition", &PlayerController::initialPosition)
      .Method("DisablePlayerControls", &PlayerController::DisablePlayerControls)
      .Method("GameOver", &PlayerController::GameOver)
      .Method("DelayResetCam", &PlayerController::DelayResetCam);
}

void PlayerController::Start() {}
void PlayerController::OnTriggerEnter(engine::Collider&) {}
void PlayerController::OnTriggerExit(engine::Collider&) {}
void PlayerController::OnCollisionEnter(const engine::Collision&) {}
void PlayerController::DisablePlayerControls() {}
void PlayerController::GameOver(bool) {}
void PlayerController::DelayResetCam() {}
void PlayerController::PickUpReached(engine::GameObject&) {}
void PlayerController::DestinationReached() {}
void PlayerController::StarCollected(engine::GameObject&) {}

}  // namespace limo
