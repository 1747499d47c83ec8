/*
 * Swaps the credits screen for the main screen when its button reports "Back", then plays the
 * click. The screens are plain scene references, and no current screen value is touched.
 */
#include "game/menus/credits_menu.h"

#include "game/gameplay/scene_refs.h"
#include "game/menus/menu_click.h"

namespace limo {

LIMO_REGISTER(CreditsMenu)
void CreditsMenu::Reflect(engine::TypeBuilder<CreditsMenu>& t) {
  t.Field("CreditsMenuParent", &CreditsMenu::CreditsMenuParent)
      .Field("MainMenuParent", &CreditsMenu::MainMenuParent)
      .Method("OnButtonClick", &CreditsMenu::OnButtonClick);
}

void CreditsMenu::OnButtonClick(const std::string& ButtonName) {
  if (ButtonName != "Back") return;
  SetShown(CreditsMenuParent, false);
  SetShown(MainMenuParent, true);
  PlayMenuClick();
}

}  // namespace limo
