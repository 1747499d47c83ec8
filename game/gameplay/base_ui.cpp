#include "game/gameplay/base_ui.h"

namespace limo {

LIMO_REGISTER(BaseUI)
void BaseUI::Reflect(engine::TypeBuilder<BaseUI>& t) {
  t.Method("Replay", &BaseUI::Replay)
      .Method("Home", &BaseUI::Home)
      .Method("Resume", &BaseUI::Resume)
      .Method("VehicleSettingsClicked", &BaseUI::VehicleSettingsClicked);
}

void BaseUI::Start() {}
void BaseUI::Replay() {}
void BaseUI::Home() {}
void BaseUI::Resume() {}
void BaseUI::VehicleSettingsClicked() {}

}  // namespace limo
