/*
 * Turns the state of a race scene into a screen name and a line of JSON. RaceScreen decides the
 * name from the overlay alone, and both RaceHasEnded and the report build on it, so they cannot
 * disagree. The report gathers the rest from the course, the car controller, the saved preferences
 * and the ghost, and gives a fallback value when one of those objects is absent.
 */
#include "game/gameplay/race_report.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/json_line.h"
#include "engine/store/store.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/race_course.h"
#include "game/gameplay/race_ghost.h"
#include "game/progress/coin_keys.h"

namespace limo {

namespace {
bool Showing(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }
// Widened to double before rounding, so 12.34f comes out as 12.34 without the float's stray
// digits.
double Hundredths(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

Kov_IngameUiControl* RaceOverlay(engine::World& world) { return world.FindObjectOfType<Kov_IngameUiControl>(); }

// The order of the tests sets the priority: a finished race wins over an open end menu, and that
// over a pause.
std::string RaceScreen(const Kov_IngameUiControl& overlay) {
  if (overlay.finished()) return "RaceFinished";
  if (Showing(overlay.gameendmenuparent)) return "RaceOver";
  if (overlay.paused()) return "RacePaused";
  return "Racing";
}

bool RaceHasEnded(const Kov_IngameUiControl& overlay) {
  const std::string screen = RaceScreen(overlay);
  return screen == "RaceFinished" || screen == "RaceOver";
}

std::string RaceEndStateJson(engine::World& world, const Kov_IngameUiControl& overlay) {
  const RaceCourse* course = world.FindObjectOfType<RaceCourse>();
  engine::JsonLine out;
  out.Set("scene", world.sceneName).Set("screen", RaceScreen(overlay));
  // A finished race reports the time the overlay stored; otherwise the course's clock is read, or
  // 0 without a course.
  out.Set("raceTime", Hundredths(overlay.finished() ? overlay.currentRaceTime
                                                    : (course != nullptr ? course->raceTime() : 0.0f)));
  out.Set("bestTime", Hundredths(engine::Prefs::GetFloat(coin_keys::BestTimeKey(world.sceneName), 0.0f)));
  out.Set("coins", engine::Prefs::GetInt(coin_keys::kTotalCoins, 0));
  const GameController* cars = world.FindObjectOfType<GameController>();
  out.Set("vehicle", cars != nullptr ? cars->selectedCar() : 0);
  out.Set("checkpoints", course != nullptr ? course->passed() : 0);
  out.Set("chances", overlay.chancesCount);
  out.Set("resets", course != nullptr ? course->resets() : 0);
  // Without a course or car this keeps its default value, so the key is still written.
  engine::Vec3 at;
  if (const engine::GameObject* car = course != nullptr ? course->car() : nullptr) at = car->transform().position();
  out.Set("position", {Hundredths(at.x), Hundredths(at.y), Hundredths(at.z)});
  // RaceGhost::Start sets the ghost car together with the flag behind shown(), which is why
  // shown() is tested before the car is used.
  if (const RaceGhost* ghost = world.FindObjectOfType<RaceGhost>(); ghost != nullptr && ghost->shown() != nullptr) {
    const engine::Vec3 g = ghost->ghostCar()->transform().position();
    engine::JsonLine shown;
    shown.Set("time", Hundredths(ghost->shown()->time)).Set("gap", Hundredths(ghost->lastGap()));
    shown.Set("position", {Hundredths(g.x), Hundredths(g.y), Hundredths(g.z)});
    out.Set("ghost", shown);
  }
  return out.Text();
}

}  // namespace limo
