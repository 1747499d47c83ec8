/*
 * Carries out the button presses of the in-game panels. Start looks up the sound controller and UI
 * manager once, and the handlers carry on without either, leaving out the click or the camera
 * switch. Replay, Home and Resume each put the time scale back to 1, so play does not stay frozen
 * after the panel.
 */
#include "game/gameplay/base_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(BaseUI)
void BaseUI::Reflect(engine::TypeBuilder<BaseUI>& t) {
  t.Method("Replay", &BaseUI::Replay)
      .Method("Home", &BaseUI::Home)
      .Method("Resume", &BaseUI::Resume)
      .Method("VehicleSettingsClicked", &BaseUI::VehicleSettingsClicked);
}

void BaseUI::Start() {
  soundController = world()->FindObjectOfType<SoundController>();
  uiManager = world()->FindObjectOfType<UIManager>();
}

void BaseUI::Replay() {
  if (soundController) soundController->ButtonSoundPlay();
  world()->time().timeScale = 1.0f;
  engine::SceneManager::Of(*world()).ReloadScene();
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(EventName::OnReplayButton);
}

void BaseUI::Home() {
  if (soundController) soundController->ButtonSoundPlay();
  world()->time().timeScale = 1.0f;
  engine::SceneManager::Of(*world()).LoadScene(scenes::kMainMenu);
}

void BaseUI::Resume() {
  if (soundController) soundController->ButtonSoundPlay();
  // A missing manager costs only the camera switch: time still restarts and the panel still
  // closes.
  if (uiManager) {
    uiManager->MainCamStatus(true);
  } else {
    engine::LogWarning("BaseUI on '" + name() + "': no UI manager to switch the main camera back on");
  }
  world()->time().timeScale = 1.0f;
  gameObject().SetActive(false);
}

void BaseUI::VehicleSettingsClicked() {
  // Searched for again instead of relying on Start, so the button also works before Start has run;
  // the result replaces the one Resume uses.
  uiManager = world()->FindObjectOfType<UIManager>();
  if (uiManager && uiManager->controlSettings) uiManager->controlSettings->SetActive(true);
}

}  // namespace limo
