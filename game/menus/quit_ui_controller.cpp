/*
 * Answers the two buttons of a quit panel: both sound through a controller looked up in Start,
 * then yes quits the world and no releases unused assets.
 */
#include "game/menus/quit_ui_controller.h"

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "game/audio/sound_controller.h"

namespace limo {

LIMO_REGISTER(QuitUIController)
void QuitUIController::Reflect(engine::TypeBuilder<QuitUIController>& t) {
  t.Field("clickClip", &QuitUIController::clickClip)
      .Method("YesPressed", &QuitUIController::YesPressed)
      .Method("NoPressed", &QuitUIController::NoPressed);
}

// Keeping the result spares a search of the scene on each press.
void QuitUIController::Start() { soundController = world()->FindObjectOfType<SoundController>(); }

void QuitUIController::YesPressed() {
  if (soundController) soundController->ButtonSoundPlay();
  world()->Quit();
}

void QuitUIController::NoPressed() {
  if (soundController) soundController->ButtonSoundPlay();
  engine::AssetLibrary::Get().ReleaseUnused();
}

}  // namespace limo
