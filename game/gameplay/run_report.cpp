/*
 * Condenses the running scene and the saved progress into one record, which can be written out as
 * JSON, and tells whether the run is over. Outside races, both answers rest on OpenScreen, so the
 * order of its checks settles which screen is reported and when a run counts as ended. A race
 * overlay, where one is looked for and found, takes over with its own report before any of the
 * ordinary state is read. Nothing is cached between calls: the scene, the static instances and the
 * saved values are read afresh.
 */
#include "game/gameplay/run_report.h"

#include <cmath>


#include "engine/core/world.h"
#include "engine/scene/json_line.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/free_mode_success.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/race_report.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/resources/game_over_ui.h"
#include "game/resources/health_manager.h"
#include "game/resources/level_complete_ui.h"
#include "game/resources/refill_pop_up.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"

namespace limo {

namespace {

constexpr const char* kLevelCompleteScreen = "LevelComplete";
constexpr const char* kGameOverScreen = "GameOver";
constexpr const char* kPlayingScreen = "Playing";

// An empty reference counts as not showing, and so does a panel that is switched on beneath an
// inactive parent.
bool Showing(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

std::string OpenScreen(engine::World& world) { return OpenScreen(world, world.FindObjectOfType<UIManager>()); }

std::string OpenScreen(engine::World& world, const UIManager* ui) {
  // The result components are looked for in the scene only where the UI manager does
  // not hold that panel.
  const bool panelsKnown = ui != nullptr && ui->levelComplete && ui->gameOver;
  // Tested before game over, so level complete wins if both are up. One missing panel reference is
  // enough to make both component searches run.
  if ((ui != nullptr && Showing(ui->levelComplete)) ||
      (!panelsKnown && world.FindObjectOfType<LevelCompleteUI>() != nullptr)) {
    return kLevelCompleteScreen;
  }
  if ((ui != nullptr && Showing(ui->gameOver)) || (!panelsKnown && world.FindObjectOfType<GameOverUI>() != nullptr)) {
    return kGameOverScreen;
  }
  if (ui != nullptr) {
    // The order of this list is the precedence: with the crash image and the pause panel both
    // open, the crash image is reported. The answer is the scene object's own name, so renaming
    // the object changes the reported screen.
    for (const auto* panel : {&ui->crashPopUp, &ui->TimeImg, &ui->crashedImg, &ui->pause, &ui->helpMenu,
                              &ui->controlSettings, &ui->freeModeSuccess}) {
      if (Showing(*panel)) return (*panel)->name;
    }
  }
  // These two are reached through their static instances, so they are found without a UI manager
  // too.
  for (const engine::Behaviour* panel : {static_cast<const engine::Behaviour*>(FreeModeLevelSelection::instance.get()),
                                         static_cast<const engine::Behaviour*>(RefillPopUp::instance.get())}) {
    if (panel != nullptr && panel->gameObject().activeInHierarchy()) return panel->gameObject().name;
  }
  return kPlayingScreen;
}

RunEndState ReadRunEndState(engine::World& world) {
  RunEndState state;
  state.scene = world.sceneName;
  state.mode = GameModeName(Constants::gameMode);
  state.mission = UIController::SelectedMissionMode;
  state.level = UIController::SelectedLevel;
  state.screen = OpenScreen(world);
  if (TimeManage::instance) state.timeLeft = TimeManage::instance->remainingTime;
  if (const PlayerController* player = world.FindObjectOfType<PlayerController>()) {
    state.position = player->transform().position();
    // The test for a positive total keeps the division from meeting zero. 45 of 60 gives 75.
    if (const HealthManager* health = player->gameObject().GetComponent<HealthManager>();
        health != nullptr && health->totalHeath > 0) {
      state.health = static_cast<int>(std::lround(100.0f * health->currentHeath / health->totalHeath));
    }
  }
  state.cash = Constants::GetTotalCash();
  state.stars = LevelSelection::GetTotalStarsInEachLevel(UIController::SelectedLevel);
  state.unlocked = LevelSelection::GetTotalUnlockLevels();
  if (const LevelCompleteUI* panel = world.FindObjectOfType<LevelCompleteUI>()) state.bonus = panel->totalBonus;
  if (const RefillTank_Manager* tank = RefillTank_Manager::instance.get()) state.fuel = tank->remainingFuel;
  if (const UIManager* ui = world.FindObjectOfType<UIManager>(); ui != nullptr && ui->freeModeSuccess) {
    // The ride count is read even while the reward screen is hidden; its total replaces the level
    // panel's bonus only while it shows.
    if (const auto* reward = ui->freeModeSuccess->GetComponent<FreeModeSuccess>()) {
      state.rides = reward->paidRides;
      if (ui->freeModeSuccess->activeInHierarchy()) state.bonus = reward->paidTotal;
    }
  }
  return state;
}

std::string EndStateJson(engine::World& world) {
  if (const Kov_IngameUiControl* race = RaceOverlay(world)) return RaceEndStateJson(world, *race);
  const RunEndState state = ReadRunEndState(world);
  engine::JsonLine out;
  out.Set("scene", state.scene).Set("mode", state.mode).Set("mission", state.mission).Set("level", state.level);
  out.Set("screen", state.screen);
  if (state.timeLeft == std::floor(state.timeLeft)) {
    out.Set("timeLeft", static_cast<long>(state.timeLeft));
  } else {
    out.Set("timeLeft", state.timeLeft);
  }
  out.Set("health", state.health).Set("cash", state.cash).Set("stars", state.stars).Set("unlocked", state.unlocked);
  out.Set("bonus", state.bonus);
  if (Constants::gameMode == GameMode::Free) {
    // Rounded as a double: 12.34 becomes 123.4, then 123, then 12.3. A float 12.3 widened
    // afterwards would carry stray digits.
    out.Set("fuel", std::round(static_cast<double>(state.fuel) * 10.0) / 10.0).Set("rides", state.rides);
  }
  auto centimetres = [](float metres) { return std::round(static_cast<double>(metres) * 100.0) / 100.0; };
  out.Set("position", {centimetres(state.position.x), centimetres(state.position.y), centimetres(state.position.z)});
  return out.Text();
}

bool RunHasEnded(engine::World& world) { return RunHasEnded(world, world.FindObjectOfType<UIManager>()); }

bool RunHasEnded(engine::World& world, const UIManager* ui) {
  if (ui == nullptr) {
    // The overlay is looked for only without a UI manager, which spares callers that ask every
    // frame this search.
    if (const Kov_IngameUiControl* race = RaceOverlay(world)) return RaceHasEnded(*race);
  }
  const std::string screen = OpenScreen(world, ui);
  if (screen == kGameOverScreen) return true;
  // Asked of the panel itself, because OpenScreen may name a panel earlier in its order and
  // otherwise returns whatever name the object has.
  if (ui != nullptr && Showing(ui->freeModeSuccess)) return true;
  if (screen != kLevelCompleteScreen) return false;
  // The panel pays its bonus when it starts, before the next frame's updates: until then
  // the saved cash, stars and unlocks are not final.
  const LevelCompleteUI* panel = world.FindObjectOfType<LevelCompleteUI>();
  // A total of zero is taken as not yet paid. Without the component there is no payment to wait
  // for, so the run counts as ended.
  return panel == nullptr || panel->totalBonus != 0;
}

}  // namespace limo
