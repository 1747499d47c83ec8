// The end state of a race run, for the headless runner, end-to-end tests and
// determinism checks. The screen in front of the player is "RaceFinished" once the
// finish menu shows its result, "RaceOver" while the end menu shows (the car left the
// course or ran out of chances), "RacePaused" on the pause menu, else "Racing".
#pragma once

#include <string>

namespace engine {
class World;
}  // namespace engine

namespace limo {

class Kov_IngameUiControl;

/// The race overlay of `world`'s scene, or null when the scene is not a race.
Kov_IngameUiControl* RaceOverlay(engine::World& world);
/// See the top of this file.
std::string RaceScreen(const Kov_IngameUiControl& overlay);
/// The race is finished with its rewards paid, or over.
bool RaceHasEnded(const Kov_IngameUiControl& overlay);
/// One JSON object, keys in this order: scene, screen, raceTime (seconds to the
/// hundredth: the finish time, else the time so far), bestTime (saved, 0 for none),
/// coins (saved "TotalCoins"), vehicle (the car shown), checkpoints (passed), chances
/// (left), resets (times the car was put back), position ([x, y, z] to the centimetre),
/// and while a ghost drives, ghost: {time (of its run), gap (at the last checkpoint),
/// position}.
std::string RaceEndStateJson(engine::World& world, const Kov_IngameUiControl& overlay);

}  // namespace limo
