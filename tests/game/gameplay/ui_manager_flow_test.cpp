// The in-game UI manager switching between play and its screens: pause and resume,
// help, the game-over screen once per scene, the level-complete screen, the crash
// pop-up 4 seconds after a failure, and the control-settings panel of the first game.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "engine/ui/tweener.h"
#include "game/ads/integration_manager.h"
#include "game/gameplay/base_ui.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/menus/rate_us_popup.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using limo::EventName;
using limo::UIManager;
using limo::testing::UiScene;

// Each test gets a new world holding one UI scene that has already run a frame. Test bodies then
// act through the manager in s.ui, or through a panel's BaseUI as a button press would, and read
// back active flags, the time scale, the ads events, the sounds heard and the store. The static
// flags of UIManager are not part of the world, so they carry over between scenes until a new
// manager clears them.
class UIManagerFlowTest : public ::testing::Test {
 protected:
  UIManagerFlowTest() {
    // Not the first gameplay ever: no control-settings copy in the way.
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    s = limo::testing::BuildUiScene(w.world());
    w.Frames(1);
  }

  std::vector<EventName> events() const { return s.ads->events(); }
  int HeardCount(std::string_view clip) { return limo::testing::TimesHeard(w.world(), clip); }
  // The arrow on w reaches the engine's world, while the dot reaches the wrapper's own helpers
  // such as Frames, Seconds, store and log.
  float timeScale() { return w->time().timeScale; }

  // Declared before s so that the world is destroyed after the scene's handles, as members go in
  // reverse order.
  limo::testing::TestWorld w;
  UiScene s;
};

