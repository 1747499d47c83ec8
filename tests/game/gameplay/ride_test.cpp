// The passenger ride: ride start, boarding walks step by step, the walk out one
// passenger per second, and completion in career and free mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/resources/time_manage.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Vec3;

/// The pick-up's car spot; passengers are placed at distances from it along +Z.
constexpr Vec3 kRidePickUpSpot{0, 0, 0};
/// The destination's car spot and the passengers' end point, 10 m apart: leaving
/// passengers appear 3 m along and walk the other 7 m.
constexpr Vec3 kRideDropOffSpot{40, 0, 0};
constexpr Vec3 kEndPoint{40, 0, 10};

// The level root (LevelManager and TimeManage with its display), one ride as an
// inactive level object with its markers, car spots and passengers, the UI manager
// with the panels the ride uses and the cockpit whose orbit flag it clears.
struct RideScene {
  // Builds the hierarchy with its roots switched off and turns them on once the fields are filled,
  // so components do not wake with empty references. The distances give one passenger each, in
  // list order; that index is the number the ride uses in its log messages.
  explicit RideScene(const std::vector<float>& passengerDistances, GameMode mode = GameMode::Career)
      : savedMode(Constants::gameMode) {
    // The mode is global state, so it is set before the first object is activated and code that
    // runs on activation already sees it.
    Constants::gameMode = mode;
    GameObject* uiObject = w->CreateObject("UI");
    uiObject->SetActive(false);
    controls = w->CreateObject("VehicleControls", uiObject);
    levelComplete = w->CreateObject("LevelComplete", uiObject);
    freeModeSuccess = w->CreateObject("FreeModeSuccess", uiObject);
    // The panels start hidden, so a panel found active later was opened by the code under test.
    for (GameObject* panel : {controls, levelComplete, freeModeSuccess}) panel->SetActive(false);
    ui = uiObject->AddComponent<UIManager>();
    ui->VehicleControlsPanel = controls;
    ui->levelComplete = levelComplete;
    ui->freeModeSuccess = freeModeSuccess;
    uiObject->SetActive(true);

    // The camera is not handed to the ride; the ride has to find it by itself, as it does the UI
    // manager.
    camera = w->CreateObject("MainCamera")->AddComponent<VehicleCamera>();

    root = w->CreateObject("Levels");
    root->SetActive(false);
    freeMode = w->CreateObject("FreeMode", root);
    freeMode->SetActive(false);
    display = w->CreateObject("Timer", root);
    w->CreateObject("Frame", display);
    w->CreateObject("Label", display)->AddComponent<engine::Text>();
    levelManager = root->AddComponent<LevelManager>();
    levelManager->FreeMode = freeMode;
    timer = root->AddComponent<TimeManage>();
    timer->timeObject = display;

    rideObject = w->CreateObject("Ride", root);
    // The ride object stays off when the root is activated below, so the ride begins in StartRide
    // and not during construction.
    rideObject->SetActive(false);
    startMarker = w->CreateObject("StartMarker", rideObject);
    destinationMarker = w->CreateObject("DestinationMarker", rideObject);
    startMarker->SetActive(false);
    destinationMarker->SetActive(false);
    ride = rideObject->AddComponent<levelLimoSimulator>();
    ride->start = startMarker;
    ride->destination = destinationMarker;
    // A value other than the 60 s a ride has when nothing is set shows that the countdown takes
    // its time from this field.
    ride->TimeTocomplete = 45;
    ride->startPointCarPosition = Spot("PickUpSpot", kRidePickUpSpot);
    ride->EndPointCarPosition = Spot("DropOffSpot", kRideDropOffSpot);
    ride->passengersEndDestination = Spot("EndPoint", kEndPoint);
    for (std::size_t i = 0; i < passengerDistances.size(); ++i) {
      GameObject* p = w->CreateObject("Passenger" + std::to_string(i), rideObject);
      p->transform().SetPosition(kRidePickUpSpot + Vec3{0, 0, passengerDistances[i]});
      // The tag tells how far a passenger has got: "Passenger" before the pick-up, "Untagged" once
      // boarding begins and "Hurdles" after reaching the end point.
      p->tag = "Passenger";
      p->AddComponent<engine::Animator>();
      passengers.push_back(p);
      ride->passengers.emplace_back(p);
    }
    root->SetActive(true);
  }
  // Runs before the members are destroyed, so the old mode is back before the world goes down.
  ~RideScene() { Constants::gameMode = savedMode; }

