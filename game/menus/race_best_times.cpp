/*
 * Reads each race's saved time whenever the list is enabled and formats it for its label.
 */
#include "game/menus/race_best_times.h"

#include <cmath>
#include <cstdio>

#include "engine/store/store.h"
#include "game/progress/coin_keys.h"

namespace limo {

LIMO_REGISTER(RaceBestTimes)
void RaceBestTimes::Reflect(engine::TypeBuilder<RaceBestTimes>& t) {
  t.Field("bestTimeTexts", &RaceBestTimes::bestTimeTexts);
}

std::string RaceBestTimes::BestTimeText(float seconds) {
  // The negated comparison also catches NaN, which a plain "<= 0" test would let through.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return {};
  // Rounding to whole hundredths before splitting lets carries reach the minutes: 59.999 s becomes
  // 6000 and prints 1:00.00, not 0:60.00.
  const long hundredths = std::lround(static_cast<double>(seconds) * 100.0);
  char text[32];
  std::snprintf(text, sizeof text, "BEST %ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return text;
}

void RaceBestTimes::OnEnable() {
  for (std::size_t i = 0; i < bestTimeTexts.size(); ++i) {
    if (!bestTimeTexts[i]) continue;
    const std::string scene = coin_keys::RaceScene(static_cast<int>(i) + 1);
    bestTimeTexts[i]->SetText(BestTimeText(engine::Prefs::GetFloat(coin_keys::BestTimeKey(scene), 0.0f)));
  }
}

}  // namespace limo
