// The level countdown: what the label shows, when the ride ends by time-out, and how a
// continue, a stop and a pause act on the clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/resources/time_manage.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;

// A timer with its display (child 1 carries the label), the player vehicle whose game
// over it calls, and the UI manager whose time-out and crash images tell which game
// over that was. The timer is created with the values the scene gives it.
struct TimerScene {
  // Builds the UI and the car first and activates the level last, so the timer starts with its
  // display, its times and a vehicle already in the world. With displayChildren at 1 there is no
  // child 1, label stays null, and shown() must not be called.
  explicit TimerScene(float totalTime = 0, float remainingTime = 0, int displayChildren = 2) {
    GameObject* ui = w->CreateObject("UI");
    // Inactive until both images are assigned, so the manager is never active without them.
    ui->SetActive(false);
    timeImg = w->CreateObject("TimeImg", ui);
    crashedImg = w->CreateObject("CrashedImg", ui);
    timeImg->SetActive(false);
    crashedImg->SetActive(false);
    auto* manager = ui->AddComponent<UIManager>();
    manager->TimeImg = timeImg;
    manager->crashedImg = crashedImg;
    ui->SetActive(true);

    car = w->CreateObject("Car");
    w->CreateObject("Collision", car);
    car->AddComponent<PlayerController>();

    GameObject* level = w->CreateObject("Level");
    level->SetActive(false);
    display = w->CreateObject("Timer", level);
    for (int i = 0; i < displayChildren; ++i) {
      GameObject* child = w->CreateObject("Part" + std::to_string(i), display);
      if (i == 1) label = child->AddComponent<engine::Text>();
    }
    timer = level->AddComponent<TimeManage>();
    timer->timeObject = display;
    timer->totalTime = totalTime;
    timer->remainingTime = remainingTime;
    level->SetActive(true);
  }

  // Both images are needed: the time image alone being on tells a time-out from a crash.
  bool TimedOut() const { return timeImg->activeSelf() && !crashedImg->activeSelf(); }
  std::string shown() const { return label->text; }

  testing::TestWorld w;
  GameObject* timeImg = nullptr;
  GameObject* crashedImg = nullptr;
  GameObject* car = nullptr;
  GameObject* display = nullptr;
  engine::Text* label = nullptr;
  TimeManage* timer = nullptr;
};

// Activating the level is enough to register the timer as the instance and to find its label;
// StartTime is not needed for that.
TEST(Timer, CreatedTimerIsTheInstanceWithItsLabel) {
  TimerScene s;
  EXPECT_EQ(TimeManage::instance.get(), s.timer);
  EXPECT_EQ(s.timer->timeCounterText.get(), s.label);
}

TEST(Timer, CountsDownWholeSecondsAndTimesOutAtZero) {
  TimerScene s;
  s.timer->StartTime(60);
  EXPECT_TRUE(s.display->activeSelf());
  EXPECT_EQ(s.shown(), "60");
  s.w.Seconds(1);
  EXPECT_EQ(s.shown(), "59");
  s.w.Seconds(58);
  EXPECT_EQ(s.shown(), "1");
  EXPECT_FALSE(s.timeImg->activeSelf());
  s.w.Seconds(1);
  EXPECT_EQ(s.shown(), "0");
  EXPECT_TRUE(s.TimedOut());
  // The game over halted the count and left the display up.
  s.w.Seconds(3);
  EXPECT_EQ(s.shown(), "0");
  EXPECT_TRUE(s.display->activeSelf());
}

// The count drops by whole seconds and is not clamped: 2.5, 0.5 after two seconds, then -0.5. At
// 0.5 the ride still goes on; it ends at the first value that is zero or less.
TEST(Timer, FractionalLimitKeepsItsFractionAndEndsBelowZero) {
  TimerScene s;
  s.timer->StartTime(2.5f);
  EXPECT_EQ(s.shown(), "2.5");
  s.w.Seconds(2);
  EXPECT_EQ(s.shown(), "0.5");
  EXPECT_FALSE(s.timeImg->activeSelf());
  s.w.Seconds(1);
  EXPECT_EQ(s.shown(), "-0.5");
  EXPECT_TRUE(s.TimedOut());
}