TEST_F(UIManagerFlowTest, PauseThenResumeFromThePausePanel) {
  s.ui->GamePause();
  w.Frames(1);  // the pause panel's buttons find the manager before their first frame
  EXPECT_TRUE(s.mainCam->activeSelf()) << "the paused view goes black";
  EXPECT_TRUE(s.pause->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  // Comparing the whole list also catches a repeated event or an extra one.
  EXPECT_EQ(events(), std::vector<EventName>{EventName::OnGamePause});

  // Resume is called on the panel's own component, so this also proves that the panel found the
  // manager and the sound controller during the frame above.
  s.pause->GetComponent<limo::BaseUI>()->Resume();
  EXPECT_EQ(HeardCount("click"), 1);
  EXPECT_TRUE(s.mainCam->activeSelf());
  EXPECT_FALSE(s.pause->activeSelf());
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(UIManagerFlowTest, HelpStopsTheGameUntilClosed) {
  s.ui->ShowHelp();
  EXPECT_TRUE(s.help->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  s.ui->CloseHelp();
  EXPECT_FALSE(s.help->activeSelf());
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(UIManagerFlowTest, GameOverScreenIsShownOncePerScene) {
  engine::GameObject* rate = w->CreateObject("RatePrompt");
  engine::GameObject* ratePopUp = w->CreateObject("RatePopUp");
  ratePopUp->SetActive(false);
  auto* rateUs = rate->AddComponent<limo::RateUS_Popup>();
  rateUs->popUp = ratePopUp;
  rateUs->displayPopupAfter = 1;
  // Starts at 1 so that the 0 read below must have been written by GameOver.
  w.store().SetInt("isPlayerDieOnce", 1);

  s.ui->GameOver();
  EXPECT_TRUE(s.gameOver->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(UIManager::isPlayerDieOnce);
  // The default of -1 keeps a missing key from passing as a saved 0. The saved flag goes to 0
  // while the static one becomes true: the static one blocks a second game over in this scene, and
  // the saved 0 lets the next scene's start clear it.
  EXPECT_EQ(w.store().GetInt("isPlayerDieOnce", -1), 0);
  EXPECT_EQ(rateUs->rateUScount, 1);

  // A second request (the crash pop-up's back after a game-over by name) changes nothing.
  s.gameOver->SetActive(false);
  // With the panel hidden and time running again, a second game over that took effect would show
  // in both of the next checks.
  w->time().timeScale = 1.0f;
  s.ui->GameOver();
  EXPECT_FALSE(s.gameOver->activeSelf());
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(rateUs->rateUScount, 1);
  EXPECT_FALSE(ratePopUp->activeSelf());
  EXPECT_EQ(events(), std::vector<EventName>{EventName::OnGameFail});
  EXPECT_EQ(HeardCount("over"), 1);
}

TEST_F(UIManagerFlowTest, LevelCompleteByNameRunsNextFrameAndLeavesTheGameStopped) {
  // Even with a delay of 0 the screen does not open inside the call, so the caller still sees it
  // hidden until the next frame.
  s.ui->DelayPopUpShow("LevelComplete", 0);
  EXPECT_FALSE(s.levelComplete->activeSelf());
  EXPECT_TRUE(w.log().Contains("GameOver"));  // the diagnostic line names no operation
  w.Frames(1);
  EXPECT_TRUE(s.levelComplete->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  // Thirty more frames show that nothing restarts time by itself and that the event and the sound
  // are not repeated.
  w.Frames(30);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(events(), std::vector<EventName>{EventName::OnGameComplete});
  EXPECT_EQ(HeardCount("complete"), 1);
}

TEST_F(UIManagerFlowTest, CrashPopUpFollowsFourScaledSecondsLater) {
  s.ui->VideoPopUpDelay();
  w.Seconds(2.0f);
  // A pause in between does not count towards the delay.
  w->time().timeScale = 0.0f;
  // These ten seconds pass at scale 0 and add nothing: the scaled total is 2.0 + 0 + 1.9 = 3.9 at
  // the hidden check and 4.1 after the last 0.2. A delay counted in unscaled time would have run
  // out here.
  w.Seconds(10.0f);
  w->time().timeScale = 1.0f;
  w.Seconds(1.9f);
  EXPECT_FALSE(s.crashPopUp->activeSelf());
  EXPECT_TRUE(s.vehiclesBtn->activeSelf());
  w.Seconds(0.2f);
  EXPECT_TRUE(s.crashPopUp->activeSelf());
  EXPECT_FALSE(s.vehiclesBtn->activeSelf());
}

TEST_F(UIManagerFlowTest, TaskTimerShowHidesTheControls) {
  s.ui->TaskTimerShow();
  EXPECT_FALSE(s.controls->activeSelf());
}

TEST_F(UIManagerFlowTest, ControlSettingsButtonShowsThePanel) {
  s.pause->SetActive(true);
  // The panel's component needs a frame after being shown to find the manager before its button is
  // pressed.
  w.Frames(1);
  s.pause->GetComponent<limo::BaseUI>()->VehicleSettingsClicked();
  EXPECT_TRUE(s.controlSettings->activeSelf());
}

TEST_F(UIManagerFlowTest, EnableCarControllsHandsTheFrozenVehicleBack) {
  engine::GameObject* spot = w->CreateObject("CarSpot");
  spot->transform().SetPosition({10, 2, 5});
  engine::GameObject* vehicle = w->CreateObject("Limo", spot);
  // Held inactive until the body, the controller and the Collision child are in place, so whatever
  // runs on activation meets the finished vehicle.
  vehicle->SetActive(false);
  auto* body = vehicle->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* controller = vehicle->AddComponent<engine::VehicleController>();
  controller->canControl = false;
  vehicle->AddComponent<limo::PlayerController>();
  engine::GameObject* collision = w->CreateObject("Collision", vehicle);
  collision->SetActive(false);
  vehicle->SetActive(true);
  s.controls->SetActive(false);
  // Set, like the hidden controls above, to the opposite of what is expected later, so the call
  // itself has to change it.
  s.ui->istasktimerStart = true;
  w.Frames(1);

  s.ui->EnableCarControlls();
  EXPECT_EQ(vehicle->parent(), nullptr);
  const engine::Vec3 p = vehicle->transform().position();
  EXPECT_FLOAT_EQ(p.x, 10);
  // The vehicle sits on the spot at height 2 and is lifted by 0.5 when released. It must keep its
  // world position when it loses its parent; keeping the local one would drop it near the origin.
  EXPECT_FLOAT_EQ(p.y, 2.5f);
  EXPECT_FLOAT_EQ(p.z, 5);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(collision->activeSelf());
  EXPECT_TRUE(controller->canControl);
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_FALSE(s.ui->istasktimerStart);
  const std::vector<std::string> heard = limo::testing::Heard(w.world());
  // An assertion rather than an expectation, because back() on an empty vector is undefined.
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(heard.back().starts_with("greeting")) << heard.back();
  EXPECT_NE(heard.back(), "greeting4") << "a random greeting never takes the last one";
}

TEST_F(UIManagerFlowTest, EnableCarControllsWithoutAVehicleStillShowsTheControls) {
  s.controls->SetActive(false);
  s.ui->EnableCarControlls();
  EXPECT_TRUE(s.controls->activeSelf());
}

TEST_F(UIManagerFlowTest, TaskDescriptionPanelPlaysForwardsOnlyForOne) {
  engine::GameObject* panel = w->CreateObject("TaskDescription", s.root);
  auto* tween = panel->AddComponent<engine::Tweener>();
  // Starts disabled, so the first case shows that the call switches the tween on.
  tween->SetEnabled(false);
  tween->to = {0, 300, 0};
  auto* message = w->CreateObject("TaskText", panel)->AddComponent<engine::Text>();
  s.ui->taskDesPanel = tween;
  s.ui->msgTaskDoing = message;

  const struct {
    int val;
    // The second 1 follows two backward plays, so the direction has to be set on each call and not
    // just the first time.
    bool forward;
  } cases[] = {{1, true}, {0, false}, {2, false}, {1, true}, {-1, false}};
  for (const auto& c : cases) {
    s.ui->PopUpShow_TaskDesciptionPanel(c.val, "pick up " + std::to_string(c.val));
    EXPECT_TRUE(tween->enabled()) << c.val;
    EXPECT_EQ(tween->isForward(), c.forward) << c.val;
    EXPECT_EQ(message->text, "pick up " + std::to_string(c.val));
  }
}

TEST_F(UIManagerFlowTest, CurrentTaskMessageIsWrittenInWhite) {
  auto* label = w->CreateObject("TaskMessage", s.root)->AddComponent<engine::Text>();
  // Starts red so that white can only come from the call.
  label->color = engine::Color{1, 0, 0, 1};
  s.ui->gameTotalTask_txt = label;
  s.ui->CurrentTaskMsg("Drive to the hotel");
  EXPECT_EQ(label->text, "Drive to the hotel");
  EXPECT_EQ(label->color, engine::Color::White());
  EXPECT_TRUE(w.log().Contains("index = -1"));
}

TEST_F(UIManagerFlowTest, InstantiatePopUpCopiesUnderTheInterface) {
  engine::GameObject* original = w->CreateObject("Notice");
  original->transform().SetLocalPosition({0, 120, 0});
  s.ui->InstantiatePopUp(original);
  // A null original is logged and adds no child, so the last child read below is still the copy
  // from the first call.
  s.ui->InstantiatePopUp(nullptr);
  // Guards the index below: the count is unsigned, so 0 - 1 would wrap to a huge number.
  ASSERT_GT(s.root->childCount(), 0u);
  engine::GameObject* copy = s.root->child(s.root->childCount() - 1);
  EXPECT_EQ(copy->name, "Notice");
  EXPECT_EQ(copy->transform().localPosition(), (engine::Vec3{0, 120, 0}));
  EXPECT_TRUE(w.log().Contains("no object to copy"));
}

// One skip attempt, with the saved cash before and after it. A refusal looks the same in the log
// whether the cash is short or no timer runs, and in both cases the cash must stay as it was.
struct SkipCase {
  const char* what;
  bool timerRunning;
  int cash;
  int cashAfter;
  bool refused;
};

TEST_F(UIManagerFlowTest, SkippingATaskTimerCostsTenCashWhenMoreThanTenAreSaved) {
  const SkipCase cases[] = {
      {"exactly 10 is not enough", true, 10, 10, true},
      {"11 leaves 1", true, 11, 1, false},
      {"plenty", true, 500, 490, false},
      {"nothing saved", true, 0, 0, true},
      {"no timer running", false, 500, 500, true},
  };
  for (const SkipCase& c : cases) {
    // Without this, the refusal logged by the first case would still be found in the second, which
    // expects none.
    w.log().Clear();
    w.store().SetInt("TotalCash", c.cash);
    s.ui->istasktimerStart = c.timerRunning;
    s.ui->SkipToContinueClick();
    EXPECT_EQ(w.store().GetInt("TotalCash", -1), c.cashAfter) << c.what;
    EXPECT_EQ(w.log().Contains("popup show not enough cash"), c.refused) << c.what;
    if (!c.refused) {
      EXPECT_EQ(s.ui->taskTimer(), 0.0f) << c.what;
    }
  }
}

TEST_F(UIManagerFlowTest, StartClearsTheLevelsRunStateAndPlaysTheGameplayMusic) {
  // Counted before the loop, which builds further scenes that may play the music again.
  EXPECT_EQ(HeardCount("ingame"), 1);
  const struct {
    const char* what;
    int savedDieOnce;
    bool dieOnceAfter;
  } cases[] = {
      {"the saved flag reads 0: cleared", 0, false},
      {"the saved flag is set: kept", 1, true},
  };
  for (const auto& c : cases) {
    // Statics outlive a scene, so each case dirties them first to prove that the new scene resets
    // them.
    UIManager::isInvinsible = true;
    UIManager::isPlayerDieOnce = true;
    UIManager::isStarCollect = true;
    UIManager::RingCrossingCounter = 7;
    w.store().SetInt("isPlayerDieOnce", c.savedDieOnce);
    limo::testing::BuildUiScene(w.world());
    EXPECT_FALSE(UIManager::isInvinsible) << c.what;  // cleared as soon as it is created
    w.Frames(1);
    // Checked only after a frame, since this reset depends on the saved flag: 0, as GameOver
    // leaves it, clears the static, while 1 keeps it true.
    EXPECT_EQ(UIManager::isPlayerDieOnce, c.dieOnceAfter) << c.what;
    EXPECT_FALSE(UIManager::isStarCollect) << c.what;
    EXPECT_EQ(UIManager::RingCrossingCounter, 0) << c.what;
  }
}

// Looks at direct children only and skips hidden ones, so a panel of the same name that is present
// but not shown does not count as a copy.
int CopiesOf(const engine::GameObject& parent, std::string_view name) {
  int n = 0;
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    if (parent.child(i)->name == name && parent.child(i)->activeSelf()) ++n;
  }
  return n;
}

// Does not use the fixture, which marks the control settings as already shown before it builds its
// scene.
TEST(UIManagerFirstGameTest, ControlSettingsPanelIsShownAtTheFirstGameplayOnly) {
  limo::testing::TestWorld w;
  UiScene first = limo::testing::BuildUiScene(w.world());
  w.Frames(1);
  EXPECT_EQ(CopiesOf(*first.root, "ControlSettings"), 1);
  EXPECT_FALSE(first.controlSettings->activeSelf());  // the scene's own panel stays hidden
  EXPECT_EQ(w.store().GetInt("ControlsPopUpOnceShow", 0), 1);

  // Built in the same world and so on the same store: the 1 saved by the first scene is what stops
  // a second copy.
  UiScene next = limo::testing::BuildUiScene(w.world());
  w.Frames(1);
  EXPECT_EQ(CopiesOf(*next.root, "ControlSettings"), 0);
}

}  // namespace