  GameObject* Spot(const std::string& spotName, Vec3 at) {
    GameObject* spot = w->CreateObject(spotName, rideObject);
    spot->transform().SetPosition(at);
    return spot;
  }

  /// The ride's level object is activated and the first frame runs (its Start).
  void StartRide() {
    rideObject->SetActive(true);
    w.Frames(1);
  }

  /// The walk step (from 1) at which `p` got into the car after the pick-up was
  /// reached just now: step 1 runs at once, each later one at the end of a frame.
  int StepsToBoard(GameObject* p) {
    // The check comes before the frame, so a passenger already gone on entry gives 1, and one that
    // vanishes after 50 frames gives 51. A walk takes at most 100 steps, so 200 leaves ample room,
    // and -1 cannot match an expected step.
    for (int step = 1; step <= 200; ++step) {
      if (!p->activeSelf()) return step;
      w.Frames(1);
    }
    return -1;
  }

  bool CanWalk(GameObject* p) const { return p->GetComponent<engine::Animator>()->GetBool("CanWalk"); }

  // Declared ahead of the world because the constructor saves the old mode in its initializer list
  // before overwriting it.
  GameMode savedMode;
  testing::TestWorld w;
  GameObject* root = nullptr;
  GameObject* freeMode = nullptr;
  GameObject* display = nullptr;
  GameObject* rideObject = nullptr;
  GameObject* startMarker = nullptr;
  GameObject* destinationMarker = nullptr;
  GameObject* controls = nullptr;
  GameObject* levelComplete = nullptr;
  GameObject* freeModeSuccess = nullptr;
  UIManager* ui = nullptr;
  VehicleCamera* camera = nullptr;
  LevelManager* levelManager = nullptr;
  TimeManage* timer = nullptr;
  levelLimoSimulator* ride = nullptr;
  std::vector<GameObject*> passengers;
};

TEST(RideStart, RecordsTheRideShowsTheMarkersAndStartsTheCountdown) {
  RideScene s({2});
  EXPECT_FALSE(s.levelManager->currlevel);
  s.StartRide();
  EXPECT_EQ(s.levelManager->currlevel.get(), s.ride);
  EXPECT_TRUE(s.startMarker->activeSelf());
  EXPECT_TRUE(s.destinationMarker->activeSelf());
  EXPECT_TRUE(s.display->activeSelf());
  // Still the full 45 after the first frame: that frame starts the countdown without taking time
  // off it.
  EXPECT_FLOAT_EQ(s.timer->remainingTime, 45);
  s.w.Seconds(2);
  EXPECT_FLOAT_EQ(s.timer->remainingTime, 43);
  // The position is recorded at ride start and is where the boarding walk begins later.
  EXPECT_EQ(s.ride->passengerIntialPosition, std::vector<Vec3>({Vec3{0, 0, 2}}));
  EXPECT_EQ(s.ride->ui_manager.get(), s.ui);
  EXPECT_EQ(s.ride->vehicleCamera.get(), s.camera);
}

