#include "game/progress/level_selection.h"

#include <algorithm>

#include "engine/store/store.h"
#include "game/progress/ui_controller.h"

namespace limo {

using engine::Prefs;

std::string LevelSelection::UnlockKey(int missionMode) { return "MissionMode_" + std::to_string(missionMode); }

std::string LevelSelection::StarsKey(int missionMode, int level) {
  return "MissionModeStars_" + std::to_string(missionMode) + "_" + std::to_string(level);
}

void LevelSelection::Initialize() {
  std::string key = UnlockKey(UIController::SelectedMissionMode);
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, 1);
}

int LevelSelection::GetTotalUnlockLevels() { return Prefs::GetInt(UnlockKey(UIController::SelectedMissionMode), 0); }

void LevelSelection::SetTotalUnlockLevels() {
  int level = UIController::SelectedLevel;
  if (level < kLevelCount && level == GetTotalUnlockLevels()) {
    Prefs::SetInt(UnlockKey(UIController::SelectedMissionMode), level + 1);
  }
}

int LevelSelection::GetTotalStarsInEachLevel(int levelno) {
  return Prefs::GetInt(StarsKey(UIController::SelectedMissionMode, levelno), 0);
}

void LevelSelection::SetTotalStarsInEachLevel(int newVal) {
  int stored = GetTotalStarsInEachLevel(UIController::SelectedLevel);
  if (stored < UIController::LevelStar) {
    Prefs::SetInt(StarsKey(UIController::SelectedMissionMode, UIController::SelectedLevel),
                  std::min(stored + newVal, 3));
  }
}

}  // namespace limo
