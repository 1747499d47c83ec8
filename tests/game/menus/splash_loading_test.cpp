// From the splash to the menu and from the loading panel into a level: when each one
// loads its scene, and what the loading panel shows while it fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/integration_manager.h"
#include "game/menus/level_selection_screen.h"
#include "game/menus/loading.h"
#include "game/menus/splash_screen.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/support/selection_scope.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;

// The two small scenes "GamePlaynew" (loaded first) and "MainMenu" (alias "Mainmenu");
// the splash or panel under test is added to the running one.
class SceneFlowTest : public ::testing::Test {
 protected:
  // The sleep timeout belongs to the process and not to the world, so a splash test that changed
  // it would affect the tests after it without this reset.
  ~SceneFlowTest() override { engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting); }
  // Counts log lines since the world began, so tests compare the number before and after an
  // action.
  int Loads() { return w.log().Count("loaded scene"); }

  // The world must be declared before `content`, which is constructed from it.
  limo::testing::TestWorld w;
  limo::testing::TwoSceneContent content{w.world()};
};

TEST_F(SceneFlowTest, TheTimedSplashLoadsTheMenuAfterTwoSecondsAndKeepsTheDisplayAwake) {
  w->CreateObject("Splash")->AddComponent<limo::SpalshScreen>();
  // The waits add up to 2.1 seconds, so the two-second load has to fall between the checks at 1.9
  // and 2.1.
  w.Seconds(1.9f);
  EXPECT_EQ(w->sceneName, "GamePlaynew");
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  w.Seconds(0.2f);
  EXPECT_EQ(w->sceneName, "MainMenu");
}

TEST_F(SceneFlowTest, ATouchOnTheTimedSplashLoadsTheMenuAtOnceAndTheBackKeyQuits) {
  w->CreateObject("Splash")->AddComponent<limo::SpalshScreen>();
  w.Frames(1);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::Escape));
  w.Frames(1);
  EXPECT_TRUE(w->quitRequested());
  // A quit request is only recorded in the world. Frames go on running, which lets the same test
  // go on to check the touch.
  engine::Input::Of(w.world()).Feed(engine::InputEvent::MouseDown(0, {640, 360}));
  w.Frames(2);
  EXPECT_EQ(w->sceneName, "MainMenu");
}

TEST_F(SceneFlowTest, ContinuingFromTheSplashLoadsTheMenuOnceAndSaysLoading) {
  GameObject* label = w->CreateObject("Tap To Continue");
  auto* text = label->AddComponent<engine::Text>();
  // The label is red when the splash starts and blue when it is tapped. Finding red afterwards
  // shows that the starting colour is restored, and with the animator disabled nothing animates it
  // away again.
  text->color = engine::Color::Red();
  auto* animator = label->AddComponent<engine::Animator>();
  auto* splash = w->CreateObject("Splash")->AddComponent<limo::SplashUI>();
  splash->Loading_txt = text;
  w.Frames(1);
  text->color = engine::Color::Blue();  // as its animation would
  splash->SceneChange();
  // The second call stands for a double tap; it must not queue another load.
  splash->SceneChange();
  EXPECT_EQ(text->text, "Loading...");
  EXPECT_EQ(text->color, engine::Color::Red());
  EXPECT_FALSE(animator->enabled());
  // Taken after both calls, since the load happens in a later frame. Exactly one more may follow.
  const int before = Loads();
  w.Frames(2);
  EXPECT_EQ(w->sceneName, "MainMenu");
  EXPECT_EQ(Loads(), before + 1);
}

// The loading panel: bar in its frame, continue button (hidden), both mode decorations
// and the heading; shown (enabled) once its fields are set.
class LoadingPanelTest : public SceneFlowTest {
 protected:
  void Show(limo::GameMode mode, float startFill = 0) {
    limo::Constants::gameMode = mode;
    panelObject = w->CreateObject("Loading");
    // The panel stays inactive while its fields are filled, so enabling it at the end lets its
    // code see every reference and the chosen mode. Activating it earlier would run it half wired.
    panelObject->SetActive(false);
    panel = panelObject->AddComponent<limo::Loading>();
    GameObject* frame = w->CreateObject("Bar Frame", panelObject);
    panel->ProgressBarPanel = frame;
    bar = w->CreateObject("Bar", frame)->AddComponent<engine::Image>();
    bar->fillAmount = startFill;
    panel->ProgressBarSlider = bar;
    panel->continueBtn = w->CreateObject("Continue", panelObject);
    panel->continueBtn->SetActive(false);
    panel->freemode = w->CreateObject("Free Mode", panelObject);
    panel->careerMode = w->CreateObject("Career", panelObject);
    panel->levelNo = w->CreateObject("Heading", panelObject)->AddComponent<engine::Text>();
    panelObject->SetActive(true);
  }

