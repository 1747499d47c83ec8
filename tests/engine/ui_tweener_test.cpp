// Tweeners: where the object stands as a tween plays forwards, backwards, resets,
// loops, and runs while the game is paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tweener.h"
#include "support/test_world.h"

namespace ui_tweener_test {
namespace {

using engine::Easing;
using engine::Tweener;
using engine::Vec2;
using engine::Vec3;
using limo::testing::TestWorld;

// The panel slides from y = -400 to 0 in one second, in a straight line, so each quarter-second
// frame moves it 100 units. The expected positions in the tests are counted in those steps.
class TweenerTest : public ::testing::Test {
 protected:
  TweenerTest() {
    engine::GameObject* canvas = tw->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    panel = tw->CreateObject("panel", canvas);
    rt = panel->AddComponent<engine::RectTransform>();
    tween = panel->AddComponent<Tweener>();
    tween->from = {0, -400, 0};
    tween->to = {0, 0, 0};
    tween->duration = 1.0f;
    tween->easing = Easing::Linear;
  }
  // Frames of a quarter second each.
  void Quarters(int n) { tw.Frames(n, 0.25f); }
  // The tween is read through the anchored position, which is what it moves on an object with a
  // RectTransform.
  float Y() const { return rt->anchoredPosition.y; }

  TestWorld tw;
  engine::GameObject* panel;
  engine::RectTransform* rt;
  Tweener* tween;
};

TEST_F(TweenerTest, PlaysForwardsBackwardsAndResets) {
  int finished = 0;
  tween->AddOnFinished([&] { ++finished; });
  tween->ResetToBeginning();
  // The reset places the panel at once, before any frame runs.
  EXPECT_FLOAT_EQ(Y(), -400);
  tween->PlayForward();
  EXPECT_TRUE(tween->isPlaying());
  Quarters(2);
  EXPECT_FLOAT_EQ(Y(), -200);
  tween->PlayReverse();
  Quarters(1);
  EXPECT_FLOAT_EQ(Y(), -300) << "turns round where it stands";
  // One quarter is enough to get from -300 back to -400; the other two show that it does not run
  // on past the start.
  Quarters(3);
  EXPECT_FLOAT_EQ(Y(), -400) << "stops at its beginning";
  EXPECT_FALSE(tween->isPlaying());
  // Turning round midway does not count as finishing. The callback ran once, on reaching the
  // beginning, and stays registered for the next run.
  EXPECT_EQ(finished, 1);
  tween->PlayForward();
  // Four quarters cover the way; the two spare ones must neither overshoot nor finish it a second
  // time.
  Quarters(6);
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_EQ(finished, 2);
  tween->ResetToBeginning();
  EXPECT_FLOAT_EQ(Y(), -400);
  EXPECT_FALSE(tween->isPlaying());
  Quarters(2);
  EXPECT_FLOAT_EQ(Y(), -400) << "a reset tween stays put";
}

TEST_F(TweenerTest, PlayingEnablesTheComponentAndOnlyEnabledTweensMove) {
  tween->SetEnabled(false);
  tween->PlayForward();
  EXPECT_TRUE(tween->enabled());
  Quarters(1);
  EXPECT_FLOAT_EQ(Y(), -300);
  tween->SetEnabled(false);
  // Disabling freezes the panel where it is, one step along, although the tween had not finished.
  Quarters(2);
  EXPECT_FLOAT_EQ(Y(), -300);
}

TEST_F(TweenerTest, RealTimeTweensRunWhileThePauseHoldsTheGame) {
  // Game time stands still, yet the tween moves, so ignoring the time scale is what a tweener does
  // unless told otherwise.
  tw->time().timeScale = 0;
  tween->PlayForward();
  Quarters(2);
  EXPECT_FLOAT_EQ(Y(), -200);
  // Changed in the middle of the run: the tween is half way, and from here no game time passes to
  // carry it on.
  tween->ignoreTimeScale = false;
  Quarters(2);
  EXPECT_FLOAT_EQ(Y(), -200) << "a game-time tween waits for the game";
}

TEST_F(TweenerTest, ScaleTweensSetTheLocalScale) {
  tween->target = engine::TweenTarget::Scale;
  tween->from = {0, 0, 1};
  tween->to = {1, 1, 1};
  tween->PlayForward();
  Quarters(1);
  // A quarter of the way from 0 to 1 in x and y; z is 1 at both ends and so does not change.
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.25f, 0.25f, 1));
  EXPECT_FLOAT_EQ(Y(), 0) << "the position is not the tween's";
}

