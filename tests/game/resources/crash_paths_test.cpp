// The ways a ride fails and what follows: the time-out at 0 with the time-out image, the
// crash at the last health point with the crashed image, the crash pop-up 4 seconds
// later, the continue (full health, the countdown resumed by the resume rule, 2 seconds
// of invincibility), the free-mode back, and the game-over screen once per scene.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/ads/integration_manager.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/resources/crash_pop_up.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using limo::EventName;
using limo::GameMode;
using limo::UIManager;

/// Seconds from a failure to the crash pop-up.
constexpr float kPopUpDelay = 4.0f;

/// Keeps pushing its body forwards (+Z), as a player holding the pedal would.
class CrashTestPedal : public engine::Behaviour {
  LIMO_COMPONENT(CrashTestPedal, engine::Behaviour);

 public:
  void FixedUpdate() override {
    // The speed is set again at each physics step, so the contact that stops the body cannot end
    // the push. A kinematic body is left alone, which keeps a wrecked vehicle where it was halted.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>(); body != nullptr && !body->isKinematic) {
      body->velocity = {0, 0, 3};
    }
  }
};

LIMO_REGISTER(CrashTestPedal)
void CrashTestPedal::Reflect(engine::TypeBuilder<CrashTestPedal>&) {}

/// A career level reduced to what a failure touches: the interface, a level root with
/// the level setup and the timer, one vehicle (no gravity, so no ground is needed) and
/// one ride with no passengers, and obstacles placed ahead of the vehicle on demand.
class CrashPathsTest : public ::testing::Test {
 protected:
  // Builds the whole level outside the world, wires the references and only then adds it and runs
  // one frame, so no component starts with a field still unset. The time limit goes to the ride
  // and the health points to the vehicle.
  void Build(float timeLimit, float healthPoints, GameMode mode = GameMode::Career) {
    limo::Constants::gameMode = mode;
    limo::UIController::SelectedMissionMode = 1;
    limo::UIController::SelectedLevel = 1;
    limo::UIController::LevelStar = 1;
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    ui = limo::testing::BuildUiScene(w.world());

    auto root = GameObject::Create("Level");
    levels = root->AddComponent<limo::LevelManager>();
    timer = root->AddComponent<limo::TimeManage>();
    GameObject* display = root->AddChild(GameObject::Create("Timer"));
    display->AddChild(GameObject::Create("Icon"));
    timerLabel = display->AddChild(GameObject::Create("Seconds"))->AddComponent<engine::Text>();
    timer->timeObject = display;

    vehicle = root->AddChild(GameObject::Create("Limo"));
    // No test switches the vehicle on by hand; that is left to the level setup, which gets it
    // through CarsList.
    vehicle->SetActive(false);
    body = vehicle->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->mass = 1500;
    // The box is 4 long, so its front lies 2 metres ahead of the vehicle's centre; the obstacle
    // distances below depend on this.
    vehicle->AddComponent<engine::BoxCollider>()->size = {2, 1, 4};
    player = vehicle->AddComponent<limo::PlayerController>();
    health = vehicle->AddComponent<limo::HealthManager>();
    health->totalHeath = healthPoints;
    collisionChild = vehicle->AddChild(GameObject::Create("Collision"));
    levels->CarsList = {vehicle};

    GameObject* rideObject = root->AddChild(GameObject::Create("Level 1"));
    // Starts hidden as well. The free-mode tests activate the ride themselves to stand for an
    // accepted offer.
    rideObject->SetActive(false);
    ride = rideObject->AddComponent<limo::levelLimoSimulator>();
    ride->TimeTocomplete = timeLimit;
    levels->LevelList = {rideObject};
    GameObject* start = root->AddChild(GameObject::Create("Start 1"));
    levels->StartingPoint = {start};

    freeMode = root->AddChild(GameObject::Create("FreeMode"));
    freeMode->SetActive(false);
    ui.crash->levelManager = levels;
    ui.crash->FreeMode = freeMode;

    // Ownership passes to the world here; the raw pointers kept by the fixture stay usable because
    // the objects themselves do not move.
    w->Add(std::move(root));
    w.Frames(1);
  }

  // The mode is static, so a free-mode test would otherwise leave it set for the tests that
  // follow.
  ~CrashPathsTest() override { limo::Constants::gameMode = GameMode::Career; }

  /// An obstacle tagged "Hurdles" `ahead` metres in front of the vehicle.
  GameObject* PlaceObstacle(float ahead) {
    GameObject* o = w->CreateObject("Cone " + std::to_string(++obstacles));
    o->tag = "Hurdles";
    // Ahead means along world +Z, the direction in which Crash and the pedal push, whatever way
    // the vehicle faces.
    o->transform().SetPosition(vehicle->transform().position() + Vec3{0, 0, ahead});
    o->AddComponent<engine::BoxCollider>();
    return o;
  }

