/*
 * Redraws the lucky race at each enable and shows the result twice, as a line of text and as a
 * marker, both from the same number.
 */
#include "game/menus/lucky_level_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/coin_keys.h"
#include "game/progress/lucky_race.h"

namespace limo {

LIMO_REGISTER(LuckyLevelPanel)
void LuckyLevelPanel::Reflect(engine::TypeBuilder<LuckyLevelPanel>& t) {
  t.Field("statusText", &LuckyLevelPanel::statusText).Field("raceMarkers", &LuckyLevelPanel::raceMarkers);
}

std::string LuckyLevelPanel::StatusText(int lucky) {
  if (lucky != 0) return "RACE " + std::to_string(lucky) + "  +" + std::to_string(LuckyRace::kBonusCoins) + " COINS";
  // Nothing was drawn: a race whose flag is not 1 still has its bonus to win but is not open yet,
  // so the line asks for a win.
  for (int race = 1; race <= coin_keys::kRaceCount; ++race) {
    if (engine::Prefs::GetInt(coin_keys::LuckyLevelKey(race), 0) != 1) return "WIN A NEW RACE FOR A LUCKY BONUS";
  }
  return "ALL LUCKY BONUSES WON";
}

void LuckyLevelPanel::OnEnable() {
  const int lucky = LuckyRace::Choose(world()->random());
  if (statusText) statusText->SetText(StatusText(lucky));
  // Race 3 lights index 2; 0 matches no index, so every marker is hidden.
  for (std::size_t i = 0; i < raceMarkers.size(); ++i) SetShown(raceMarkers[i], static_cast<int>(i) + 1 == lucky);
}

}  // namespace limo
