#include "game/menus/lucky_level_panel.h"

#include <string>

#include "engine/core/world.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/lucky_race.h"

namespace limo {

LIMO_REGISTER(LuckyLevelPanel)
void LuckyLevelPanel::Reflect(engine::TypeBuilder<LuckyLevelPanel>& t) {
  t.Field("statusText", &LuckyLevelPanel::statusText).Field("raceMarkers", &LuckyLevelPanel::raceMarkers);
}

void LuckyLevelPanel::OnEnable() {
  const int lucky = LuckyRace::Choose(world()->random());
  if (statusText) {
    statusText->SetText(lucky == 0 ? "WIN A NEW RACE FOR A LUCKY BONUS"
                                   : "RACE " + std::to_string(lucky) + "  +" +
                                         std::to_string(LuckyRace::kBonusCoins) + " COINS");
  }
  for (std::size_t i = 0; i < raceMarkers.size(); ++i) SetShown(raceMarkers[i], static_cast<int>(i) + 1 == lucky);
}

}  // namespace limo
