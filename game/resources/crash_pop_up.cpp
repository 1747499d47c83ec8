/*
 * Picks the buttons and message for a failed ride and carries out the player's choice. OnEnable
 * reads levelManager->currlevel when the panel opens; after that a button either hands the car
 * back through HandVehicleBack or ends the level through UIManager::GameOver. Both hand-back paths
 * raise the static UIManager::isInvinsible first and leave a delayed makeMortal to clear it.
 * HandVehicleBack uses uiManager without searching for it, so its caller must look it up
 * beforehand.
 */
#include "game/resources/crash_pop_up.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

LIMO_REGISTER(CrashPopUP)
void CrashPopUP::Reflect(engine::TypeBuilder<CrashPopUP>& t) {
  t.Field("levelManager", &CrashPopUP::levelManager)
      .Field("uiManager", &CrashPopUP::uiManager)
      .Field("msg", &CrashPopUP::msg)
      .Field("vehicleCamera", &CrashPopUP::vehicleCamera)
      .Field("FreeMode", &CrashPopUP::FreeMode)
      .Field("freeModeBtns", &CrashPopUP::freeModeBtns)
      .Field("CareerModeBtns", &CrashPopUP::CareerModeBtns)
      .Method("RestartGame", &CrashPopUP::RestartGame)
      .Method("BackBtn", &CrashPopUP::BackBtn)
      .Method("btnHome", &CrashPopUP::btnHome)
      .Method("makeMortal", &CrashPopUP::makeMortal)
      .Method("MsgChange", &CrashPopUP::MsgChange)
      .Method("IsVideoAdsAvailable", &CrashPopUP::IsVideoAdsAvailable)
      .Method("WatchVideoToContinue", &CrashPopUP::WatchVideoToContinue);
}

void CrashPopUP::OnEnable() {
  // A missing level manager counts as no ride here, so the free-mode buttons appear.
  const bool rideInProgress = levelManager && levelManager->currlevel;
  SetShown(CareerModeBtns, rideInProgress);
  SetShown(freeModeBtns, !rideInProgress);
  // Say what CONTINUE gives: a repaired car and the clock as it will stand.
  if (rideInProgress && TimeManage::instance) {
    // The cast drops the fraction: 29.8 reads as 29 seconds, and 0.6 becomes 0 and takes the
    // no-time wording.
    const int seconds = static_cast<int>(TimeManage::instance->resumedTime());
    // Two lines, broken where the sense breaks: one long line wraps its last word alone.
    MsgChange(seconds > 0 ? "Carry on with a repaired car\nand " + std::to_string(seconds) + " seconds on the clock?"
                          : "Carry on with a repaired car?\nNo time is left on the clock.");
  }
}

void CrashPopUP::RestartGame() {
  // Raised before HandVehicleBack unfreezes the body, so the car is never back in motion while it
  // can still be hurt.
  UIManager::isInvinsible = true;
  uiManager = world()->FindObjectOfType<UIManager>();
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
  if (uiManager) {
    SetShown(uiManager->crashedImg, false);
    SetShown(uiManager->TimeImg, false);
  }
  if (vehicleCamera) vehicleCamera->isEndingPoint = false;
  // Only a ride's countdown goes on: roaming in free mode, the timer of the last ride
  // stands stopped and would otherwise start again, and time out, with no ride at all.
  const bool rideInProgress = !levelManager || levelManager->currlevel;
  // Without a level manager the ride counts as in progress, the reverse of OnEnable's reading, so
  // the countdown still resumes.
  if (TimeManage::instance && rideInProgress) TimeManage::instance->ResumeTime();
  HandVehicleBack();
  gameObject().SetActive(false);
}

void CrashPopUP::BackBtn() {
  if (Constants::gameMode == GameMode::Career) {
    btnHome();
    return;
  }
  UIManager::isInvinsible = true;
  uiManager = world()->FindObjectOfType<UIManager>();
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
  gameObject().SetActive(false);
  if (uiManager) {
    SetShown(uiManager->crashedImg, false);
    SetShown(uiManager->TimeImg, false);
  }
  if (vehicleCamera) vehicleCamera->isEndingPoint = false;
  // The countdown is stopped, not resumed: the ride it belonged to ends here.
  if (TimeManage::instance) TimeManage::instance->StopTime();
  HandVehicleBack();
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
  if (levelManager && levelManager->currlevel) {
    // The ride is abandoned without reward. Its offer goes with it: while an offer is
    // current no ride call comes in.
    levelManager->currlevel->gameObject().SetActive(false);
    // Cleared after the level object is hidden, because this pointer is the way to reach it. From
    // here on OnEnable finds no ride and shows the free-mode buttons.
    levelManager->currlevel = nullptr;
    if (FreeModeLevelSelection::instance) FreeModeLevelSelection::instance->currentLevel = nullptr;
  }
  SetShown(FreeMode, true);
}

// Unlike the other two ways out, this one does not itself unfreeze the body, refill health or
// grant invincibility.
void CrashPopUP::btnHome() {
  uiManager = world()->FindObjectOfType<UIManager>();
  if (uiManager) uiManager->GameOver();
  gameObject().SetActive(false);
}

void CrashPopUP::makeMortal() { UIManager::isInvinsible = false; }

void CrashPopUP::MsgChange(const std::string& val) {
  if (msg) msg->text = val;
  engine::LogInfo("Msg Change");
}

bool CrashPopUP::IsVideoAdsAvailable() { return false; }

void CrashPopUP::WatchVideoToContinue() { engine::LogDebug("CrashPopUP: no video is offered for a continue"); }

void CrashPopUP::HandVehicleBack() {
  if (auto* player = world()->FindObjectOfType<PlayerController>()) {
    if (auto* body = player->gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = false;
  }
  if (uiManager) uiManager->EnableCarControlls();
  if (auto* health = world()->FindObjectOfType<HealthManager>()) health->ResetHealth();
  // Both callers hide this object, BackBtn even before this point, so the delayed call has to run
  // while the object is inactive; otherwise the invincibility would stay on.
  Invoke(&CrashPopUP::makeMortal, kInvincibleSeconds);
}

}  // namespace limo