TEST(Boarding, PassengerArrivesAtTheFirstStepThatLeavesLessThanOneMetre) {
  struct Case {
    float distance;
    int step;
  };
  // Step k covers k % of the original distance, and a passenger is in once less than 1 m is left.
  // From 2 m, step 50 leaves exactly 1 m, which is not enough, so step 51 boards. From 250 m, step
  // 99 still leaves 2.5 m and step 100 leaves none. From 1.005 m, the first step already leaves
  // 0.995 m.
  const Case cases[] = {{2, 51}, {5, 81}, {10, 91}, {100, 100}, {250, 100}, {1.005f, 1}, {0.4f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " m");
    RideScene s({c.distance});
    s.StartRide();
    s.ride->StartPointReached();
    EXPECT_EQ(s.passengers[0]->tag, "Untagged");
    EXPECT_TRUE(s.CanWalk(s.passengers[0]));
    EXPECT_EQ(s.StepsToBoard(s.passengers[0]), c.step);
    EXPECT_EQ(s.ride->passengerCount, 1);
  }
}

TEST(Boarding, WalksSideBySideAndTheLastOneInGivesTheVehicleBack) {
  RideScene s({2, 5, 10});
  s.StartRide();
  // Set by hand so that clearing it, which belongs to handing the vehicle back, can be observed.
  s.camera->isEndingPoint = true;
  s.ride->StartPointReached();
  // Step k falls at the end of frame k - 1 after the pick-up.
  s.w.Frames(49);
  EXPECT_TRUE(s.passengers[0]->activeSelf());
  s.w.Frames(1);
  EXPECT_FALSE(s.passengers[0]->activeSelf());
  s.w.Frames(30);
  EXPECT_FALSE(s.passengers[1]->activeSelf());
  EXPECT_EQ(s.ride->passengerCount, 2);
  s.w.Frames(9);
  EXPECT_TRUE(s.passengers[2]->activeSelf());
  // Two of three are in, yet the camera flag and the controls must stay as they are until the last
  // one boards.
  EXPECT_TRUE(s.camera->isEndingPoint);
  EXPECT_FALSE(s.controls->activeSelf());
  s.w.Frames(1);
  EXPECT_FALSE(s.passengers[2]->activeSelf());
  EXPECT_FALSE(s.camera->isEndingPoint);
  EXPECT_TRUE(s.controls->activeSelf());
  // Boarding never stopped the countdown.
  EXPECT_TRUE(s.display->activeSelf());
}

TEST(Boarding, WalkHeadsForTheCarSpotAndFacesIt) {
  RideScene s({10});
  s.StartRide();
  s.ride->StartPointReached();
  s.w.Frames(9);  // 10 steps: 10 % of the way
  GameObject* p = s.passengers[0];
  EXPECT_NEAR(p->transform().position().z, 9.0f, 1e-4f);
  // Both vectors have length 1, so a dot product of 1 means the passenger looks straight along -Z,
  // towards the car spot.
  EXPECT_NEAR(engine::Dot(p->transform().forward(), Vec3{0, 0, -1}), 1.0f, 1e-4f);
}

TEST(Boarding, PassengersStartFromWhereTheyStoodAtTheStartOfTheScene) {
  RideScene s({3});
  s.StartRide();
  // Moved after the ride has started, hence after the start position was recorded; the pick-up
  // must ignore the new place.
  s.passengers[0]->transform().SetPosition({7, 0, 7});
  s.ride->StartPointReached();
  // One step from 3 m along +Z, not from where it was moved to.
  EXPECT_NEAR(s.passengers[0]->transform().position().z, 2.97f, 1e-4f);
  EXPECT_NEAR(s.passengers[0]->transform().position().x, 0.0f, 1e-4f);
}

