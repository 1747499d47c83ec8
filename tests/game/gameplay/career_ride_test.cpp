// Whole career rides on the test level, driven headless with the cockpit's operations:
// the countdown from ride start, the stop at the pick-up and the boarding walks, the
// drive through the rings and past the star, the stop at the destination and the walks
// out, and the level-complete screen with its bonus, saved cash, stars and unlock; and
// the two failures of a ride as the player meets them (a crash into an obstacle on the
// road, a time-out) with the crash pop-up that follows. The level's sound controller is
// listened to throughout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/resources/crash_pop_up.h"
#include "game/resources/health_manager.h"
#include "game/resources/time_manage.h"
#include "game/support/selection_scope.h"
#include "game/support/test_level.h"
#include "game/vehicle/vehicle_camera.h"
#include "game/support/named_sound_controller.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;

/// Frames allowed for each stretch of driving before the test gives up (20 s).
constexpr int kDrivingFrames = 1200;
/// Scaled seconds from a failure to the crash pop-up.
constexpr float kPopUpDelay = 4.0f;

/// The level's sound controller, with a clip of its own name for every request and the
/// usual five greetings ("greeting0" … "greeting4") and three crash sounds.
void AddSoundController(engine::World& w) {
  testing::AddNamedSoundController(w, "SoundController", 4410)->gameObject().SetActive(true);
}

class CareerRide : public ::testing::Test {
 protected:
  CareerRide() {
    UIController::LevelStar = 1;
    // The level list opened level 1 when the player chose it.
    LevelSelection::Initialize();
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    level = testing::BuildTestLevel(w.world());
    // Before the first frame, where the level's components look for it.
    AddSoundController(w.world());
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

  /// Drives to the pick-up and waits until every passenger is in and the controls are
  /// back.
  void PickUpThePassengers() {
    w.Frames(1);
    ASSERT_TRUE(DriveUntil([&] { return !level.pickUp->activeSelf(); })) << "the vehicle never reached the pick-up";
    level.cockpit->CarAccelForward(0);
    for (int frame = 0; frame < 200 && !level.controls->activeSelf(); ++frame) w.Frames(1);
    ASSERT_TRUE(level.controls->activeSelf()) << "the passengers never boarded";
  }

  /// The clip names of the one-shot effects heard so far, oldest first.
  std::vector<std::string> Effects() {
    std::vector<std::string> out;
    for (const engine::PlayRequest& r : engine::Audio::Of(w.world()).silent()->oneShots()) out.push_back(r.clip);
    return out;
  }
  /// The clip on the music channel while it plays, else "".
  std::string Music() {
    auto* source = SoundController::instance ? SoundController::instance->gameObject().GetComponent<engine::AudioSource>() : nullptr;
    return source != nullptr && source->isPlaying() && source->clip ? source->clip->name : "";
  }

  testing::SelectionScope selection{1, 1};
  testing::TestWorld w;
  testing::TestLevel level;
};

TEST_F(CareerRide, FromThePickUpToTheLevelCompleteScreen) {
  // Scene load: the vehicle at the start, the ride in progress, the countdown running.
  EXPECT_TRUE(level.car->activeSelf());
  EXPECT_EQ(level.levelManager->currlevel.get(), level.ride);
  EXPECT_TRUE(level.timerDisplay->activeSelf());
  EXPECT_EQ(level.timerLabel->text, "60");
  w.Frames(1);
  EXPECT_EQ(Music(), "ingame");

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
  // A greeting drawn from all but the last, which is kept for the arrival.
  ASSERT_EQ(Effects().size(), 1u);
  const std::string greeting = Effects()[0];
  EXPECT_TRUE(greeting == "greeting0" || greeting == "greeting1" || greeting == "greeting2" || greeting == "greeting3")
      << greeting;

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
  // Heard on the way: the greeting, each ring, the star and the arrival's greeting; the
  // jingle has taken the music's place.
  const std::vector<std::string> heard = {greeting, "ring", "ring", "ring", "ring", "star", "greeting4"};
  EXPECT_EQ(Effects(), heard);
  EXPECT_EQ(Music(), "complete");
}

TEST_F(CareerRide, CrashOnTheRoadThenContinueAndFinish) {
  ASSERT_NO_FATAL_FAILURE(PickUpThePassengers());
  ASSERT_TRUE(level.timerDisplay->activeSelf());
  const std::size_t heardBefore = Effects().size();

  // An obstacle across the road ahead; holding the pedal against it costs a point per
  // 1.5 s until the last one is gone.
  GameObject* barrier = w->CreateObject("RoadBlock");
  barrier->tag = "Hurdles";
  barrier->transform().SetPosition({0, 1, 34});
  barrier->AddComponent<engine::BoxCollider>()->size = {8, 2, 1};
  ASSERT_TRUE(DriveUntil([&] { return level.crashedImg->activeSelf(); })) << "the obstacle never wrecked the vehicle";
  EXPECT_FLOAT_EQ(level.health->currentHeath, 0);
  EXPECT_FALSE(level.timeImg->activeSelf());
  EXPECT_TRUE(level.body->isKinematic);
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_FALSE(level.controller->canControl);
  EXPECT_FALSE(level.vehiclesBtn->activeSelf());
  EXPECT_TRUE(level.cockpit->isEndingPoint);
  // Each knock before the last sounds a crash; the wreck sounds the crash and a
  // random crash.
  const std::vector<std::string> heard = Effects();
  ASSERT_GE(heard.size(), heardBefore + 2);
  for (std::size_t i = heardBefore; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i], "crash") << i;
  EXPECT_EQ(heard.back().rfind("crashes", 0), 0u) << heard.back();