  /// Drives the vehicle into a fresh obstacle, runs until the collision is over and
  /// takes the obstacle away again.
  void Crash() {
    GameObject* cone = PlaceObstacle(3.5f);
    // At 10 metres a second the vehicle reaches the obstacle well within the half second that
    // follows. That run is also shorter than the 1.5 seconds after which a lasting contact costs
    // another point, so one call costs at most one point.
    body->velocity = {0, 0, 10};
    w.Seconds(0.5f);
    w->Destroy(cone);
    // Lets the removal take effect, so that the next call starts with a clear road.
    w.Frames(1);
  }

  std::string Countdown() const { return timerLabel->text; }
  int Events(EventName e) const {
    int n = 0;
    // The comparison counts as 1 or 0, which makes the sum the number of matching events.
    for (EventName x : ui.ads->events()) n += x == e;
    return n;
  }

  limo::testing::TestWorld w;
  limo::testing::UiScene ui;
  limo::LevelManager* levels = nullptr;
  limo::TimeManage* timer = nullptr;
  engine::Text* timerLabel = nullptr;
  GameObject* vehicle = nullptr;
  engine::Rigidbody* body = nullptr;
  limo::PlayerController* player = nullptr;
  limo::HealthManager* health = nullptr;
  GameObject* collisionChild = nullptr;
  limo::levelLimoSimulator* ride = nullptr;
  GameObject* freeMode = nullptr;
  int obstacles = 0;
};

TEST_F(CrashPathsTest, TimeOutAtZeroShowsTheTimeOutImageAndThePopUpFourSecondsLater) {
  Build(3, 3);
  // Just short of the third second two whole seconds have been counted, so the label still shows
  // 1; the next 0.2 seconds cross the end.
  w.Seconds(2.9f);
  EXPECT_EQ(Countdown(), "1");
  EXPECT_FALSE(ui.timeImg->activeSelf());
  w.Seconds(0.2f);
  EXPECT_EQ(Countdown(), "0");
  EXPECT_TRUE(ui.timeImg->activeSelf());
  EXPECT_FALSE(ui.crashedImg->activeSelf());
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(ui.controls->activeSelf());
  EXPECT_FALSE(ui.vehiclesBtn->activeSelf());

  // The failure came at 3.0 and the clock now stands at 3.1. This wait ends at 6.9, just before
  // the pop-up is due at 7.0, and the next one ends at 7.2.
  w.Seconds(kPopUpDelay - 0.2f);
  EXPECT_FALSE(ui.crashPopUp->activeSelf());
  w.Seconds(0.3f);
  EXPECT_TRUE(ui.crashPopUp->activeSelf());
  // A career ride is in progress: its buttons, not the free-roaming ones.
  EXPECT_TRUE(ui.careerButtons->activeSelf());
  EXPECT_FALSE(ui.freeModeButtons->activeSelf());
  EXPECT_EQ(Countdown(), "0");
}

TEST_F(CrashPathsTest, CrashAtTheLastHealthPointShowsTheCrashedImage) {
  // With two points the first crash must only cost health; the second one wrecks the vehicle.
  Build(60, 2);
  Crash();
  EXPECT_EQ(health->currentHeath, 1);
  EXPECT_FALSE(ui.crashedImg->activeSelf());
  EXPECT_FALSE(body->isKinematic);

  Crash();
  EXPECT_EQ(health->currentHeath, 0);
  EXPECT_TRUE(ui.crashedImg->activeSelf());
  EXPECT_FALSE(ui.timeImg->activeSelf());
  EXPECT_TRUE(body->isKinematic);
  // Read right after the wreck; a countdown still running would show about 4 less once the pop-up
  // is up.
  const std::string halted = Countdown();
  w.Seconds(kPopUpDelay);
  EXPECT_TRUE(ui.crashPopUp->activeSelf());
  EXPECT_EQ(Countdown(), halted) << "the countdown halts at a crash";
}

TEST_F(CrashPathsTest, StayingAgainstAnObstacleCostsOnePointPerOneAndAHalfSeconds) {
  Build(60, 5);
  // Only a short gap is left, so at the pedal's 3 metres a second contact comes almost at once.
  // The first point goes on contact and the next 1.5 seconds later, which puts one loss before 1.0
  // seconds and the second before 2.2.
  PlaceObstacle(2.6f);
  vehicle->AddComponent<CrashTestPedal>();
  w.Seconds(1.0f);
  EXPECT_EQ(health->currentHeath, 4);
  w.Seconds(1.2f);
  EXPECT_EQ(health->currentHeath, 3);
}

