// A whole career ride on the test level, driven headless with the cockpit's operations:
// the countdown from ride start, the stop at the pick-up and the boarding walks, the
// drive through the rings and past the star, the stop at the destination and the walks
// out, and the level-complete screen with its bonus, saved cash, stars and unlock.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/resources/health_manager.h"
#include "game/resources/time_manage.h"
#include "game/support/test_level.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;

/// Frames allowed for each stretch of driving before the test gives up (20 s).
constexpr int kDrivingFrames = 1200;

class CareerRide : public ::testing::Test {
 protected:
  CareerRide()
      : mode(Constants::gameMode),
        missionMode(UIController::SelectedMissionMode),
        selectedLevel(UIController::SelectedLevel),
        stars(UIController::LevelStar) {
    Constants::gameMode = GameMode::Career;
    UIController::SelectedMissionMode = 1;
    UIController::SelectedLevel = 1;
    UIController::LevelStar = 1;
    // The level list opened level 1 when the player chose it.
    LevelSelection::Initialize();
    level = testing::BuildTestLevel(w.world());
  }
  ~CareerRide() override {
    Constants::gameMode = mode;
    UIController::SelectedMissionMode = missionMode;
    UIController::SelectedLevel = selectedLevel;
    UIController::LevelStar = stars;
  }

  /// Drives forward, steering back onto the road's centre line, until `arrived` holds;
  /// false when it never does.
  template <class Arrived>
  bool DriveUntil(Arrived arrived) {
    level.cockpit->CarAccelForward(1);
    for (int frame = 0; frame < kDrivingFrames; ++frame) {
      if (arrived()) return true;
      float x = level.car->transform().position().x;
      level.cockpit->CarSteer(engine::Clamp(-0.3f * x, -1.0f, 1.0f));
      w.Frames(1);
    }
    return arrived();
  }

  /// Copies of the star effect standing where the star was.
  int StarEffectsLeft() {
    int copies = 0;
    for (const auto& root : w.world().roots()) {
      if (root->alive() && root.get() != level.starEffect && root->name == level.starEffect->name &&
          engine::Distance(root->transform().position(), level.starPosition) < 1e-3f) {
        ++copies;
      }
    }
    return copies;
  }

  bool Boarded(int passenger) const { return !level.passengers[passenger]->activeSelf(); }

  testing::TestWorld w;
  testing::TestLevel level;

 private:
  GameMode mode;
  int missionMode;
  int selectedLevel;
  int stars;
};

