/*
 * Gives typed access to the saved switches, balances and steering scheme, with each default
 * supplied at the read. Nothing saved is cached here; only the mode and the splash flag live in
 * memory. The cash and score setters add to the saved value, while the other setters replace it.
 */
#include "game/progress/constants.h"

#include <algorithm>

#include "engine/store/store.h"
#include "game/progress/names.h"

namespace limo {

using engine::Prefs;

const char* GameModeName(GameMode mode) { return mode == GameMode::Free ? "free" : "career"; }

bool ParseGameMode(std::string_view name, GameMode& mode) {
  // Matching against GameModeName keeps reading and writing in step. A new mode needs adding both
  // here and there, where anything but Free is named "career".
  for (GameMode m : {GameMode::Career, GameMode::Free}) {
    if (name == GameModeName(m)) {
      mode = m;
      return true;
    }
  }
  return false;
}

GameMode Constants::gameMode = GameMode::Career;
bool Constants::ShowAddAfterSplash = true;

bool Constants::isSoundOn() { return Prefs::GetInt(keys::kSound, 0) == 0; }
bool Constants::isMusicOn() { return Prefs::GetInt(keys::kMusic, 0) == 0; }
void Constants::setSound(int val) { Prefs::SetInt(keys::kSound, val); }
void Constants::setMusic(int val) { Prefs::SetInt(keys::kMusic, val); }

int Constants::GetTotalCash() { return Prefs::GetInt(keys::kTotalCash, 0); }
void Constants::SetTotalCash(int newVal) { Prefs::SetInt(keys::kTotalCash, AddWithoutWrap(GetTotalCash(), newVal)); }
void Constants::ConsumeTotalCash(int consumeCash) {
  // Subtracting in 64 bits keeps a large negative amount from overflowing before the clamp. 300
  // less 500 gives -200, saved as 0.
  const std::int64_t left = static_cast<std::int64_t>(GetTotalCash()) - consumeCash;
  Prefs::SetInt(keys::kTotalCash, static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max())));
}

int Constants::GetTotalScore() { return Prefs::GetInt(keys::kTotalScore, 0); }
void Constants::SetTotalScore(int newVal) { Prefs::SetInt(keys::kTotalScore, AddWithoutWrap(GetTotalScore(), newVal)); }

std::string Constants::GetVehicleControl() { return Prefs::GetString(keys::kVehicleControl, "buttons"); }
void Constants::SetVehicleControl(std::string_view newVal) { Prefs::SetString(keys::kVehicleControl, newVal); }

}  // namespace limo
