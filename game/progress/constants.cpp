#include "game/progress/constants.h"

#include <algorithm>

#include "engine/store/store.h"

namespace limo {

using engine::Prefs;

GameMode Constants::gameMode = GameMode::Career;
bool Constants::ShowAddAfterSplash = true;

bool Constants::isSoundOn() { return Prefs::GetInt("sound", 0) == 0; }
bool Constants::isMusicOn() { return Prefs::GetInt("music", 0) == 0; }
void Constants::setSound(int val) { Prefs::SetInt("sound", val); }
void Constants::setMusic(int val) { Prefs::SetInt("music", val); }

int Constants::GetTotalCash() { return Prefs::GetInt("TotalCash", 0); }
void Constants::SetTotalCash(int newVal) { Prefs::SetInt("TotalCash", AddWithoutWrap(GetTotalCash(), newVal)); }
void Constants::ConsumeTotalCash(int consumeCash) {
  const std::int64_t left = static_cast<std::int64_t>(GetTotalCash()) - consumeCash;
  Prefs::SetInt("TotalCash", static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max())));
}

int Constants::GetTotalScore() { return Prefs::GetInt("TotalScore", 0); }
void Constants::SetTotalScore(int newVal) { Prefs::SetInt("TotalScore", AddWithoutWrap(GetTotalScore(), newVal)); }

std::string Constants::GetVehicleControl() { return Prefs::GetString("VehicleControl", "buttons"); }
void Constants::SetVehicleControl(std::string_view newVal) { Prefs::SetString("VehicleControl", newVal); }

bool Constants::FirstLevelPlayed() { return engine::Prefs::GetInt(kFirstLevelPlayed, 0) != 0; }

void Constants::SetFirstLevelPlayed() { engine::Prefs::SetInt(kFirstLevelPlayed, 1); }

}  // namespace limo