TEST_F(CareerRide, FromThePickUpToTheLevelCompleteScreen) {
  // Scene load: the vehicle at the start, the ride in progress, the countdown running.
  EXPECT_TRUE(level.car->activeSelf());
  EXPECT_EQ(level.levelManager->currlevel.get(), level.ride);
  EXPECT_TRUE(level.timerDisplay->activeSelf());
  EXPECT_EQ(level.timerLabel->text, "60");
  w.Frames(1);

  // The drive to the pick-up; the countdown covers it.
  ASSERT_TRUE(DriveUntil([&] { return !level.pickUp->activeSelf(); })) << "the vehicle never reached the pick-up";
  const engine::Vec3 atPickUp = level.car->transform().position();
  EXPECT_FLOAT_EQ(atPickUp.x, testing::TestLevel::kPickUpSpot.x);
  EXPECT_FLOAT_EQ(atPickUp.z, testing::TestLevel::kPickUpSpot.z);
  EXPECT_TRUE(level.body->isKinematic);
  EXPECT_FALSE(level.collision->activeSelf());
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_FALSE(level.controller->canControl);
  EXPECT_TRUE(level.cockpit->isEndingPoint);
  EXPECT_TRUE(level.destination->activeSelf());
  EXPECT_LT(level.timer->remainingTime, 60);
  EXPECT_TRUE(level.timerDisplay->activeSelf());
  for (GameObject* p : level.passengers) {
    EXPECT_EQ(p->tag, "Untagged");
    EXPECT_TRUE(p->GetComponent<engine::Animator>()->GetBool("CanWalk"));
  }

  // Boarding: the pick-up frame took walk steps 1 and 2; step k falls k - 2 frames
  // later. Passengers 2, 5 and 10 m away get in at steps 51, 81 and 91.
  w.Frames(48);
  EXPECT_FALSE(Boarded(0));
  w.Frames(1);
  EXPECT_TRUE(Boarded(0));
  w.Frames(29);
  EXPECT_FALSE(Boarded(1));
  w.Frames(1);
  EXPECT_TRUE(Boarded(1));
  w.Frames(9);
  EXPECT_FALSE(Boarded(2));
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_TRUE(level.body->isKinematic);
  w.Frames(1);
  EXPECT_TRUE(Boarded(2));
  // The controls come back in the frame of the last boarding.
  EXPECT_TRUE(level.controls->activeSelf());
  EXPECT_FALSE(level.body->isKinematic);
  EXPECT_TRUE(level.collision->activeSelf());
  EXPECT_TRUE(level.controller->canControl);
  EXPECT_FALSE(level.cockpit->isEndingPoint);
  EXPECT_FLOAT_EQ(level.car->transform().position().y, atPickUp.y + 0.5f);

  // The drive to the destination, through the four rings and past the star.
  ASSERT_TRUE(DriveUntil([&] { return !level.timerDisplay->activeSelf(); })) << "the vehicle never reached the destination";
  const float timeLeft = level.timer->remainingTime;
  EXPECT_GT(timeLeft, 0);
  EXPECT_EQ(level.car->transform().position(), testing::TestLevel::kDropOffSpot);
  EXPECT_TRUE(level.body->isKinematic);
  EXPECT_TRUE(level.cockpit->isEndingPoint);
  EXPECT_EQ(UIManager::RingCrossingCounter, testing::TestLevel::kRings);
  for (const auto& ring : level.rings) EXPECT_FALSE(ring);
  EXPECT_FALSE(level.star);
  EXPECT_EQ(StarEffectsLeft(), 1);
  EXPECT_TRUE(UIManager::isStarCollect);
  EXPECT_EQ(UIController::LevelStar, 2);
  // The obstacle stands off the road: no hit, no game over.
  EXPECT_FLOAT_EQ(level.health->currentHeath, testing::TestLevel::kHealth);
  EXPECT_EQ(level.obstacle->tag, "Hurdles");

  // The walks out, one passenger per second.
  w.Seconds(0.5f);
  EXPECT_FALSE(level.passengers[0]->activeSelf());
  w.Seconds(1);
  EXPECT_TRUE(level.passengers[0]->activeSelf());
  EXPECT_FALSE(level.passengers[1]->activeSelf());
  w.Seconds(1);
  EXPECT_TRUE(level.passengers[1]->activeSelf());
  EXPECT_FALSE(level.passengers[2]->activeSelf());
  w.Seconds(1);
  EXPECT_TRUE(level.passengers[2]->activeSelf());
  EXPECT_FALSE(level.levelCompleteObject->activeSelf());
  w.Seconds(2);
  for (GameObject* p : level.passengers) EXPECT_EQ(p->tag, "Hurdles");
  EXPECT_FLOAT_EQ(level.timer->remainingTime, timeLeft);

  // The level-complete screen: time stands still, the bonus is paid and saved.
  EXPECT_TRUE(level.levelCompleteObject->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  EXPECT_FALSE(level.cockpit->isEndingPoint);
  const char* lines[] = {"100", "50", "20", "170"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(level.bonusLines[i]->text, lines[i]) << "bonus line " << i;
  EXPECT_EQ(Constants::GetTotalCash(), 170);
  EXPECT_EQ(Constants::GetTotalScore(), 170);
  EXPECT_EQ(UIController::LevelStar, 3);
  EXPECT_EQ(LevelSelection::GetTotalStarsInEachLevel(1), 3);
  EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 2);
  EXPECT_FALSE(level.gameOver->activeSelf());
  EXPECT_FALSE(level.crashPopUpObject->activeSelf());
  EXPECT_FALSE(level.timeImg->activeSelf());
  EXPECT_FALSE(level.crashedImg->activeSelf());
  EXPECT_TRUE(level.vehiclesBtn->activeSelf());
}

}  // namespace
}  // namespace limo
