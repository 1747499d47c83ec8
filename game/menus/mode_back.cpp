/*
 * Shows the screen behind the current one: only GameMode::Free picks the free screen, any other
 * value gets the career one, and nothing is hidden here.
 */
#include "game/menus/mode_back.h"

#include "game/gameplay/scene_refs.h"
#include "game/progress/constants.h"

namespace limo {

LIMO_REGISTER(ModeBack)
void ModeBack::Reflect(engine::TypeBuilder<ModeBack>& t) {
  t.Field("careerScreen", &ModeBack::careerScreen)
      .Field("freeScreen", &ModeBack::freeScreen)
      .Method("Back", &ModeBack::Back);
}

void ModeBack::Back() { SetShown(Constants::gameMode == GameMode::Free ? freeScreen : careerScreen, true); }

}  // namespace limo