TEST_F(CrashPathsTest, ContinueGivesFullHealthTheCountdownAndTwoSecondsOfInvincibility) {
  // A single health point makes one crash enough to fail, and it is also the full health that the
  // continue must restore.
  Build(30, 1);
  Crash();
  ASSERT_TRUE(ui.crashedImg->activeSelf());
  w.Seconds(kPopUpDelay);
  ASSERT_TRUE(ui.crashPopUp->activeSelf());

  // Taken before the continue, which sets the vehicle down half a metre higher than it was halted.
  const Vec3 frozenAt = vehicle->transform().position();
  ui.crash->RestartGame();
  EXPECT_FALSE(ui.crashPopUp->activeSelf());
  EXPECT_FALSE(ui.crashedImg->activeSelf());
  EXPECT_FALSE(ui.timeImg->activeSelf());
  EXPECT_EQ(health->currentHeath, 1);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(collisionChild->activeSelf());
  EXPECT_TRUE(ui.controls->activeSelf());
  EXPECT_FLOAT_EQ(vehicle->transform().position().y, frozenAt.y + 0.5f);
  EXPECT_TRUE(UIManager::isInvinsible);

  // An obstacle met at once costs nothing while the invincibility lasts.
  Crash();
  EXPECT_EQ(health->currentHeath, 1);
  // Crash itself used about half a second, so this ends near 1.9 of the 2 seconds and the next
  // step near 2.1.
  w.Seconds(1.4f);
  EXPECT_TRUE(UIManager::isInvinsible);
  w.Seconds(0.2f);
  EXPECT_FALSE(UIManager::isInvinsible);
  Crash();
  EXPECT_EQ(health->currentHeath, 0);
}

struct ResumeCase {
  const char* what;
  float limit;
  float secondsBeforeCrash;
  const char* shownAfterContinue;
  const char* shownOneSecondLater;
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ResumeCase& c) { return os << c.what; }

class ResumeRuleTest : public CrashPathsTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeRuleTest, ContinueResumesTheCountdown) {
  const ResumeCase& c = GetParam();
  Build(c.limit, 3);
  // The extra hundredth carries the clock safely past the tick of the last whole second.
  w.Seconds(c.secondsBeforeCrash + 0.01f);
  // The 30-second case has already timed out by now. The other two still have time left and are
  // failed directly, which avoids an obstacle run that would use up some of the countdown.
  if (!ui.timeImg->activeSelf()) player->GameOver(false);
  w.Seconds(kPopUpDelay + 0.1f);
  ui.crash->RestartGame();
  EXPECT_EQ(Countdown(), c.shownAfterContinue);
  w.Seconds(1.01f);
  EXPECT_EQ(Countdown(), c.shownOneSecondLater);
}

// With 120 seconds, 9 left is topped up to 100 while exactly 10 is kept, so the top-up applies
// only below 10. The 30-second ride goes back to 10, not 100, which shows that the amount depends
// on the ride's limit. The tests are named by index because the descriptions contain characters
// not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, ResumeRuleTest,
                         ::testing::Values(ResumeCase{"9 left of 120: topped up to 100", 120, 111, "100", "99"},
                                           ResumeCase{"10 left: goes on from 10", 120, 110, "10", "9"},
                                           ResumeCase{"a time-out of a 30 s ride: back to 10", 30, 30, "10", "9"}),
                         [](const ::testing::TestParamInfo<ResumeCase>& param) { return std::to_string(param.index); });

TEST_F(CrashPathsTest, ARideOfTwentySecondsOrLessEndsAgainASecondAfterTheContinue) {
  // Twenty is the longest limit that gets no time back: the countdown resumes at 0, and the next
  // tick takes it to -1 and fails the ride again.
  Build(20, 3);
  w.Seconds(20.05f);
  ASSERT_TRUE(ui.timeImg->activeSelf());
  w.Seconds(kPopUpDelay);
  ui.crash->RestartGame();
  EXPECT_EQ(Countdown(), "0");
  w.Seconds(1.01f);
  EXPECT_EQ(Countdown(), "-1");
  EXPECT_TRUE(ui.timeImg->activeSelf());
  EXPECT_TRUE(body->isKinematic);
}

