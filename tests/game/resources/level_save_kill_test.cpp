// A level's result is saved whole: a process killed at any moment of the level-complete
// settlement leaves either all of it (stars, unlock, cash, score) or none of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/resources/level_complete_ui.h"
#include "support/temp_folder.h"

namespace {

using limo::LevelCompleteUI;
using limo::LevelSelection;

// The child: settles level 1 over and over on the store at `path`, one panel a frame,
// after telling the parent through `ready` that the first settlement is about to begin.
[[noreturn]] void SettleForever(const std::filesystem::path& path, int ready) {
  std::unique_ptr<engine::Store> store = engine::OpenSqliteStore(path, nullptr);
  if (store == nullptr) _exit(3);
  engine::Prefs::Use(store.get());
  engine::World world({.store = store.get()});
  limo::UIController::SelectedMissionMode = 1;
  limo::UIController::SelectedLevel = 1;
  LevelSelection::Initialize();
  const char byte = 1;
  if (write(ready, &byte, 1) != 1) _exit(4);
  for (;;) {
    engine::GameObject* panel = world.CreateObject("LevelComplete");
    panel->AddComponent<LevelCompleteUI>();
    world.Step(1.0f / 60.0f);
    world.Destroy(panel);
  }
}

TEST(LevelSaveKillTest, AKillAtAnyMomentOfTheSettlementNeverLeavesCashWithoutTheScore) {
  limo::testing::TempFolder folder;
  const std::filesystem::path path = folder / "settings.db";
  std::mt19937 random(14);
  constexpr int kRounds = 200;
  int settlements = 0;
  for (int round = 0; round < kRounds; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(pipeEnds[0]);
      SettleForever(path, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char byte = 0;
    const bool started = read(pipeEnds[0], &byte, 1) == 1;
    close(pipeEnds[0]);
    // Up to a few settlements long, so that most kills land inside or between them.
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child could not open the store, status " << status;

    std::unique_ptr<engine::Store> store = engine::OpenSqliteStore(path, nullptr);
    ASSERT_NE(store, nullptr);
    const int cash = store->GetInt("TotalCash");
    ASSERT_EQ(cash, store->GetInt("TotalScore")) << "round " << round;
    ASSERT_EQ(cash % LevelCompleteUI::kLevelBonus, 0) << "round " << round;
    settlements = cash / LevelCompleteUI::kLevelBonus;
    if (settlements > 0) {
      ASSERT_EQ(store->GetInt(LevelSelection::UnlockKey(1)), 2) << "round " << round;
      ASSERT_GE(store->GetInt(LevelSelection::StarsKey(1, 1)), 2) << "round " << round;
    }
  }
  EXPECT_GT(settlements, kRounds / 4) << "the kills should come mostly after some settlements";
}

}  // namespace
