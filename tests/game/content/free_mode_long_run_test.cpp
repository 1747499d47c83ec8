// Ten minutes of free mode in the real gameplay scene, driven by the autopilot: rides
// come one after another, nothing complains, the car never stands for a whole minute,
// and the memory in use stays flat once the city is loaded. (The free-mode benchmark
// plays half an hour in the release build.)
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/run_report.h"
#include "game/progress/constants.h"
#include "support/test_world.h"
#include "tests/game/support/selection_scope.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count: its allocator keeps freed blocks aside for a while,
// which the C library's figures would count as in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

/// Bytes the program holds in allocations now (not what the allocator keeps aside).
std::size_t BytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST(FreeModeLongRun, TenMinutesOfRidesWithoutAStopAComplaintOrGrowth) {
  limo::testing::SelectionScope selection(1, 1);
  limo::Constants::gameMode = limo::GameMode::Free;
  const fs::path content = fs::path(LIMO_SOURCE_DIR) / "content";
  const fs::path previousRoot = engine::AssetLibrary::Get().contentRoot();
  engine::AssetLibrary::Get().SetContentRoot(content);
  {
    limo::testing::TestWorld w;
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    engine::SceneManager& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(content);
    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow("GamePlaynew", error)) << error;
    auto* player = w->FindObjectOfType<limo::PlayerController>();
    ASSERT_NE(player, nullptr);
    player->gameObject().AddComponent<limo::Autopilot>();

    constexpr int kMinutes = 10;
    constexpr int kFramesPerMinute = 60 * 60;
    std::size_t settled = 0;
    engine::Vec3 last = player->transform().position();
    for (int minute = 1; minute <= kMinutes; ++minute) {
      w.Frames(kFramesPerMinute);
      const engine::Vec3 now = player->transform().position();
      EXPECT_GT(std::hypot(now.x - last.x, now.z - last.z), 20.0f) << "the car stood still in minute " << minute;
      last = now;
      // The first minutes load what the city draws on first sight; from then on the
      // memory in use stays where it is.
      if (minute == 3) settled = BytesInUse();
    }
    const std::size_t end = BytesInUse();
    EXPECT_LT(end, settled + (8u << 20)) << "memory in use grew from " << settled << " to " << end << " bytes";

    const limo::RunEndState state = limo::ReadRunEndState(w.world());
    EXPECT_GE(state.rides, 4) << limo::EndStateJson(w.world());
    EXPECT_GT(state.fuel, 0) << "the tank ran dry";
    std::string complaints;
    for (const engine::LogLine& line : w.log().lines()) {
      if (line.level >= engine::LogLevel::Warning) complaints += line.text + "\n";
    }
    EXPECT_EQ(complaints, "");
  }
  engine::AssetLibrary::Get().SetContentRoot(previousRoot);
}

}  // namespace