  // The career heading reads its level, 7, from this selection.
  limo::testing::SelectionScope selection{1, 7};
  GameObject* panelObject = nullptr;
  limo::Loading* panel = nullptr;
  engine::Image* bar = nullptr;
};

// Free mode plays no level: its heading names none.
TEST_F(LoadingPanelTest, ShowsTheModesDecorationAndTheLevelNumber) {
  // The second pass builds another panel and the fixture's pointers move on to it, so each check
  // looks at the panel of the current mode.
  for (limo::GameMode mode : {limo::GameMode::Free, limo::GameMode::Career}) {
    Show(mode);
    w.Frames(1);
    const bool free = mode == limo::GameMode::Free;
    EXPECT_EQ(panel->freemode->activeSelf(), free);
    EXPECT_EQ(panel->careerMode->activeSelf(), !free);
    EXPECT_EQ(panel->levelNo->text, free ? limo::Loading::kFreeRoamHeading : "Day \u00b7 Level 7");
  }
}

TEST_F(LoadingPanelTest, TheBarFillsAHundredthAFrameThenOffersTheContinueButton) {
  Show(limo::GameMode::Career);
  // Fifty frames at 0.01 each give 0.5, with a tolerance for the rounding that repeated float
  // additions build up.
  w.Frames(50);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 1e-4f);
  EXPECT_FALSE(panel->continueBtn->activeSelf());
  // This makes 101 frames in all: a hundred to fill the bar and one to spare, as a full bar brings
  // the button at the next frame. The bar must not go past 1.
  w.Frames(51);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  EXPECT_TRUE(panel->continueBtn->activeSelf());
  EXPECT_FALSE(panel->ProgressBarPanel->activeSelf());
  EXPECT_EQ(w->sceneName, "GamePlaynew") << "nothing loads before the continue";
}

TEST_F(LoadingPanelTest, AFullBarOffersContinueAtTheNextFrameAndContinueLoadsTheLevel) {
  // Starting full skips the hundred frames of filling.
  Show(limo::GameMode::Career, 1.0f);
  w.Frames(1);
  ASSERT_TRUE(panel->continueBtn->activeSelf());
  // The level to load has the same name as the running scene, so the name is overwritten by hand;
  // its change back is what reveals the load.
  w->sceneName = "MainMenu";
  panel->ContinueBtnClicked();
  w.Frames(3);
  EXPECT_EQ(w->sceneName, "MainMenu") << "a tenth of a second first";
  w.Seconds(0.1f);
  EXPECT_EQ(w->sceneName, "GamePlaynew");
}

TEST_F(SceneFlowTest, TheLoadingImageTurnsThreeDegreesEveryFrameWhateverItsLength) {
  GameObject* image = w->CreateObject("Spinner");
  w->CreateObject("Loading")->AddComponent<limo::LoadingRotation>()->LoadinBg = image;
  // Twenty frames at 3 degrees make 60, whatever their length; a turn scaled by time would give
  // other angles for 1/30 and 1/120. The turn is negative, so the angle reads as 360 - 60 = 300.
  w.Frames(10, 1.0f / 30);
  w.Frames(10, 1.0f / 120);
  EXPECT_NEAR(image->transform().localEulerAngles().z, 360.0f - 60.0f, 1e-3f);
}

TEST_F(SceneFlowTest, TheLevelLoadSendsTheLoadingEventAndNeedsAChosenScene) {
  limo::testing::UiScene ui = limo::testing::BuildUiScene(w.world());
  // The chosen scene is static and outlives a test, so it is cleared here and again at the end.
  limo::levelSelection::levelName.clear();
  limo::LoadingRotation::gameplay(w.world());
  EXPECT_TRUE(w.log().Contains("no level scene has been chosen"));
  limo::levelSelection::levelName = "Mainmenu";
  limo::LoadingRotation::gameplay(w.world());
  // Two events for two calls: the loading event goes out even when the load is refused for want of
  // a scene.
  EXPECT_EQ(ui.ads->events(), std::vector<limo::EventName>(2, limo::EventName::OnLoading));
  w.Frames(5);
  EXPECT_EQ(w->sceneName, "MainMenu");
  limo::levelSelection::levelName.clear();
}

}  // namespace
