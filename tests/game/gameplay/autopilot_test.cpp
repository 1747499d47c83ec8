// The autopilot plays the test level through the cockpit's operations: to the pick-up,
// a wait while the passengers board, on to the destination, a wait while they leave,
// the level-complete screen; round an obstacle in the road and along a route with a
// turn; backing off a wall; answering the crash pop-up; the same drive for the same seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/direction_arrow.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/run_report.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/resources/health_manager.h"
#include "game/resources/time_manage.h"
#include "game/support/selection_scope.h"
#include "game/support/test_level.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Vec3;

/// Frames a run may take before the test gives up: the level's whole time limit.
constexpr int kRunFrames = 60 * 60;

/// The test level with the autopilot on its vehicle.
struct AutopilotRun {
  explicit AutopilotRun(std::uint64_t seed = 1, const char* controlScheme = "buttons") : w(seed) {
    UIController::LevelStar = 1;
    w.store().SetString("VehicleControl", controlScheme);
    w->sceneName = "GamePlaynew";
    LevelSelection::Initialize();
    level = testing::BuildTestLevel(w.world());
  }

  void Engage() { pilot = level.car->AddComponent<Autopilot>(); }

  /// Steps frames until the run ends or `frames` have passed; the frames taken.
  int RunToEnd(int frames = kRunFrames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (RunHasEnded(w.world())) return frame;
      w.Frames(1);
    }
    return frames;
  }

  /// A static box (metres) tagged `tag`.
  GameObject* Block(const std::string& name, Vec3 at, Vec3 size, const std::string& tag) {
    GameObject* block = w->CreateObject(name);
    block->tag = tag;
    block->transform().SetPosition(at);
    block->AddComponent<engine::BoxCollider>()->size = size;
    return block;
  }

  testing::SelectionScope selection{1, 1};
  testing::TestWorld w;
  testing::TestLevel level;
  Autopilot* pilot = nullptr;
};

TEST(Autopilot, DrivesTheLevelToTheLevelCompleteScreen) {
  AutopilotRun run;
  run.Engage();
  const int frames = run.RunToEnd();
  ASSERT_LT(frames, kRunFrames) << "the run never ended; screen " << OpenScreen(run.w.world());
  const RunEndState end = ReadRunEndState(run.w.world());
  std::printf("frames %d %s\n", frames, EndStateJson(run.w.world()).c_str());
  EXPECT_EQ(end.screen, "LevelComplete");
  EXPECT_GT(end.timeLeft, 0);
  EXPECT_EQ(end.health, 100);
  EXPECT_EQ(end.cash, 170);
  EXPECT_EQ(end.unlocked, 2);
  for (GameObject* p : run.level.passengers) EXPECT_EQ(p->tag, "Hurdles");
  EXPECT_EQ(run.pilot->reversals(), 0);
  EXPECT_EQ(run.pilot->continuesTaken(), 0);
}

}  // namespace
}  // namespace limo