  // The countdown halts; the pop-up follows 4 seconds later, with the ride's buttons.
  const std::string halted = level.timerLabel->text;
  const float left = level.timer->remainingTime;
  ASSERT_GE(left, 10) << "the resume rule below expects the countdown to go on unchanged";
  w.Seconds(kPopUpDelay - 0.1f);
  EXPECT_FALSE(level.crashPopUpObject->activeSelf());
  w.Seconds(0.2f);
  ASSERT_TRUE(level.crashPopUpObject->activeSelf());
  EXPECT_TRUE(level.crashPopUp->CareerModeBtns->activeSelf());
  EXPECT_FALSE(level.crashPopUp->freeModeBtns->activeSelf());
  EXPECT_EQ(level.timerLabel->text, halted);

  // Continue: full health, the vehicle back, the countdown on from where it stood.
  level.crashPopUp->RestartGame();
  EXPECT_FALSE(level.crashPopUpObject->activeSelf());
  EXPECT_FALSE(level.crashedImg->activeSelf());
  EXPECT_FLOAT_EQ(level.health->currentHeath, testing::TestLevel::kHealth);
  EXPECT_FALSE(level.body->isKinematic);
  EXPECT_TRUE(level.collision->activeSelf());
  EXPECT_TRUE(level.controls->activeSelf());
  EXPECT_TRUE(level.controller->canControl);
  EXPECT_FALSE(level.cockpit->isEndingPoint);
  EXPECT_TRUE(UIManager::isInvinsible);
  EXPECT_EQ(level.timerLabel->text, halted);
  EXPECT_TRUE(level.timerDisplay->activeSelf());

  // Pushing on into the obstacle at once costs nothing for 2 seconds.
  level.cockpit->CarAccelForward(1);
  w.Seconds(1.9f);
  EXPECT_FLOAT_EQ(level.health->currentHeath, testing::TestLevel::kHealth);
  EXPECT_TRUE(UIManager::isInvinsible);
  EXPECT_FLOAT_EQ(level.timer->remainingTime, left - 1);
  w.Seconds(0.2f);
  EXPECT_FALSE(UIManager::isInvinsible);

