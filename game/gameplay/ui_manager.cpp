#include "game/gameplay/ui_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/tweener.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/rate_us_popup.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"
#include "game/resources/refill_tank_manager.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

namespace {

/// Cash charged for skipping a task timer; the skip needs more than this saved.
constexpr int kTaskSkipCost = 10;
/// Scaled seconds from the end of a ride in failure to the crash pop-up.
constexpr float kCrashPopUpDelay = 4.0f;
/// Height the vehicle is lifted by when handed back, metres (clear of the ground).
constexpr float kHandBackLift = 0.5f;

bool Open(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

void SendEvent(EventName e) {
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(e);
}

}  // namespace

bool UIManager::isInvinsible = false;
bool UIManager::isPlayerDieOnce = false;
bool UIManager::isStarCollect = false;
int UIManager::RingCrossingCounter = 0;

LIMO_REGISTER(UIManager)
void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
  t.Field("VehicleControlsPanel", &UIManager::VehicleControlsPanel)
      .Field("crashedImg", &UIManager::crashedImg)
      .Field("TimeImg", &UIManager::TimeImg)
      .Field("crashPopUp", &UIManager::crashPopUp)
      .Field("vehiclesBtn", &UIManager::vehiclesBtn)
      .Field("gameOver", &UIManager::gameOver)
      .Field("levelComplete", &UIManager::levelComplete)
      .Field("pause", &UIManager::pause)
      .Field("helpMenu", &UIManager::helpMenu)
      .Field("controlSettings", &UIManager::controlSettings)
      .Field("mainCam", &UIManager::mainCam)
      .Field("freemodeLevelSelection", &UIManager::freemodeLevelSelection)
      .Field("freeModeSuccess", &UIManager::freeModeSuccess)
      .Field("freeModeInterface", &UIManager::freeModeInterface)
      .Field("taskDesPanel", &UIManager::taskDesPanel)
      .Field("msgTaskDoing", &UIManager::msgTaskDoing)
      .Field("gameTotalTask_txt", &UIManager::gameTotalTask_txt)
      .Field("istasktimerStart", &UIManager::istasktimerStart)
      .Method("ControlsSettingsPopUp", &UIManager::ControlsSettingsPopUp)
      .Method("EnableCarControlls", &UIManager::EnableCarControlls)
      .Method("TaskTimerShow", &UIManager::TaskTimerShow)
      .Method("VideoPopUpDelay", &UIManager::VideoPopUpDelay)
      .Method("WatchVideoPopUpShow", &UIManager::WatchVideoPopUpShow)
      .Method("GameOver", &UIManager::GameOver)
      .Method("LevelComplete", &UIManager::LevelComplete)
      .Method("GamePause", &UIManager::GamePause)
      .Method("MainCamStatus", &UIManager::MainCamStatus)
      .Method("ShowHelp", &UIManager::ShowHelp)
      .Method("CloseHelp", &UIManager::CloseHelp)
      .Method("InstantiatePopUp", &UIManager::InstantiatePopUp)
      .Method("CurrentTaskMsg", &UIManager::CurrentTaskMsg)
      .Method("SkipToContinueClick", &UIManager::SkipToContinueClick);
}

void UIManager::Awake() {
  isInvinsible = false;
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
  FreeModeLevelSelection* offer =
      freemodeLevelSelection ? freemodeLevelSelection->GetComponent<FreeModeLevelSelection>() : nullptr;
  FreeModeLevelSelection::instance = offer;
  if (offer != nullptr) offer->uiManager = this;
  if (freeModeInterface) freeModeOrder_ = freeModeInterface->sortOrder;
}

void UIManager::Start() {
  soundController = world()->FindObjectOfType<SoundController>();
  if (soundController) soundController->IngameMusicPlay();
  if (engine::Prefs::GetInt(keys::kIsPlayerDieOnce, 0) == 0) isPlayerDieOnce = false;
  isStarCollect = false;
  RingCrossingCounter = 0;
  // Each level earns its own stars: one for finishing, one for a clean finish, one for
  // the star on the way.
  UIController::LevelStar = 1;
  ControlsSettingsPopUp();
}

