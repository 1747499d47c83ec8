/*
 * Checks the screen settings, the screenshot queue and the automatic render scale, none of which
 * needs a real window. A recording backend stands in for the window: requests flow from Screen to
 * it, and the Report calls carry the window's answers back. Screen and Screenshot keep static
 * state, so tests undo what they change. The render scale tests feed frame times into
 * AutoRenderScale, which judges them a window of frames at a time and moves the scale in steps of
 * 0.1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/auto_render_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"

namespace engine {
namespace {

// Carries out nothing and stores each request in order, so a test can check both what arrived and
// that nothing else did.
class RecordingBackend : public ScreenBackend {
 public:
  void SetResolution(int width, int height, bool fullScreen) override {
    resolutions.push_back({width, height, fullScreen});
  }
  void SetSleepTimeout(SleepTimeout timeout) override { sleeps.push_back(timeout); }
  void SetFullScreen(bool fullScreen) override { fullScreens.push_back(fullScreen); }
  void SetVSync(bool on) override { vsyncs.push_back(on); }
  struct Resolution {
    int width, height;
    bool fullScreen;
  };
  std::vector<Resolution> resolutions;
  std::vector<SleepTimeout> sleeps;
  std::vector<bool> fullScreens;
  std::vector<bool> vsyncs;
};

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Screen would otherwise go on pointing to a backend that was a local variable of the finished
    // test.
    Screen::SetBackend(nullptr);
    Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
  }
};

TEST_F(ScreenTest, AVirtualScreenReportsWhatWasAskedAtOnce) {
  Screen::SetBackend(nullptr);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  Screen::SetResolution(640, 1136, false);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 1136);
  Screen::SetResolution(0, -3, false);
  EXPECT_EQ(Screen::width(), 1) << "sizes stay positive";
  EXPECT_EQ(Screen::height(), 1);
}

TEST_F(ScreenTest, TheWindowCarriesOutRequestsAndReportsWhatItBecame) {
  RecordingBackend window;
  // Set before the backend is attached, so the one recorded call can only come from attaching it.
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  Screen::SetBackend(&window);
  ASSERT_EQ(window.sleeps.size(), 1u) << "a new window takes the sleep setting already asked for";
  EXPECT_EQ(window.sleeps[0], SleepTimeout::NeverSleep);
  Screen::SetResolution(800, 600, true);
  ASSERT_EQ(window.resolutions.size(), 1u);
  EXPECT_EQ(window.resolutions[0].width, 800);
  EXPECT_TRUE(window.resolutions[0].fullScreen);
  EXPECT_TRUE(Screen::fullScreen());
  // The window has the last word: it was asked for 800 by 600, and the size it reports replaces
  // that.
  Screen::ReportSize(1920, 1080, true);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_FLOAT_EQ(Screen::aspect(), 1920.0f / 1080.0f);
  Screen::SetBackend(nullptr);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth) << "back to the virtual screen";
}

// The listener below captures nothing, so it leaves its results in these two globals.
bool g_toggled = false;
int g_toggles = 0;

TEST_F(ScreenTest, FullScreenAndVSyncGoToTheWindowAndTheWindowsOwnKeyIsReportedToTheGame) {
  RecordingBackend window;
  Screen::SetBackend(&window);
  Screen::SetFullScreen(true);
  Screen::SetVSync(false);
  EXPECT_EQ(window.fullScreens, std::vector<bool>{true});
  EXPECT_TRUE(window.resolutions.empty()) << "full screen keeps the size the window will return to";
  EXPECT_EQ(window.vsyncs, std::vector<bool>{false});
  EXPECT_FALSE(Screen::vsync());
  Screen::SetFullScreenListener([](bool on) {
    g_toggled = on;
    ++g_toggles;
  });
  // Comes from the window's side: it updates Screen's own state and tells the listener, if one is
  // set.
  Screen::ReportFullScreenToggled(false);
  EXPECT_EQ(g_toggles, 1);
  EXPECT_FALSE(g_toggled);
  EXPECT_FALSE(Screen::fullScreen());
  Screen::SetFullScreenListener(nullptr);
  Screen::ReportFullScreenToggled(true);
  EXPECT_EQ(g_toggles, 1) << "no listener, no call";
  // TearDown does not set these two, so the test puts them back itself.
  Screen::SetVSync(true);
  Screen::SetFullScreen(false);
}

TEST(ScreenshotRequests, AreQueuedInOrderWithTheirSizeKeptInRange) {
  // Taking the requests also empties the queue, so leftovers from earlier tests do not count here.
  Screenshot::TakePending();
  Screenshot::Capture("a.png");
  Screenshot::Capture("b.png", 3);
  Screenshot::Capture("c.png", 0);
  // Sizes outside the range are brought to its nearest end: 0 becomes 1, and 100 becomes
  // kMaxSuperSize.
  Screenshot::Capture("d.png", 100);
  EXPECT_TRUE(Screenshot::HasPending());
  std::vector<ScreenshotRequest> pending = Screenshot::TakePending();
  ASSERT_EQ(pending.size(), 4u);
  EXPECT_EQ(pending[0].path, "a.png");
  EXPECT_EQ(pending[0].superSize, 1);
  EXPECT_EQ(pending[1].superSize, 3);
  EXPECT_EQ(pending[2].superSize, 1);
  EXPECT_EQ(pending[3].superSize, Screenshot::kMaxSuperSize);
  EXPECT_FALSE(Screenshot::HasPending());
}

TEST_F(ScreenTest, TheRenderScaleStaysBetweenHalfAndFullResolution) {
  struct Case {
    float asked, kept;
  };
  // The last case covers not-a-number, which falls back to full resolution instead of spreading
  // into later sizes.
  for (Case c : {Case{0.75f, 0.75f}, Case{0.2f, 0.5f}, Case{1.5f, 1.0f}, Case{std::nanf(""), 1.0f}}) {
    Screen::SetRenderScale(c.asked);
    EXPECT_FLOAT_EQ(Screen::renderScale(), c.kept) << "asked " << c.asked;
  }
  Screen::SetRenderScale(1.0f);
}

// Feeds `windows` whole windows of frames and returns the last scale; each frame takes
// `seconds(scale)`, the scale being the one the frame is drawn at.
template <typename Seconds>
float FeedDrawn(AutoRenderScale& scale, Seconds seconds, int windows, float ceiling = 1.0f) {
  float s = scale.scale();
  // The scale returned for one frame sets the length of the next, which closes the loop a real
  // renderer would form.
  for (int i = 0; i < windows * AutoRenderScale::kWindowFrames; ++i) s = scale.Update(seconds(s), ceiling);
  return s;
}
// The same with frames of `seconds` each, whatever the scale.
float Feed(AutoRenderScale& scale, float seconds, int windows, float ceiling = 1.0f) {
  return FeedDrawn(scale, [seconds](float) { return seconds; }, windows, ceiling);
}

// The scaled 3D view is never a power of two on a side: its blit would need a shader
// the renderer did not compile before play.
TEST(SceneImageSideTest, IsTheScaledSideRoundedAndNeverAPowerOfTwoBelowFull) {
  // 1280 * 0.8 is 1024, a power of two, so one pixel is taken off, and 1024 * 0.5 = 512 becomes
  // 511 likewise. 3 * 0.5 = 1.5 rounds to 2, and a side of 1 stays 1: the smallest sides are not
  // reduced.
  struct Case {
    int side;
    float scale;
    int pixels;
  } cases[] = {
      {1280, 1.0f, 1280}, {1280, 0.9f, 1152}, {1280, 0.8f, 1023}, {720, 0.8f, 576},
      {1024, 1.0f, 1024},  // full scale draws straight into the target
      {1024, 0.5f, 511},   {3, 0.5f, 2},   {1, 0.5f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::SceneImageSide(c.side, c.scale), c.pixels) << c.side << " at " << c.scale;
  }
}

TEST(AutoRenderScaleTest, StepsDownWhileFramesAreOverBudgetAndBackUpWhenTheyHaveRoom) {
  AutoRenderScale scale;
  // Frames whose length is all in the view's pixels: 60 ms at full resolution.
  const auto pixelBound = [](float s) { return 0.060f * s * s; };
  EXPECT_FLOAT_EQ(Feed(scale, 0.012f, 3), 1.0f) << "frames with room keep the full resolution";
  // One step per window: a frame takes 60 ms at scale 1, 48.6 ms at 0.9 and 29.4 ms at 0.7, so the
  // steps go on.
  EXPECT_NEAR(FeedDrawn(scale, pixelBound, 1), 0.9f, 1e-4f);
  EXPECT_NEAR(FeedDrawn(scale, pixelBound, 2), 0.7f, 1e-4f);
  EXPECT_NEAR(FeedDrawn(scale, pixelBound, 10), 0.5f, 1e-4f) << "never below half resolution";
  // Short frames bring the scale back at the same pace, two windows for 0.5 to 0.7.
  EXPECT_NEAR(Feed(scale, 0.008f, 2), 0.7f, 1e-4f);
  EXPECT_NEAR(Feed(scale, 0.008f, 10), 1.0f, 1e-4f) << "never above the chosen scale";
}

// Frames long for reasons other than the view's pixels: a lower scale would only blur.
TEST(AutoRenderScaleTest, AStepDownThatDoesNotShortenTheFramesIsTakenBackForAWhile) {
  AutoRenderScale scale;
  EXPECT_NEAR(Feed(scale, 0.030f, 1), 0.9f, 1e-4f) << "the first step down is tried";
  // The window at 0.9 took 30 ms a frame just like the one before it, so the step is undone.
  EXPECT_NEAR(Feed(scale, 0.030f, 1), 1.0f, 1e-4f) << "it gained nothing";
  // Stops one window short of the hold, so that this check and the next pin down the window in
  // which the retry comes.
  EXPECT_NEAR(Feed(scale, 0.030f, AutoRenderScale::kHoldWindows - 1), 1.0f, 1e-4f);
  EXPECT_NEAR(Feed(scale, 0.030f, 1), 0.9f, 1e-4f) << "after the hold, a step down is tried again";
  // Half-way down a machine whose frames do shorten, the step that stops paying is
  // taken back and the steps before it are kept.
  AutoRenderScale partly;
  // The pixel cost falls from 29.4 ms at 0.7 to 21.6 ms at 0.6, but the floor of 24 ms takes over
  // there. The step to 0.6 still gains 5.4 ms, and the step to 0.5 gains nothing.
  const auto fillBound = [](float s) { return std::max(0.024f, 0.060f * s * s); };
  EXPECT_NEAR(FeedDrawn(partly, fillBound, 5), 0.5f, 1e-4f) << "each step to 0.6 paid";
  EXPECT_NEAR(FeedDrawn(partly, fillBound, 1), 0.6f, 1e-4f) << "the step to 0.5 did not";
  EXPECT_NEAR(FeedDrawn(partly, fillBound, 20), 0.6f, 1e-4f);
}

TEST(AutoRenderScaleTest, OneLongFrameInAWindowChangesNothing) {
  AutoRenderScale scale;
  for (int i = 0; i < 4 * AutoRenderScale::kWindowFrames; ++i) {
    // Each window gets one frame of half a second among frames of 14 ms. The scale is checked
    // after every frame, so even a brief dip would fail.
    EXPECT_FLOAT_EQ(scale.Update(i % AutoRenderScale::kWindowFrames == 7 ? 0.5f : 0.014f, 1.0f), 1.0f);
  }
}

TEST(AutoRenderScaleTest, StaysBelowThePlayersChosenScale) {
  AutoRenderScale scale;
  // The ceiling acts on the very first frame, without waiting for a window to fill.
  EXPECT_FLOAT_EQ(scale.Update(0.01f, 0.6f), 0.6f) << "a lower choice applies at once";
  EXPECT_NEAR(Feed(scale, 0.03f, 1, 0.6f), 0.5f, 1e-4f);
  EXPECT_NEAR(Feed(scale, 0.005f, 5, 0.6f), 0.6f, 1e-4f);
}

TEST(AutoRenderScaleTest, AtAFrameRateCapItTriesAStepUpAndWaitsLongerAfterEachFailedTry) {
  AutoRenderScale scale;
  // Vertical sync: a frame that fits takes the budget exactly, one that does not two.
  const float fits = AutoRenderScale::kBudgetSeconds, overruns = 2 * AutoRenderScale::kBudgetSeconds;
  EXPECT_NEAR(Feed(scale, overruns, 1), 0.9f, 1e-4f);
  EXPECT_NEAR(Feed(scale, fits, AutoRenderScale::kFirstTryWindows - 1), 0.9f, 1e-4f);
  EXPECT_NEAR(Feed(scale, fits, 1), 1.0f, 1e-4f) << "the first try";
  EXPECT_NEAR(Feed(scale, overruns, 1), 0.9f, 1e-4f) << "the try did not fit";
  // Again one window short, now of the doubled wait, so the try has to come in the window fed by
  // the next line.
  EXPECT_NEAR(Feed(scale, fits, 2 * AutoRenderScale::kFirstTryWindows - 1), 0.9f, 1e-4f) << "the next try waits twice as long";
  EXPECT_NEAR(Feed(scale, fits, 1), 1.0f, 1e-4f);
  EXPECT_NEAR(Feed(scale, fits, 5), 1.0f, 1e-4f) << "a try that fits stays";
}

}  // namespace
}  // namespace engine
