#include <gtest/gtest.h>

#include <vector>

#include "engine/render/screen.h"
#include "engine/render/screenshot.h"

namespace engine {
namespace {

class RecordingBackend : public ScreenBackend {
 public:
  void SetResolution(int width, int height, bool fullScreen) override {
    resolutions.push_back({width, height, fullScreen});
  }
  void SetSleepTimeout(SleepTimeout timeout) override { sleeps.push_back(timeout); }
  struct Resolution {
    int width, height;
    bool fullScreen;
  };
  std::vector<Resolution> resolutions;
  std::vector<SleepTimeout> sleeps;
};

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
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
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  Screen::SetBackend(&window);
  ASSERT_EQ(window.sleeps.size(), 1u) << "a new window takes the sleep setting already asked for";
  EXPECT_EQ(window.sleeps[0], SleepTimeout::NeverSleep);
  Screen::SetResolution(800, 600, true);
  ASSERT_EQ(window.resolutions.size(), 1u);
  EXPECT_EQ(window.resolutions[0].width, 800);
  EXPECT_TRUE(window.resolutions[0].fullScreen);
  EXPECT_TRUE(Screen::fullScreen());
  Screen::ReportSize(1920, 1080, true);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_FLOAT_EQ(Screen::aspect(), 1920.0f / 1080.0f);
  Screen::SetBackend(nullptr);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth) << "back to the virtual screen";
}

TEST(ScreenshotRequests, AreQueuedInOrderWithTheirSizeKeptInRange) {
  Screenshot::TakePending();
  Screenshot::Capture("a.png");
  Screenshot::Capture("b.png", 3);
  Screenshot::Capture("c.png", 0);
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

}  // namespace
}  // namespace engine