void UIManager::ControlsSettingsPopUp() {
  if (engine::Prefs::GetInt(keys::kControlsPopUpOnceShow, 0) != 0) return;
  if (!controlSettings) {
    engine::LogWarning("UIManager: no control-settings panel to show on the first gameplay");
    return;
  }
  // The scene keeps the panel hidden until asked for; the copy is shown at once.
  engine::GameObject* copy = world()->Instantiate(*controlSettings, &gameObject());
  copy->SetActive(true);
  engine::Prefs::SetInt(keys::kControlsPopUpOnceShow, 1);
  // The choice covers the road: the game waits for the answer instead of running a
  // career level's clock or free mode's fuel down beneath it.
  steeringChoice_ = copy;
  world()->time().timeScale = 0.0f;
}

void UIManager::Update() {
  if (steeringChoice_ && !steeringChoice_->activeSelf()) {
    steeringChoice_ = nullptr;
    world()->time().timeScale = 1.0f;
  }
  // The steering panel opened from the drive covers the road as the help does: the game
  // waits for the choice instead of running the clock down beneath it. Opened from the
  // pause, the game already waits and the pause stays when the panel closes.
  if (!steeringHold_ && Open(controlSettings) && world()->time().timeScale > 0.0f) {
    steeringHold_ = true;
    world()->time().timeScale = 0.0f;
  } else if (steeringHold_ && !Open(controlSettings)) {
    steeringHold_ = false;
    world()->time().timeScale = 1.0f;
  }
  // The back key and a controller's Start pause the drive the player saw when they
  // pressed them. On a panel the press belongs to the panel's own back button (RESUME,
  // GOT IT, the steering panel's close), which the button focus clicks before any update
  // runs: by now that panel may be closed, and the drive beneath it must not take the
  // same press as a pause.
  const engine::Input& input = engine::Input::Of(*world());
  const bool back = input.backPressed() || input.GetButtonDown(engine::ControllerButton::Start);
  if (back && drivingShown_ && DrivingShown()) GamePause();
}

void UIManager::LateUpdate() {
  drivingShown_ = DrivingShown();
  StackFreeModeInterface();
}

bool UIManager::DrivingShown() const {
  const bool covered = Open(steeringChoice_) || isGameOver || Open(levelComplete) || Open(gameOver) ||
                       Open(crashPopUp) || failureShown() || Open(pause) || Open(helpMenu) || Open(controlSettings) ||
                       FreeModePanelShown();
  return !covered && world()->time().timeScale > 0.0f;
}

bool UIManager::FreeModePanelShown() const {
  const RefillTank_Manager* tank = RefillTank_Manager::instance.get();
  return Open(freemodeLevelSelection) || Open(freeModeSuccess) || (tank != nullptr && Open(tank->fuelPopUp));
}

void UIManager::StackFreeModeInterface() {
  const engine::Canvas* own = gameObject().GetComponent<engine::Canvas>();
  if (!freeModeInterface || own == nullptr) return;
  const bool underPanelHere = !drivingShown_ && !FreeModePanelShown();
  freeModeInterface->sortOrder = underPanelHere ? own->sortOrder - 1 : freeModeOrder_;
}

void UIManager::EnableCarControlls() {
  if (auto* player = world()->FindObjectOfType<PlayerController>()) {
    engine::GameObject& vehicle = player->gameObject();
    vehicle.transform().SetPosition(vehicle.transform().position() + engine::Vec3{0, kHandBackLift, 0});
    if (auto* body = vehicle.GetComponent<engine::Rigidbody>()) body->isKinematic = false;
    if (engine::GameObject* collision = vehicle.Find(objects::kCollision)) collision->SetActive(true);
    vehicle.SetParent(nullptr);
    if (auto* controller = vehicle.GetComponent<engine::VehicleController>()) controller->canControl = true;
  }
  istasktimerStart = false;
  SetShown(VehicleControlsPanel, true);
  if (soundController) soundController->GreetingSound(-1);
}

