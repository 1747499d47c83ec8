#include "game/menus/coin_flow_return.h"

#include "game/gameplay/scene_refs.h"
#include "game/menus/main_menu_screens.h"

namespace limo {

LIMO_REGISTER(CoinFlowReturn)
void CoinFlowReturn::Reflect(engine::TypeBuilder<CoinFlowReturn>& t) {
  t.Field("coinFlow", &CoinFlowReturn::coinFlow).Field("hub", &CoinFlowReturn::hub);
}

void CoinFlowReturn::Start() {
  // The coin-shop switcher resets the screen to its main screen as it starts.
  if (MainMenuScreens::currentScreen != MenuScreens::loadingmenu) return;
  SetShown(hub, false);
  SetShown(coinFlow, true);
}

}  // namespace limo
