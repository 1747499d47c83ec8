/*
 * Holds two splash behaviours that both end by loading the main menu scene. SpalshScreen gets
 * there by a timer set in Start or by pointer input polled in Update. SplashUI waits for a call to
 * SceneChange, which uses the colour and the flag that Start prepared.
 */
#include "game/menus/splash_screen.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/animator.h"
#include "game/audio/sound_controller.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(SpalshScreen)
void SpalshScreen::Reflect(engine::TypeBuilder<SpalshScreen>& t) {
  t.Field("logo", &SpalshScreen::logo).Method("loadMenuLevel", &SpalshScreen::loadMenuLevel);
}

void SpalshScreen::Start() {
  Invoke(&SpalshScreen::loadMenuLevel, kShowSeconds);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void SpalshScreen::Update() {
  const engine::Input& input = engine::Input::Of(*world());
  if (input.GetMouseButton(0)) loadMenuLevel();
  if (input.GetKey(engine::Key::Escape)) world()->Quit();
}

void SpalshScreen::loadMenuLevel() { engine::SceneManager::Of(*world()).LoadScene(scenes::kMainMenu); }

LIMO_REGISTER(SplashUI)
void SplashUI::Reflect(engine::TypeBuilder<SplashUI>& t) {
  t.Field("Loading_txt", &SplashUI::Loading_txt).Method("SceneChange", &SplashUI::SceneChange);
}

void SplashUI::Start() {
  // Taken before the player can continue, so SceneChange can undo a tint left by the label's
  // animation.
  if (Loading_txt) initialColor = Loading_txt->color;
  soundController = world()->FindObjectOfType<SoundController>();
  if (soundController) soundController->MenuMusicPlay();
  isSceneClicked = false;
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void SplashUI::SceneChange() {
  // Further presses while the menu loads end here, so the load is requested once.
  if (isSceneClicked) return;
  engine::SceneManager::Of(*world()).LoadScene(scenes::kMainMenu);
  if (Loading_txt) {
    // Disabled before the colour and text are set, since a running animator could overwrite them
    // again.
    if (auto* animator = Loading_txt->gameObject().GetComponent<engine::Animator>()) animator->SetEnabled(false);
    Loading_txt->color = initialColor;
    Loading_txt->SetText("Loading...");
  }
  isSceneClicked = true;
}

}  // namespace limo