TEST_F(TweenerTest, LoopAndPingPongKeepPlaying) {
  tween->style = engine::TweenStyle::PingPong;
  tween->PlayForward();
  // Four quarters reach the end and the fifth goes one step back, from 0 to -100.
  Quarters(5);
  EXPECT_FLOAT_EQ(Y(), -100) << "turned round at the end";
  EXPECT_TRUE(tween->isPlaying());
  EXPECT_FALSE(tween->isForward());
  tween->style = engine::TweenStyle::Loop;
  // The tween was on its way back, so it is put at the start before the loop. Five quarters then
  // make one full run and one step: -300.
  tween->ResetToBeginning();
  tween->PlayForward();
  Quarters(5);
  EXPECT_FLOAT_EQ(Y(), -300) << "started again from the beginning";
}

TEST_F(TweenerTest, PlayOnEnableRestartsEachTimeThePanelIsShown) {
  tween->playOnEnable = true;
  // The setting acts when the panel is shown, so it is hidden first to make the next line a real
  // change.
  panel->SetActive(false);
  panel->SetActive(true);
  Quarters(2);
  EXPECT_FLOAT_EQ(Y(), -200);
  panel->SetActive(false);
  panel->SetActive(true);
  // No frame has run since the panel came back: being shown is enough to move it to the start and
  // set it playing.
  EXPECT_FLOAT_EQ(Y(), -400);
  EXPECT_TRUE(tween->isPlaying());
}

TEST_F(TweenerTest, TweenWithoutARectTransformMovesTheTransform) {
  engine::GameObject* marker = tw->CreateObject("marker");
  auto* t = marker->AddComponent<Tweener>();
  t->from = {0, 1, 0};
  t->to = {0, 3, 0};
  t->easing = Easing::Linear;
  // With no duration there is no fraction of time to work out; a single frame has to land on the
  // end value and stop.
  t->duration = 0;
  t->PlayForward();
  tw.Frames(1);
  EXPECT_EQ(marker->transform().localPosition(), Vec3(0, 3, 0)) << "no duration: straight to the end";
  EXPECT_FALSE(t->isPlaying());
}

// Here t is the fraction of the duration that has passed, and expected the fraction of the way
// covered by then.
struct EaseCase {
  Easing easing;
  float t;
  float expected;
};

// The middle values fit quadratic curves: easing in gives 0.5² = 0.25, easing out 1 - 0.5² = 0.75.
// Easing both ways gives 2 × 0.25² = 0.125 at a quarter, and its mirror 0.875 at three quarters.
TEST(Ease, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
  const EaseCase cases[] = {
      {Easing::Linear, 0.5f, 0.5f},   {Easing::EaseIn, 0.5f, 0.25f},  {Easing::EaseOut, 0.5f, 0.75f},
      {Easing::EaseInOut, 0.25f, 0.125f}, {Easing::EaseInOut, 0.5f, 0.5f}, {Easing::EaseInOut, 0.75f, 0.875f},
  };
  for (const EaseCase& c : cases) {
    EXPECT_NEAR(engine::Ease(c.easing, c.t), c.expected, 1e-6f) << static_cast<int>(c.easing) << " at " << c.t;
  }
  for (Easing e : {Easing::Linear, Easing::EaseIn, Easing::EaseOut, Easing::EaseInOut, Easing::EaseOutBack}) {
    EXPECT_NEAR(engine::Ease(e, 0), 0, 1e-6f);
    EXPECT_NEAR(engine::Ease(e, 1), 1, 1e-6f);
    // An input past the end is held at 1, so a long frame cannot carry the tween beyond its
    // target.
    EXPECT_NEAR(engine::Ease(e, 2), 1, 1e-6f) << "clamped";
  }
  // The overshoot lies inside the run and not at its ends, so code that uses this curve must
  // accept results above 1.
  EXPECT_GT(engine::Ease(Easing::EaseOutBack, 0.7f), 1.0f) << "springs past the end before settling";
}

}  // namespace
}  // namespace ui_tweener_test
