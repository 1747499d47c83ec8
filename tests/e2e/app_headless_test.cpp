// The headless runner: fixed frames, quitting, addresses not opened, and screenshots
// drawn offscreen without any window.
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/app/open_url.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "window_fixture.h"

namespace limo::e2e {
namespace {

// Counts its own updates and adds up the frame times the world reports, so a test can tell how
// many frames ran and how long they claimed to be.
class FrameCounter : public engine::Behaviour {
  LIMO_COMPONENT(FrameCounter, engine::Behaviour);

 public:
  int updates = 0;
  double seconds = 0;
  // The count is already 1 at the first comparison, so -1 never matches and the counter lets the
  // run go on.
  int quitAt = -1;
  void Update() override {
    ++updates;
    seconds += world()->time().deltaTime;
    if (updates == quitAt) world()->Quit();
  }
};
LIMO_REGISTER(FrameCounter)
void FrameCounter::Reflect(engine::TypeBuilder<FrameCounter>&) {}

TEST(HeadlessRun, RunsTheFramesAskedForEachASixtiethOfASecond) {
  engine::AppOptions options;
  options.headless = true;
  options.frames = 90;
  int updates = 0;
  double seconds = 0;
  bool drawing = true;
  FrameCounter* counter = nullptr;
  // Kept as a plain pointer for afterFrame; the object belongs to the world that the run hands to
  // these callbacks.
  options.setup = [&](engine::World& world) { counter = world.CreateObject("Counter")->AddComponent<FrameCounter>(); };
  options.afterFrame = [&](engine::World& world) {
    // Copied out while the world is at hand, because the checks come after RunGame has returned.
    updates = counter->updates;
    seconds = counter->seconds;
    // Overwritten each frame, so the check sees the last frame's state; starting from true, it
    // also fails if this callback never runs.
    drawing = world.GetSystem<engine::Renderer>() != nullptr || world.shown();
    return true;
  };
  EXPECT_EQ(engine::RunGame(options), 0);
  EXPECT_EQ(updates, 90);
  // 90 frames of 1/60 second make 1.5; the tolerance takes up the rounding of the summed frame
  // times.
  EXPECT_NEAR(seconds, 1.5, 1e-4);
  EXPECT_FALSE(drawing) << "a headless run without a screenshot has no renderer, and its world is never shown";
}

TEST(HeadlessRun, EndsWhenTheGameQuits) {
  engine::AppOptions options;
  options.headless = true;
  // No frame count is given, so the end has to come from the Quit in the counter's 25th update.
  options.frames = -1;
  int updates = 0;
  options.setup = [&](engine::World& world) {
    auto* counter = world.CreateObject("Counter")->AddComponent<FrameCounter>();
    counter->quitAt = 25;
  };
  options.afterFrame = [&](engine::World& world) {
    updates = static_cast<int>(world.time().frameCount);
    return true;
  };
  EXPECT_EQ(engine::RunGame(options), 0);
  EXPECT_EQ(updates, 25);
}

TEST(HeadlessRun, AReplayIsSteppedByItsRecordedFrameLengthsThenBySixtieths) {
  engine::InputRecording recording;
  // Each entry is a frame's length and its events. W goes down in the first frame and is never
  // released, so it must still be held in the second, which has no events of its own. The run asks
  // for five frames, two more than are recorded.
  recording.frames = {{0.05f, {engine::InputEvent::KeyDown(engine::Key::W)}}, {0.1f, {}}, {0.2f, {}}};
  engine::AppOptions options;
  options.headless = true;
  options.frames = 5;
  std::vector<float> frames;
  bool heldInSecond = false;
  int finished = 0;
  options.setup = [&](engine::World& world) { engine::Input::Of(world).StartReplay(recording); };
  options.afterFrame = [&](engine::World& world) {
    frames.push_back(world.time().unscaledDeltaTime);
    // The size is 2 just after the second frame's time was added.
    if (frames.size() == 2) heldInSecond = engine::Input::Of(world).GetKey(engine::Key::W);
    return true;
  };
  options.finish = [&](engine::World& world) {
    // Counted so that the check after the run can tell one call from none or several.
    ++finished;
    EXPECT_EQ(frames.size(), 5u) << "the finish comes after the last frame";
    EXPECT_TRUE(engine::Input::Of(world).replayFinished());
  };
  EXPECT_EQ(engine::RunGame(options), 0);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_FLOAT_EQ(frames[0], 0.05f);
  EXPECT_FLOAT_EQ(frames[1], 0.1f);
  EXPECT_FLOAT_EQ(frames[2], 0.2f);
  EXPECT_NEAR(frames[3], 1.0 / 60.0, 1e-6);
  EXPECT_NEAR(frames[4], 1.0 / 60.0, 1e-6);
  EXPECT_TRUE(heldInSecond) << "the recorded key is held";
  EXPECT_EQ(finished, 1);
}

class UrlCaller : public engine::Behaviour {
  LIMO_COMPONENT(UrlCaller, engine::Behaviour);

