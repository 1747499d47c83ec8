// The end state of a run, read from the running scene and the saved progress: for the
// headless runner (`--until-end`), end-to-end tests and determinism checks.
//
// The screen in front of the player is, in order of precedence: "LevelComplete" or
// "GameOver" while that result screen shows (the UI manager's panels, or an active
// LevelCompleteUI / GameOverUI); else the name of the first open panel of the UI
// manager among the crash pop-up, the time-out and crash images, the pause, help and
// control-settings panels, the free-mode reward screen ("FreeModeReward"), the ride
// offer and the refill pop-up; else "Playing".
// A race scene reports its own end state instead (race_report.h).
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class World;
}  // namespace engine

namespace limo {

struct RunEndState {
  /// The loaded scene's name.
  std::string scene;
  /// "career" or "free".
  std::string mode;
  /// Mission mode (1 to 3) and level (1 to 10) of the run-time selection.
  int mission = 0;
  int level = 0;
  /// See the top of this file.
  std::string screen;
  /// Seconds left on the level timer (0 without one).
  float timeLeft = 0;
  /// The player vehicle's health in percent, rounded (0 without a vehicle).
  int health = 0;
  /// Saved cash.
  int cash = 0;
  /// Stars saved for the selected level of the selected mission mode.
  int stars = 0;
  /// Levels unlocked in the selected mission mode.
  int unlocked = 0;
  /// The total bonus the level-complete panel shows, or the total the free-mode reward
  /// screen shows (0 while neither is showing).
  int bonus = 0;
  /// Free mode: fuel units left in the tank (0 without one), and rides paid so far.
  float fuel = 0;
  int rides = 0;
  /// Where the player vehicle stands, world metres (the origin without a vehicle): two
  /// runs that drove differently end apart.
  engine::Vec3 position;
};

class UIManager;

/// The screen in front of the player (see the top of this file).
std::string OpenScreen(engine::World& world);
/// The same with the scene's UI manager already at hand (null when there is none):
/// while it holds both result panels, no search of the scene is needed, which matters
/// to a caller asking every frame.
std::string OpenScreen(engine::World& world, const UIManager* ui);
/// Everything the end state reports. The saved values are read through the store the
/// game's static accessors use.
RunEndState ReadRunEndState(engine::World& world);
/// One JSON object, keys in this order: scene, mode, mission, level, screen, timeLeft,
/// health, cash, stars, unlocked, bonus, in free mode fuel (to a tenth) and rides, then
/// position ([x, y, z] to the centimetre); a whole number of seconds is written as an
/// integer.
std::string EndStateJson(engine::World& world);
/// The game-over screen is showing, or the level-complete screen is and has paid its
/// bonus (it does so before the first frame after it opens), or the free-mode reward
/// screen is (it pays as it opens): the end state is final.
bool RunHasEnded(engine::World& world);
bool RunHasEnded(engine::World& world, const UIManager* ui);

}  // namespace limo
