// The run-time selection (mission mode, level, stars) and the mode of play are
// process-wide: a test that changes them holds a SelectionScope, which puts back on
// destruction what they were when it was made.
#pragma once

#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"

namespace limo::testing {

class SelectionScope {
 public:
  SelectionScope() = default;
  /// Also selects career mode with `missionMode` and `level`.
  SelectionScope(int missionMode, int level) {
    Constants::gameMode = GameMode::Career;
    UIController::SelectedMissionMode = missionMode;
    UIController::SelectedLevel = level;
  }
  ~SelectionScope() {
    Constants::gameMode = mode_;
    UIController::SelectedMissionMode = missionMode_;
    UIController::SelectedLevel = level_;
    UIController::LevelStar = stars_;
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

 private:
  GameMode mode_ = Constants::gameMode;
  int missionMode_ = UIController::SelectedMissionMode;
  int level_ = UIController::SelectedLevel;
  int stars_ = UIController::LevelStar;
};

}  // namespace limo::testing