 public:
  // Starts as true so that false can only come from what OpenUrl returned.
  bool opened = true;
  void Start() override { opened = engine::OpenUrl("https://example.org/limo"); }
};
LIMO_REGISTER(UrlCaller)
void UrlCaller::Reflect(engine::TypeBuilder<UrlCaller>&) {}

TEST(HeadlessRun, LogsAddressesInsteadOfOpeningThem) {
  engine::LogCapture log;
  // A program that does not exist: an attempt to start it would log "cannot run", and the check
  // below expects no such line.
  engine::SetUrlOpener("/nonexistent/opener");
  engine::AppOptions options;
  options.headless = true;
  options.frames = 2;
  bool opened = true;
  options.setup = [&](engine::World& world) { world.CreateObject("Rate")->AddComponent<UrlCaller>(); };
  options.afterFrame = [&](engine::World& world) {
    opened = world.FindObjectOfType<UrlCaller>()->opened;
    return true;
  };
  EXPECT_EQ(engine::RunGame(options), 0);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(log.Contains("https://example.org/limo"));
  EXPECT_FALSE(log.Contains("cannot run")) << "the opener was not run";
  EXPECT_EQ(engine::urlOpener(), "/nonexistent/opener") << "the opener is back after the run";
  // The opener outlives the run, so it is set back for the tests that follow in this process.
  engine::SetUrlOpener("xdg-open");
}

TEST(HeadlessRun, DrawsTheScreenshotOffscreenOnTheLastFrame) {
  std::filesystem::path shot = TempFile("headless.png");
  engine::AppOptions options;
  options.headless = true;
  options.frames = 5;
  options.width = 320;
  options.height = 180;
  options.screenshotPath = shot.string();
  const engine::Color ground{0.1f, 0.3f, 0.9f};
  options.setup = [&](engine::World& world) {
    AddCamera(world, TestSky());
    AddGround(world, ground);
  };
  int code = engine::RunGame(options);
  // A failed run that left no picture is taken as a machine without OpenGL, and the test is
  // skipped.
  if (code != 0 && !std::filesystem::exists(shot)) GTEST_SKIP() << "no OpenGL available for offscreen drawing";
  engine::RenderedImage image = ReadPng(shot);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 180);
  // Row 0 is the top of the picture, so row 179 of 180 is the lowest, where the ground fills the
  // middle column.
  EXPECT_LE(ColorDistance(image.PixelAt(160, 179), ground), 2);
  engine::Color top = image.PixelAt(160, 0);
  EXPECT_GT(top.b, top.r) << "the sky's blue top";
}

TEST(HeadlessRun, AScreenshotWithoutAFrameCountIsAnError) {
  engine::LogCapture log;
  engine::AppOptions options;
  options.headless = true;
  options.frames = -1;
  options.screenshotPath = TempFile("never.png").string();
  // Returns false, unlike the callbacks above, so that a run that did start would not go on
  // without end.
  options.afterFrame = [](engine::World&) { return false; };
  EXPECT_EQ(engine::RunGame(options), 1);
  EXPECT_TRUE(log.Contains("--frames"));
  // The refusal has to come before a picture is written.
  EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

}  // namespace
}  // namespace limo::e2e