// StartTime(0) leaves both times as they are. Even with 0 left the ride does not end at once: the
// first tick takes it to -1 and then the time-out comes. With 30 of 45 left it goes on to 29.
TEST(Timer, StartWithZeroKeepsTheValuesTheSceneGave) {
  struct Case {
    float total, remaining;
    const char* shown;
    const char* afterOneSecond;
    bool timedOut;
  };
  const Case cases[] = {
      {0, 0, "0", "-1", true},
      {45, 30, "30", "29", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TimerScene s(c.total, c.remaining);
    s.timer->StartTime(0);
    EXPECT_FLOAT_EQ(s.timer->totalTime, c.total);
    EXPECT_EQ(s.shown(), c.shown);
    s.w.Seconds(1);
    EXPECT_EQ(s.shown(), c.afterOneSecond);
    EXPECT_EQ(s.TimedOut(), c.timedOut);
  }
}

// Under ten seconds left, a resume sets the remaining time to the limit minus 20: 120 gives 100,
// 20 gives 0 and 15 gives -5. Exactly 10 is not topped up. A result of zero or less ends the ride
// at the next tick, not in ResumeTime itself.
TEST(Timer, ResumeTopsUpOnlyBelowTenSecondsAndThenToTheLimitLessTwenty) {
  struct Case {
    float total, left;
    float resumedAt;
    bool endsOneSecondLater;
  };
  const Case cases[] = {
      {120, 9.0f, 100, false},
      {120, 10.0f, 10, false},
      {20, 5.0f, 0, true},
      {15, 9.5f, -5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "limit " << c.total << ", left " << c.left);
    TimerScene s;
    s.timer->StartTime(c.total);
    s.timer->PauseTime();
    // Written directly while the count is halted, so ResumeTime sees exactly the case's figure
    // without waiting for the clock to get there.
    s.timer->remainingTime = c.left;
    s.timer->ResumeTime();
    EXPECT_FLOAT_EQ(s.timer->remainingTime, c.resumedAt);
    EXPECT_FLOAT_EQ(s.timer->totalTime, c.total);
    s.w.Seconds(1);
    EXPECT_FLOAT_EQ(s.timer->remainingTime, c.resumedAt - 1);
    EXPECT_EQ(s.TimedOut(), c.endsOneSecondLater);
  }
}

// Three seconds take 30 to 27, and the five seconds after the stop change nothing. StartTime(0)
// then shows the display again and counts on from 27, with the limit still 30.
TEST(Timer, StopHidesTheDisplayAndAStartWithZeroGoesOnFromTheKeptValue) {
  TimerScene s;
  s.timer->StartTime(30);
  s.w.Seconds(3);
  s.timer->StopTime();
  EXPECT_FALSE(s.display->activeSelf());
  s.w.Seconds(5);
  EXPECT_FLOAT_EQ(s.timer->remainingTime, 27);
  s.timer->StartTime(0);
  EXPECT_TRUE(s.display->activeSelf());
  EXPECT_EQ(s.shown(), "27");
  EXPECT_FLOAT_EQ(s.timer->totalTime, 30);
  s.w.Seconds(1);
  EXPECT_EQ(s.shown(), "26");
}

TEST(Timer, PauseHaltsTheCountButKeepsTheDisplay) {
  TimerScene s;
  s.timer->StartTime(30);
  s.w.Seconds(2);
  s.timer->PauseTime();
  s.w.Seconds(4);
  EXPECT_EQ(s.shown(), "28");
  EXPECT_TRUE(s.display->activeSelf());
  // RestTime replaces the remaining time and also sets the halted count going again, as the tick
  // to 11 shows. The limit stays 30.
  s.timer->RestTime(12);
  EXPECT_EQ(s.shown(), "12");
  EXPECT_FLOAT_EQ(s.timer->totalTime, 30);
  s.w.Seconds(1);
  EXPECT_EQ(s.shown(), "11");
}

// The ticks follow scaled time, so five seconds at scale 0 cost nothing, and the count resumes by
// itself when the scale returns to 1.
TEST(Timer, NothingCountsAtTimeScaleZero) {
  TimerScene s;
  s.timer->StartTime(30);
  s.w->time().timeScale = 0;
  s.w.Seconds(5);
  EXPECT_EQ(s.shown(), "30");
  s.w->time().timeScale = 1;
  s.w.Seconds(1);
  EXPECT_EQ(s.shown(), "29");
}

// The label is only for display: without it the count still runs from 2 to 0 and calls the game
// over.
TEST(Timer, MissingLabelIsWarnedAndTheCountStillEndsTheRide) {
  TimerScene s(0, 0, /*displayChildren=*/1);
  EXPECT_TRUE(s.w.log().Contains("has no text label on its child 1"));
  s.timer->StartTime(2);
  s.w.Seconds(2);
  EXPECT_FLOAT_EQ(s.timer->remainingTime, 0);
  EXPECT_TRUE(s.TimedOut());
}

TEST(Timer, TimeOutEndsTheRideOfTheVehicleDrivingNow) {
  // The vehicle the timer found at start is gone; another one drives when time is up.
  TimerScene s;
  s.timer->StartTime(3);
  s.w.Frames(1);
  // Removing the car needs a frame to take effect, so one is run before the replacement is
  // created. The timer then has to look up the driving vehicle when time is up.
  s.w->Destroy(s.car);
  s.w.Frames(1);
  GameObject* other = s.w->CreateObject("OtherCar");
  s.w->CreateObject("Collision", other);
  other->AddComponent<PlayerController>();
  s.w.Seconds(3);
  EXPECT_TRUE(s.TimedOut());
  EXPECT_FALSE(s.w.log().Contains("no PlayerController to end the ride"));
}

TEST(Timer, LabelAddedLaterIsFoundAtTheNextStart) {
  TimerScene s(0, 0, /*displayChildren=*/1);
  // Part0 is child 0 of the display, so the late label becomes child 1, the place where the timer
  // looks for it.
  auto* late = s.w->CreateObject("LateLabel", s.display)->AddComponent<engine::Text>();
  s.timer->StartTime(8);
  EXPECT_EQ(s.timer->timeCounterText.get(), late);
  EXPECT_EQ(late->text, "8");
}

}  // namespace
}  // namespace limo