TEST_F(CrashPathsTest, BackInACareerLevelShowsTheGameOverScreenOncePerScene) {
  Build(60, 1);
  Crash();
  w.Seconds(kPopUpDelay);
  ui.crash->BackBtn();
  EXPECT_FALSE(ui.crashPopUp->activeSelf());
  EXPECT_TRUE(ui.gameOver->activeSelf());
  // The game-over screen stops game time, so what follows is stepped by frames.
  EXPECT_EQ(w->time().timeScale, 0.0f);
  EXPECT_TRUE(UIManager::isPlayerDieOnce);

  // Later requests of the screen, directly or by name, change nothing.
  ui.ui->DelayPopUpShow("GameOver", 0);
  w.Frames(2);
  ui.crash->btnHome();
  // Despite the further requests the failure is reported once; a second screen would add another
  // event.
  EXPECT_EQ(Events(EventName::OnGameFail), 1);
}

TEST_F(CrashPathsTest, AContinueBeforeAnyGameOverScreenKeepsTheCleanFinishStar) {
  Build(60, 1);
  Crash();
  w.Seconds(kPopUpDelay);
  ui.crash->RestartGame();
  // The fixture starts LevelStar at 1. Finishing after a continue, but with no game-over screen
  // shown, still gives 2.
  ui.ui->LevelComplete();
  w.Frames(1);
  EXPECT_FALSE(UIManager::isPlayerDieOnce);
  EXPECT_EQ(limo::UIController::LevelStar, 2);
}

TEST_F(CrashPathsTest, ContinueWhileRoamingInFreeModeStartsNoCountdown) {
  Build(30, 1, GameMode::Free);
  ride->gameObject().SetActive(true);  // a ride offered, accepted and finished
  ride->DestinationReached();
  ride->gameObject().SetActive(false);
  // With no current ride the player counts as roaming, and the pop-up then shows the free-mode
  // buttons.
  levels->currlevel = nullptr;
  ASSERT_FALSE(timer->timeObject->activeSelf());
  const float left = timer->remainingTime;

  Crash();
  w.Seconds(kPopUpDelay);
  ASSERT_TRUE(ui.freeModeButtons->activeSelf());
  ui.crash->RestartGame();
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(health->currentHeath, 1);
  EXPECT_FALSE(timer->timeObject->activeSelf());
  // Waits 2 seconds longer than the time that was left, so a countdown restarted by mistake would
  // have run out by now.
  w.Seconds(left + 2);
  EXPECT_FLOAT_EQ(timer->remainingTime, left);
  EXPECT_FALSE(ui.timeImg->activeSelf()) << "no time-out without a ride";
}

TEST_F(CrashPathsTest, FreeModeBackAbandonsTheRideAndDrivesOn) {
  Build(60, 2, GameMode::Free);
  GameObject* tankObject = w->CreateObject("FuelTank");
  tankObject->AddComponent<limo::RefillTank_Manager>()->ConsumeFuel(100);
  ride->gameObject().SetActive(true);  // an accepted offer
  // Activating the ride is enough to make it the level manager's current one; the back button
  // later has to clear this again.
  ASSERT_EQ(levels->currlevel.get(), ride);

  Crash();
  Crash();
  ASSERT_TRUE(ui.crashedImg->activeSelf());
  // The burn has to halt with the wreck, or fuel would drain while the player waits for the
  // pop-up.
  EXPECT_FALSE(limo::RefillTank_Manager::instance->burning());
  w.Seconds(kPopUpDelay);
  EXPECT_TRUE(ui.careerButtons->activeSelf()) << "a ride is in progress";

  ui.crash->BackBtn();
  EXPECT_FALSE(ui.crashPopUp->activeSelf());
  EXPECT_FALSE(ui.gameOver->activeSelf());
  EXPECT_FALSE(ui.crashedImg->activeSelf());
  EXPECT_FALSE(ride->gameObject().activeSelf());
  EXPECT_FALSE(levels->currlevel);
  EXPECT_TRUE(freeMode->activeSelf());
  EXPECT_EQ(health->currentHeath, 2);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(timer->timeObject->activeSelf()) << "the ride's countdown is stopped";
  EXPECT_TRUE(limo::RefillTank_Manager::instance->burning());
  EXPECT_TRUE(UIManager::isInvinsible);
  // The invincibility must be over before the next crashes, as they would cost no health
  // otherwise.
  w.Seconds(2.05f);
  EXPECT_FALSE(UIManager::isInvinsible);

  // Wrecked again while roaming: the free-roaming buttons.
  Crash();
  Crash();
  w.Seconds(kPopUpDelay);
  EXPECT_TRUE(ui.freeModeButtons->activeSelf());
  EXPECT_FALSE(ui.careerButtons->activeSelf());
}

}  // namespace
