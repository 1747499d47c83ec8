/*
 * Paces a loading panel by frames; the gameplay scene is asked for only after the player presses
 * continue. Enabling the panel arms the fill, Update advances it and, once it is full, swaps the
 * bar for the button, whose press starts a coroutine that loads the scene. The static gameplay()
 * is a separate route that needs no panel: it loads the scene named in levelSelection::levelName,
 * so a level has to be chosen before it is called.
 */
#include "game/menus/loading.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/level_selection_screen.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {

LIMO_REGISTER(Loading)
void Loading::Reflect(engine::TypeBuilder<Loading>& t) {
  t.Field("ProgressBarSlider", &Loading::ProgressBarSlider)
      .Field("ProgressBarPanel", &Loading::ProgressBarPanel)
      .Field("continueBtn", &Loading::continueBtn)
      .Field("freemode", &Loading::freemode)
      .Field("careerMode", &Loading::careerMode)
      .Field("levelNo", &Loading::levelNo)
      .Method("LevelNoHeadingUpdateUI", &Loading::LevelNoHeadingUpdateUI)
      .Method("ContinueBtnClicked", &Loading::ContinueBtnClicked);
}

void Loading::OnEnable() {
  isProgBarStart = true;
  const bool freeMode = Constants::gameMode == GameMode::Free;
  SetShown(freemode, freeMode);
  SetShown(careerMode, !freeMode);
}

void Loading::Start() {
  soundController = world()->FindObjectOfType<SoundController>();
  LevelNoHeadingUpdateUI();
}

void Loading::Update() {
  // The flag ends the fill once the button has been offered. A bar still full from an earlier
  // opening stands at exactly 1, not above it, so after OnEnable sets the flag again it passes
  // this check, is clamped back to 1 and offers the button on the first update.
  if (!ProgressBarSlider || !isProgBarStart || ProgressBarSlider->fillAmount > 1.0f) return;
  ProgressBarSlider->fillAmount = engine::Clamp01(ProgressBarSlider->fillAmount + kFillPerFrame);
  engine::LogDebug("Scene Loading Update");
  if (ProgressBarSlider->fillAmount >= 1.0f) {
    isProgBarStart = false;
    SetShown(continueBtn, true);
    SetShown(ProgressBarPanel, false);
  }
}

void Loading::LevelNoHeadingUpdateUI() {
  if (!levelNo) return;
  levelNo->SetText(Constants::gameMode == GameMode::Free
                       ? std::string(kFreeRoamHeading)
                       : UIController::LevelTitle(UIController::SelectedMissionMode, UIController::SelectedLevel));
}

void Loading::ContinueBtnClicked() {
  StartCoroutine(WaitForDelay());
  if (soundController) soundController->ButtonSoundPlay();
}

engine::Task Loading::WaitForDelay() {
  co_await engine::WaitForSeconds{kContinueDelay};
  engine::SceneManager::Of(*world()).LoadScene(scenes::kGamePlay);
  engine::LogDebug("WaitForDelay Scene Loading Update");
}

LIMO_REGISTER(LoadingRotation)
void LoadingRotation::Reflect(engine::TypeBuilder<LoadingRotation>& t) { t.Field("LoadinBg", &LoadingRotation::LoadinBg); }

void LoadingRotation::Update() {
  if (LoadinBg) LoadinBg->transform().Rotate({0, 0, kTurnPerFrame});
}

void LoadingRotation::gameplay(engine::World& world) {
  // Sent before the name is checked, so the event goes out even when no level is chosen and
  // nothing loads.
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(EventName::OnLoading);
  if (levelSelection::levelName.empty()) {
    engine::LogWarning("LoadingRotation: no level scene has been chosen to load");
    return;
  }
  engine::SceneManager::Of(world).LoadSceneAsync(levelSelection::levelName);
}

}  // namespace limo
