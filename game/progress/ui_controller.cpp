#include "game/progress/ui_controller.h"

namespace limo {

int UIController::SelectedMissionMode = 1;
int UIController::SelectedLevel = 1;
int UIController::LevelStar = 1;

LIMO_REGISTER(UIController)
void UIController::Reflect(engine::TypeBuilder<UIController>& t) { t.Field("totalCash", &UIController::totalCash); }

}  // namespace limo