TEST(Alighting, CountdownStopsAtOnceAndPassengersComeOutOnePerSecond) {
  RideScene s({2, 2, 2});
  s.StartRide();
  s.ride->StartPointReached();
  // From 2 m boarding takes 50 frames, so all three are inside before the arrival.
  s.w.Frames(60);
  s.w.Seconds(3);
  float left = s.timer->remainingTime;
  s.ride->DestinationReached();
  // Checked before another frame runs: the call itself hides the countdown instead of waiting for
  // the passengers.
  EXPECT_FALSE(s.display->activeSelf());
  struct Moment {
    float seconds;
    bool shown[3];
  };
  // The samples fall at 0.5, 1.5, 2.5 and 3.5 s, midway between exits at 1, 2 and 3 s, so a frame
  // of rounding cannot change what is shown.
  const Moment moments[] = {{0.5f, {false, false, false}},
                            {1.0f, {true, false, false}},
                            {1.0f, {true, true, false}},
                            {1.0f, {true, true, true}}};
  float elapsed = 0;
  for (const Moment& m : moments) {
    s.w.Seconds(m.seconds);
    elapsed += m.seconds;
    SCOPED_TRACE(::testing::Message() << elapsed << " s after arrival");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.passengers[i]->activeSelf(), m.shown[i]) << "passenger " << i;
  }
  // The remaining time has not moved during the 3.5 s of getting out, so the countdown is stopped
  // and not merely hidden.
  EXPECT_FLOAT_EQ(s.timer->remainingTime, left);
}

TEST(Alighting, PassengerAppearsThirtyPercentOfTheWayAndWalksToTheEndPoint) {
  RideScene s({2});
  s.StartRide();
  s.ride->StartPointReached();
  s.w.Frames(60);
  s.ride->DestinationReached();
  s.w.Seconds(1);
  GameObject* p = s.passengers[0];
  ASSERT_TRUE(p->activeSelf());
  // Shown 3 m along, then one step (1 % of the 7 m left) per frame.
  Vec3 at = p->transform().position();
  EXPECT_FLOAT_EQ(at.x, 40);
  // One step is 0.07 m, so one or two steps after appearing put the passenger at 3.07 or 3.14 m.
  // The range allows for either, depending on which frame the second ends in.
  EXPECT_GE(at.z, 3.0f);
  EXPECT_LT(at.z, 3.2f);
  EXPECT_TRUE(s.CanWalk(p));
  EXPECT_NE(p->tag, "Hurdles");
  // At 1 % per step, 100 frames are enough for the whole 7 m.
  s.w.Frames(100);
  EXPECT_EQ(p->tag, "Hurdles");
  EXPECT_LT(engine::Distance(p->transform().position(), kEndPoint), 1.0f);
}

TEST(Completion, CareerRideAsksForTheLevelCompleteScreenAndKeepsEverythingUp) {
  RideScene s({2, 5});
  s.StartRide();
  s.ride->StartPointReached();
  s.w.Frames(100);
  // Boarding has just cleared this flag, so it is set again to show that completion clears it too.
  s.camera->isEndingPoint = true;
  s.ride->DestinationReached();
  // Two seconds bring out both passengers, one per second; the 100 frames after that let the
  // second one finish walking.
  s.w.Seconds(2);
  s.w.Frames(100);
  for (GameObject* p : s.passengers) {
    EXPECT_EQ(p->tag, "Hurdles");
    EXPECT_TRUE(p->activeSelf());
  }
  EXPECT_TRUE(s.levelComplete->activeSelf());
  EXPECT_FLOAT_EQ(s.w->time().timeScale, 0);
  EXPECT_FALSE(s.camera->isEndingPoint);
  // In career mode the ride object and currlevel stay in place behind the screen, unlike in free
  // mode, where the ride switches itself off.
  EXPECT_TRUE(s.rideObject->activeSelf());
  EXPECT_EQ(s.levelManager->currlevel.get(), s.ride);
  EXPECT_FALSE(s.freeModeSuccess->activeSelf());
}

TEST(Completion, FreeRideEndsItselfAndBringsTheRideCallsBack) {
  RideScene s({2}, GameMode::Free);
  s.StartRide();
  s.ride->StartPointReached();
  s.w.Frames(60);
  s.ride->DestinationReached();
  s.w.Seconds(1);
  s.w.Frames(100);
  EXPECT_FALSE(s.rideObject->activeSelf());
  EXPECT_FALSE(s.levelManager->currlevel);
  // This object was hidden when the scene was built, so it is the end of the ride that brings it
  // back.
  EXPECT_TRUE(s.freeMode->activeSelf());
  EXPECT_TRUE(s.freeModeSuccess->activeSelf());
  EXPECT_FALSE(s.levelComplete->activeSelf());
  EXPECT_FALSE(s.display->activeSelf());
}

