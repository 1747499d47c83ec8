// Career progress per mission mode: unlocked levels and stars per level, keyed on the
// run-time selection of mission mode and level (UIController).
#pragma once

#include <string>

namespace limo {

class LevelSelection {
 public:
  /// The last level of every mission mode.
  static constexpr int kLevelCount = 10;

  /// Opens level 1 of the selected mission mode the first time its list is shown.
  static void Initialize();
  /// "MissionMode_" + mode: how many levels of the selected mode are playable.
  static int GetTotalUnlockLevels();
  /// Unlocks the next level when the selected level is the last unlocked one and not
  /// level 10; replaying an earlier level changes nothing.
  static void SetTotalUnlockLevels();
  /// Stars stored for `levelno` of the selected mission mode (0 to 3).
  static int GetTotalStarsInEachLevel(int levelno);
  /// Only when the stored stars of the selected level are below the run's star count:
  /// stores the stored stars plus `newVal`, at most 3.
  static void SetTotalStarsInEachLevel(int newVal);

  static std::string UnlockKey(int missionMode);
  static std::string StarsKey(int missionMode, int level);
};

}  // namespace limo