bool UIManager::failureShown() const {
  return (TimeImg && TimeImg->activeSelf()) || (crashedImg && crashedImg->activeSelf());
}

void UIManager::TaskTimerShow() { SetShown(VehicleControlsPanel, false); }

void UIManager::VideoPopUpDelay() { Invoke(&UIManager::WatchVideoPopUpShow, kCrashPopUpDelay); }

void UIManager::WatchVideoPopUpShow() {
  SetShown(crashPopUp, true);
  SetShown(vehiclesBtn, false);
}

void UIManager::DelayPopUpShow(const std::string& val, float timeVal) {
  Invoke(val, timeVal);
  engine::LogInfo("GameOver");
}

void UIManager::GameOver() {
  if (isGameOver) return;
  isGameOver = true;
  world()->time().timeScale = 0.0f;
  SetShown(gameOver, true);
  if (soundController) soundController->GameOverSound();
  // The vehicle may have been activated after this manager was created.
  if (!vehicleCamera) vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
  if (vehicleCamera) vehicleCamera->CameraSwitch();
  engine::Prefs::SetInt(keys::kIsPlayerDieOnce, 0);
  isPlayerDieOnce = true;
  if (RateUS_Popup::instance) RateUS_Popup::instance->CheckRateUS();
  Constants::SetFirstLevelPlayed();
  SendEvent(EventName::OnGameFail);
}

void UIManager::LevelComplete() {
  world()->time().timeScale = 0.0f;
  SetShown(levelComplete, true);
  if (soundController) soundController->LevelCompleteSound();
  Constants::SetFirstLevelPlayed();
  SendEvent(EventName::OnGameComplete);
}

void UIManager::GamePause() {
  // The main camera stays on: the city stands still behind the dimmed panel. A black
  // screen there reads as a crash, and without the camera's listener every spatial
  // sound (far-off traffic too) would be heard as if beside the player.
  world()->time().timeScale = 0.0f;
  SetShown(pause, true);
  SendEvent(EventName::OnGamePause);
}

void UIManager::MainCamStatus(bool val) { SetShown(mainCam, val); }

void UIManager::ShowHelp() {
  world()->time().timeScale = 0.0f;
  SetShown(helpMenu, true);
}

void UIManager::CloseHelp() {
  world()->time().timeScale = 1.0f;
  SetShown(helpMenu, false);
}

void UIManager::InstantiatePopUp(engine::GameObject* obj) {
  if (obj == nullptr) {
    engine::LogWarning("UIManager.InstantiatePopUp: no object to copy");
    return;
  }
  world()->Instantiate(*obj, &gameObject());
}

void UIManager::PopUpShow_TaskDesciptionPanel(int val, const std::string& des) {
  if (taskDesPanel) {
    taskDesPanel->SetEnabled(true);
    taskDesPanel->Play(val == 1);
  }
  if (msgTaskDoing) msgTaskDoing->text = des;
}

void UIManager::CurrentTaskMsg(const std::string& val) {
  engine::LogInfo("index = " + std::to_string(counterOfTaskDone));
  if (!gameTotalTask_txt) return;
  gameTotalTask_txt->text = val;
  gameTotalTask_txt->color = engine::Color::White();
}

void UIManager::SkipToContinueClick() {
  if (istasktimerStart && Constants::GetTotalCash() > kTaskSkipCost) {
    localtasktimer = 0;
    Constants::ConsumeTotalCash(kTaskSkipCost);
    return;
  }
  engine::LogInfo("popup show not enough cash");
}

}  // namespace limo