  // The road is cleared and the ride finished: no game-over screen was shown, so the
  // clean-finish star is still given.
  w->Destroy(barrier);
  ASSERT_TRUE(DriveUntil([&] { return !level.timerDisplay->activeSelf(); })) << "the vehicle never reached the destination";
  level.cockpit->CarAccelForward(0);
  w.Seconds(5);
  ASSERT_TRUE(level.levelCompleteObject->activeSelf());
  EXPECT_FALSE(level.gameOver->activeSelf());
  EXPECT_FALSE(UIManager::isPlayerDieOnce);
  EXPECT_EQ(UIController::LevelStar, 3);
  EXPECT_EQ(level.bonusLines[3]->text, "170");
  EXPECT_EQ(Constants::GetTotalCash(), 170);
}

TEST_F(CareerRide, TimeRunningOutWhileThePassengersBoardKeepsTheVehicleForThePopUp) {
  w.Frames(1);
  ASSERT_TRUE(DriveUntil([&] { return !level.pickUp->activeSelf(); })) << "the vehicle never reached the pick-up";
  level.cockpit->CarAccelForward(0);
  // One second left: the countdown runs out half-way through the boarding (91 frames).
  level.timer->PauseTime();
  level.timer->RestTime(1);
  w.Seconds(1.05f);
  ASSERT_TRUE(level.timeImg->activeSelf());
  EXPECT_FALSE(Boarded(2));
  w.Seconds(1);
  ASSERT_TRUE(Boarded(2));
  EXPECT_TRUE(level.body->isKinematic);
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_FALSE(level.controller->canControl);
  EXPECT_TRUE(level.cockpit->isEndingPoint);

  // The pop-up follows as after any time-out, and its continue gives the vehicle back,
  // the countdown topped up to the limit less 20 seconds.
  w.Seconds(kPopUpDelay);
  ASSERT_TRUE(level.crashPopUpObject->activeSelf());
  level.crashPopUp->RestartGame();
  EXPECT_FALSE(level.body->isKinematic);
  EXPECT_TRUE(level.controls->activeSelf());
  EXPECT_TRUE(level.controller->canControl);
  EXPECT_FALSE(level.cockpit->isEndingPoint);
  EXPECT_EQ(level.timerLabel->text, "40");
}

TEST_F(CareerRide, TimeOutThenBackShowsTheGameOverScreenOnce) {
  w.Frames(1);
  // Standing still at the start until the minute is up.
  w.Seconds(59.9f);
  EXPECT_EQ(level.timerLabel->text, "1");
  EXPECT_FALSE(level.timeImg->activeSelf());
  w.Seconds(0.2f);
  EXPECT_EQ(level.timerLabel->text, "0");
  EXPECT_TRUE(level.timeImg->activeSelf());
  EXPECT_FALSE(level.crashedImg->activeSelf());
  EXPECT_TRUE(level.body->isKinematic);
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_TRUE(level.cockpit->isEndingPoint);
  // A time-out sounds like a crash.
  ASSERT_EQ(Effects().size(), 2u);
  EXPECT_EQ(Effects()[0], "crash");

  w.Seconds(kPopUpDelay + 0.1f);
  ASSERT_TRUE(level.crashPopUpObject->activeSelf());
  EXPECT_EQ(level.timerLabel->text, "0");

  // Back in a career level ends it: the game-over screen, time standing still, the
  // jingle in place of the music, the run marked as having died.
  level.crashPopUp->BackBtn();
  EXPECT_FALSE(level.crashPopUpObject->activeSelf());
  EXPECT_TRUE(level.gameOver->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  EXPECT_EQ(Music(), "over");
  EXPECT_TRUE(UIManager::isPlayerDieOnce);
  EXPECT_EQ(w.store().GetInt("isPlayerDieOnce", -1), 0);
  EXPECT_FALSE(level.levelCompleteObject->activeSelf());

  // Asking again, by name or through the pop-up, shows nothing new and plays nothing.
  level.gameOver->SetActive(false);
  level.ui->DelayPopUpShow("GameOver", 0);
  w.Frames(2);
  level.crashPopUp->btnHome();
  EXPECT_FALSE(level.gameOver->activeSelf());
  EXPECT_EQ(Effects().size(), 2u);
  EXPECT_EQ(Constants::GetTotalCash(), 0);
}

}  // namespace
}  // namespace limo
