// The gameplay scene on the real content, for the benchmarks that play it.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"

namespace limo::bench {

/// A fresh store, the selection of `level` of `mission`, the gameplay scene loaded and
/// the autopilot on the player's vehicle; false with `error` when the scene or the
/// vehicle is missing. `shown` false plays it as a headless run that takes no
/// screenshot does (World::shown).
class GameplayRun {
 public:
  GameplayRun(int level, engine::Store& store, int mission = 1, limo::GameMode mode = limo::GameMode::Career,
              bool shown = true) {
    limo::Constants::gameMode = mode;
    limo::UIController::SelectedMissionMode = mission;
    limo::UIController::SelectedLevel = level;
    engine::AssetLibrary::Get().SetContentRoot(LIMO_CONTENT_DIR);
    engine::Prefs::Use(&store);
    limo::LevelSelection::Initialize();
    world_ = std::make_unique<engine::World>(engine::WorldOptions{.seed = 1, .store = &store, .shown = shown});
  }
  ~GameplayRun() {
    world_.reset();
    limo::Constants::gameMode = limo::GameMode::Career;
    engine::Prefs::Use(nullptr);
  }
  GameplayRun(const GameplayRun&) = delete;
  GameplayRun& operator=(const GameplayRun&) = delete;

  engine::World& world() { return *world_; }

  bool Load(std::string& error) {
    engine::Input::Of(*world_).Feed(engine::InputEvent::Resize(engine::Screen::width(), engine::Screen::height()));
    if (!engine::SceneManager::Of(*world_).LoadSceneNow("GamePlaynew", error)) return false;
    limo::PlayerController* player = world_->FindObjectOfType<limo::PlayerController>();
    if (player == nullptr) {
      error = "the gameplay scene has no player vehicle";
      return false;
    }
    player->gameObject().AddComponent<limo::Autopilot>();
    return true;
  }

  /// Load(), or false with the benchmark skipped and the reason given.
  bool LoadOrSkip(benchmark::State& state) {
    std::string error;
    if (Load(error)) return true;
    state.SkipWithError(error.c_str());
    return false;
  }

 private:
  std::unique_ptr<engine::World> world_;
};

}  // namespace limo::bench
