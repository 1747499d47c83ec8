// Slides along curves: an object returning from a start offset to its place with its
// progress fed back into the curve, and an object sliding in from a displacement that
// removes its own component when done.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/cameras/curve_example.h"
#include "game/cameras/curve_move.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::Curve;
using engine::Vec3;
using testing::TestWorld;
using limo::testing::ExpectNear;

constexpr float kSlideFrame = TestWorld::kFrame;

/// y = x from 0 to 1, flat outside.
Curve Identity() { return Curve::Linear(0, 0, 1, 1); }

// A title at (10, 0, 0) turned to face +X, so that its own +Z is the world's +X.
class CurveExampleTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kPlace{10, 0, 0};
  static constexpr Vec3 kStart{14, 0, 0};

  CurveExampleTest() {
    title = w->CreateObject("Title");
    title->transform().SetPosition(kPlace);
    title->transform().SetEulerAngles({0, 90, 0});
    slide = title->AddComponent<curveExample>();
    slide->startFrom = {0, 0, 4};
    slide->speed = Identity();
  }

  TestWorld w;
  engine::GameObject* title;
  curveExample* slide;
};

TEST(curveExample, ProgressFeedsBackIntoTheCurve) {
  struct Case {
    float transSpeed;
    std::vector<float> ticks;  // after each of the first frames
  };
  const float dt = kSlideFrame;
  const Case cases[] = {
      {1.0f, {dt, 2 * dt, 3 * dt}},
      // (ticks + dt) × 2: doubles and adds twice the frame time.
      {2.0f, {2 * dt, 6 * dt, 14 * dt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transSpeed);
    TestWorld world;
    engine::GameObject* object = world->CreateObject("Title");
    auto* s = object->AddComponent<curveExample>();
    s->startFrom = {0, 0, 4};
    s->speed = Identity();
    s->transSpeed = c.transSpeed;
    for (float expected : c.ticks) {
      world.Frames(1);
      EXPECT_NEAR(s->ticks, expected, 1e-6f);
      ExpectNear(object->transform().position(), Vec3{0, 0, 4} * (1.0f - expected), 1e-5f);
    }
  }
}

TEST_F(CurveExampleTest, SlidesFromTheOffsetInItsOwnAxesToItsPlaceAndSwitchesOff) {
  w.Frames(1);
  EXPECT_EQ(slide->target, kPlace);
  ExpectNear(slide->startFrom, kStart);
  ExpectNear(title->transform().position(), kStart + (kPlace - kStart) * kSlideFrame);

  w.Frames(29);
  ExpectNear(title->transform().position(), {12, 0, 0});
  w.Frames(28);
  EXPECT_TRUE(slide->enabled());

  w.Frames(4);
  EXPECT_FALSE(slide->enabled());
  ExpectNear(title->transform().position(), kPlace, 1e-5f);

  // Switched off, it no longer holds the object.
  title->transform().SetPosition({0, 0, 0});
  w.Frames(5);
  EXPECT_EQ(title->transform().position(), Vec3(0, 0, 0));
}

TEST_F(CurveExampleTest, ACurveAboveOneClampsTheSlideAtThePlace) {
  slide->speed = Curve::Linear(0, 0, 0.5f, 3);
  w.Frames(1);
  ExpectNear(title->transform().position(), kStart + (kPlace - kStart) * (6 * kSlideFrame));
  w.Frames(6);
  EXPECT_FALSE(slide->enabled());
  EXPECT_GT(slide->ticks, 1.0f);
  ExpectNear(title->transform().position(), kPlace, 1e-5f);
}

// A panel at (0, 50, 0) on a canvas, turned a quarter about the vertical, so that its own
// -X (the default slide-in side) is the world's +Z.
class CurveMoveTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kPlace{0, 50, 0};
  static constexpr Vec3 kDisplaced{0, 50, 200};

  CurveMoveTest() {
    panel = w->CreateObject("Panel");
    panel->transform().SetPosition(kPlace);
    panel->transform().SetEulerAngles({0, 90, 0});
    slide = panel->AddComponent<curveMove>();
    slide->curve = Identity();
  }

  TestWorld w;
  engine::GameObject* panel;
  engine::Ref<curveMove> slide;
};

TEST_F(CurveMoveTest, EachFrameClosesTheCurvesShareOfTheRemainingGap) {
  w.Frames(1);
  EXPECT_EQ(slide->thisTransform.get(), panel);
  EXPECT_EQ(slide->targetToReach, kPlace);
  // The first frame blends with step 0: the panel still stands displaced.
  ExpectNear(panel->transform().position(), kDisplaced);
  EXPECT_NEAR(slide->incrementStep, kSlideFrame, 1e-6f);

  Vec3 gap = kDisplaced - kPlace;
  for (int frame = 1; frame < 10; ++frame) {
    w.Frames(1);
    gap = gap * (1.0f - static_cast<float>(frame) * kSlideFrame);
    ExpectNear(panel->transform().position(), kPlace + gap);
  }
}

TEST_F(CurveMoveTest, RemovesItselfAfterAboutOneSecondAndTheObjectStays) {
  w.Frames(59);
  ASSERT_TRUE(slide);
  w.Frames(2);
  EXPECT_FALSE(slide) << "the component is gone";
  ASSERT_TRUE(panel->alive());
  EXPECT_EQ(panel->GetComponent<curveMove>(), nullptr);

  const Vec3 left = panel->transform().position();
  EXPECT_LT(engine::Distance(left, kPlace), 1.0f);
  w.Frames(5);
  EXPECT_EQ(panel->transform().position(), left) << "nothing moves the panel any more";
}

TEST_F(CurveMoveTest, ACurveOfOneEverywhereLandsInTheFirstFrame) {
  slide->curve = Curve{engine::CurveKey{.time = 0, .value = 1}};
  w.Frames(1);
  EXPECT_EQ(panel->transform().position(), kPlace);
}

TEST_F(CurveMoveTest, WithoutTheQuickSlideTheObjectStartsAndStaysInPlace) {
  slide->QuickSlideOnEnable = false;
  slide->quickSlideDistance = {0, -500, 0};
  w.Frames(70);
  EXPECT_FALSE(slide);
  EXPECT_EQ(panel->transform().position(), kPlace);
}

TEST_F(CurveMoveTest, TheSlideHappensOnceNotOnEachEnabling) {
  w.Frames(10);
  slide->SetEnabled(false);
  panel->transform().SetPosition(kPlace);
  slide->SetEnabled(true);
  w.Frames(1);
  ExpectNear(panel->transform().position(), kPlace);
}

}  // namespace
}  // namespace limo
