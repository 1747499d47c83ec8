// The race overlay of a racing scene, as far as the player vehicle and the start point
// reach it: the finish hook, the out-of-bounds hook and the chances left.
//
// When it starts it names itself `Static`, records the time since the scene was loaded
// as the race's start, sets the time scale to 1 and marks its menu inactive.
// A finish saves the best time under "<scene name>_BestTime" (seconds, 0 = none), pays
// 100 coins into "TotalCoins" (200 more for a new best time, and the lucky race's bonus
// when this is the lucky race) and marks the scene's race finished under the key
// "<scene name>".
//
// Its buttons: pause (the pause menu, time stopped) and resume, restart (the scene
// again), next race (the following "LevelN" once this one is finished) and home (the
// main menu).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace limo {

/// Seconds as a race clock shows them: "m:ss.cc".
std::string RaceClock(float seconds);

class Kov_IngameUiControl : public engine::Behaviour {
  LIMO_COMPONENT(Kov_IngameUiControl, engine::Behaviour);

 public:
  /// Coins of every finish, the extra coins of a new best time, and the rewards shown.
  static constexpr int kFinishCoins = 100;
  static constexpr int kBestTimeCoins = 200;
  static constexpr int kRewardShown = 100;
  static constexpr int kBestRewardShown = 300;
  /// Seconds from the finish hook to the result, and from the result to the pause.
  static constexpr float kFinishDelay = 0.3f;
  static constexpr float kFinishPauseDelay = 1.5f;
  /// Seconds from the out-of-bounds hook to the pause.
  static constexpr float kEndPauseDelay = 1.0f;

  /// The overlay that started last.
  static engine::Ref<Kov_IngameUiControl> Static;

  engine::Ref<engine::GameObject> pausemenuparent;
  engine::Ref<engine::GameObject> gameendmenuparent;
  engine::Ref<engine::GameObject> gamefinishmenuparent;
  engine::Ref<engine::Text> reward_text;
  /// The finish menu's race time and best time, "m:ss.cc".
  engine::Ref<engine::Text> raceTimeText;
  engine::Ref<engine::Text> bestTimeText;
  /// The finish menu's next-race button, hidden after the last race.
  engine::Ref<engine::GameObject> nextButton;
  /// Restarts left; the start point takes one each time the car is put back.
  int chancesCount = 3;
  /// Seconds since the scene was loaded when the race started.
  float startTime = 0.0f;
  /// Seconds the finished race took.
  float currentRaceTime = 0.0f;
  /// The saved best time after the finish, seconds.
  float BestRaceTime = 0.0f;
  /// True while the end or finish menu is up.
  bool isMenuActive = false;

  /// The race was finished: applause, then GameFinish 0.3 s later. Runs once.
  void GameFinishMenuActive();
  /// Times the race, saves the best time and coins, shows the finish menu.
  void GameFinish();
  /// The car left the track: the end menu, the loops muted, the pause 1 s later.
  void gameend();
  /// Sets the time scale to 0 (scheduled by the two hooks).
  void FreezeTime();
  /// The pause menu and time stopped; nothing while a result menu is up.
  void PauseGame();
  /// Back to the race from the pause menu.
  void ResumeGame();
  /// Loads this race again.
  void RestartRace();
  /// Loads the next race (after "Level9": the main menu).
  void NextRace();
  /// Loads the main menu.
  void GoHome();

  /// GameFinish has run: the race time and the rewards are final.
  bool finished() const { return finished_; }
  /// The pause menu is up.
  bool paused() const { return paused_; }
  /// The finish set a new best time.
  bool newBest() const { return newBest_; }
  /// Coins the finish paid in all.
  int coinsPaid() const { return coinsPaid_; }

  void Start() override;

 private:
  void Load(const std::string& scene);

  bool finishDone_ = false;
  bool finished_ = false;
  bool newBest_ = false;
  bool paused_ = false;
  int coinsPaid_ = 0;
};

}  // namespace limo
