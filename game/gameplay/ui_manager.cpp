#include "game/gameplay/ui_manager.h"

namespace limo {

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

void UIManager::Awake() {}
void UIManager::Start() {}
void UIManager::ControlsSettingsPopUp() {}
void UIManager::EnableCarControlls() {}
void UIManager::TaskTimerShow() {}
void UIManager::VideoPopUpDelay() {}
void UIManager::WatchVideoPopUpShow() {}
void UIManager::DelayPopUpShow(const std::string&, float) {}
void UIManager::GameOver() {}
void UIManager::LevelComplete() {}
void UIManager::GamePause() {}
void UIManager::MainCamStatus(bool) {}
void UIManager::ShowHelp() {}
void UIManager::CloseHelp() {}
void UIManager::InstantiatePopUp(engine::GameObject*) {}
void UIManager::PopUpShow_TaskDesciptionPanel(int, const std::string&) {}
void UIManager::CurrentTaskMsg(const std::string&) {}
void UIManager::SkipToContinueClick() {}

}  // namespace limo