TEST(Completion, RideEnabledAgainRestartsItsCountdownAndPutsPassengersBack) {
  RideScene s({2}, GameMode::Free);
  s.StartRide();
  s.ride->StartPointReached();
  s.w.Frames(60);
  s.ride->DestinationReached();
  s.w.Seconds(1);
  s.w.Frames(100);
  ASSERT_FALSE(s.rideObject->activeSelf());
  // A leftover 3 s makes sure that the 45 below comes from a restart and not from the earlier
  // ride.
  s.timer->remainingTime = 3;

  s.rideObject->SetActive(true);
  EXPECT_EQ(s.levelManager->currlevel.get(), s.ride);
  // No frame has run since the object was switched on, so enabling it is enough to record the ride
  // and restart the countdown.
  EXPECT_FLOAT_EQ(s.timer->remainingTime, 45);
  s.ride->StartPointReached();
  // The passenger was last at the destination, yet the first step starts from the recorded 2 m: 2
  // less 1 % is 1.98.
  EXPECT_NEAR(s.passengers[0]->transform().position().z, 1.98f, 1e-4f);
  EXPECT_EQ(s.StepsToBoard(s.passengers[0]), 51);
}

TEST(Completion, RideWithoutPassengersHandsBackAndCompletesAtOnce) {
  RideScene s({});
  s.StartRide();
  s.camera->isEndingPoint = true;
  // With nobody to wait for, the call has to hand the vehicle back itself; the checks below run
  // before another frame.
  s.ride->StartPointReached();
  EXPECT_TRUE(s.w.log().Contains("has no passengers"));
  EXPECT_FALSE(s.camera->isEndingPoint);
  EXPECT_TRUE(s.controls->activeSelf());
  s.ride->DestinationReached();
  s.w.Frames(2);
  EXPECT_TRUE(s.levelComplete->activeSelf());
}

TEST(Completion, MissingPassengerCountsAsInAndOut) {
  RideScene s({2, 3});
  s.StartRide();
  // Destroyed after the ride has started, so the list keeps an entry at index 1 with no object
  // behind it.
  s.w->DestroyImmediate(s.passengers[1]);
  s.ride->StartPointReached();
  EXPECT_TRUE(s.w.log().Contains("passenger 1 is missing and counts as boarded"));
  // 50 frames board the passenger at 2 m. The one at 3 m would have needed 66, so controls back by
  // now show that the missing one was counted without a walk.
  s.w.Frames(50);
  EXPECT_TRUE(s.controls->activeSelf());
  s.ride->DestinationReached();
  s.w.Seconds(2);
  s.w.Frames(100);
  EXPECT_TRUE(s.w.log().Contains("passenger 1 is missing and counts as arrived"));
  EXPECT_TRUE(s.levelComplete->activeSelf());
}

TEST(Completion, WalksEndWithTheirLevelObject) {
  RideScene s({10, 10}, GameMode::Free);
  s.StartRide();
  s.ride->StartPointReached();
  s.w.Frames(20);
  // Switching the object off in mid-walk stops the walks where they are: the passengers stay
  // visible and the count stays 0 however many frames follow.
  s.rideObject->SetActive(false);
  s.w.Frames(100);
  EXPECT_EQ(s.ride->passengerCount, 0);
  EXPECT_TRUE(s.passengers[0]->activeSelf());
  // The next pick-up counts afresh.
  s.rideObject->SetActive(true);
  s.ride->StartPointReached();
  // Both walk 10 m and board after 90 frames. A count of exactly 2 shows that nothing is left over
  // from the walks broken off before.
  s.w.Frames(95);
  EXPECT_EQ(s.ride->passengerCount, 2);
}

}  // namespace
}  // namespace limo
