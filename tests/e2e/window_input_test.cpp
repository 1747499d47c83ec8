// The window's loop: SDL events reaching input and buttons, pausing without focus,
// quitting, and the screen's size asked by game code.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>

#include "engine/app/app.h"
#include "engine/input/canvas_space.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "window_fixture.h"

namespace limo::e2e {
namespace {

// Used both for the window and for turning canvas points into pixels; the two must agree or the
// clicks land beside the button.
constexpr int kInputWidth = 640;
constexpr int kInputHeight = 360;

// Records what the game sees: clicks bound by name, key presses, quitting.
class Probe : public engine::Behaviour {
  LIMO_COMPONENT(Probe, engine::Behaviour);

 public:
  int clicks = 0;
  // Stays -1 until G goes down, so a test can tell a key that never arrived from one seen in a
  // given frame.
  std::int64_t keyDownFrame = -1;
  // The default of -1 matches no frame, which leaves quitting off.
  int quitAtFrame = -1;
  /// Set when the application quit reaches the probe (the probe itself is gone by the
  /// time the test looks).
  bool* applicationQuit = nullptr;
  void Clicked() { ++clicks; }
  void Update() override {
    if (engine::Input::Of(*world()).GetKeyDown(engine::Key::G)) keyDownFrame = world()->time().frameCount;
    if (world()->time().frameCount == quitAtFrame) world()->Quit();
  }
  void OnApplicationQuit() override {
    if (applicationQuit != nullptr) *applicationQuit = true;
  }
};
// Registering the type and its method by name is what lets a button's binding find "Probe" and
// "Clicked" from strings.
LIMO_REGISTER(Probe)
void Probe::Reflect(engine::TypeBuilder<Probe>& t) { t.Method("Clicked", &Probe::Clicked); }

class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display to open a window on";
    options_.width = kInputWidth;
    options_.height = kInputHeight;
    options_.vsync = false;
    // Off by default so that a test window the desktop never focuses still runs its frames; the
    // focus tests turn it on themselves.
    options_.pauseWithoutFocus = false;
    options_.sound = false;
  }
  // Works through the GL context current on the calling thread, so call it from a callback of the
  // running game. The timer callback runs on another thread and is handed the id instead.
  static Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
  static void PushMouseButton(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    // SDL copies the event into its queue, so the local may go out of scope at once.
    SDL_PushEvent(&e);
  }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  engine::AppOptions options_;
  // Belongs to the world of the run and dangles once RunGame returns; tests copy what they need
  // into locals while frames still run.
  Probe* probe_ = nullptr;
};

TEST_F(WindowLoopTest, AClickOnAButtonRunsItsBinding) {
  const engine::Vec2 buttonAt{-200, 100};
  options_.frames = 12;
  options_.setup = [&](engine::World& world) {
    probe_ = world.CreateObject("Probe")->AddComponent<Probe>();
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* button = world.CreateObject("Play", canvas);
    button->AddComponent<engine::Image>();
    engine::RectTransform& rt = engine::RectTransform::Ensure(*button);
    rt.anchoredPosition = buttonAt;
    rt.sizeDelta = {160, 60};
    auto* b = button->AddComponent<engine::Button>();
    engine::MethodBinding binding;
    binding.target = &probe_->gameObject();
    binding.component = "Probe";
    binding.method = "Clicked";
    b->onClick.push_back(binding);
  };
  engine::Vec2 pixel = engine::CanvasSpace::ToPixels(buttonAt, {kInputWidth, kInputHeight});
  // 500 units across and 300 down from a button of 160 by 60, so this point is well clear of it.
  engine::Vec2 elsewhere = engine::CanvasSpace::ToPixels({300, -200}, {kInputWidth, kInputHeight});
  options_.afterFrame = [&](engine::World& world) {
    // Events pushed after a frame are handled in the next one: the press after frame 2 arrives in
    // frame 3, the release after frame 4 in frame 5, where the click counts. The second pair, off
    // the button, must leave the count at 1.
    switch (world.time().frameCount) {
      case 2: PushMouseButton(SDL_MOUSEBUTTONDOWN, pixel); break;
      case 4: PushMouseButton(SDL_MOUSEBUTTONUP, pixel); break;
      case 6: PushMouseButton(SDL_MOUSEBUTTONDOWN, elsewhere); break;
      case 8: PushMouseButton(SDL_MOUSEBUTTONUP, elsewhere); break;
      default: break;
    }
    EXPECT_EQ(probe_->clicks, world.time().frameCount >= 5 ? 1 : 0) << "frame " << world.time().frameCount;
    return true;
  };
  ASSERT_EQ(engine::RunGame(options_), 0);
}

TEST_F(WindowLoopTest, KeysReachInputInTheNextFrame) {
  options_.frames = 6;
  std::int64_t seen = -1;
  options_.setup = [&](engine::World& world) { probe_ = world.CreateObject("Probe")->AddComponent<Probe>(); };
  options_.afterFrame = [&](engine::World& world) {
    if (world.time().frameCount == 2) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.windowID = WindowId();
      // Both the key symbol and the scancode are filled in, as a real key press would have them.
      e.key.keysym.sym = SDLK_g;
      e.key.keysym.scancode = SDL_SCANCODE_G;
      SDL_PushEvent(&e);
    }
    // Copied every frame because the probe is gone after the run. G is pushed after frame 2, so
    // Update first sees it in frame 3.
    seen = probe_->keyDownFrame;
    return true;
  };
  ASSERT_EQ(engine::RunGame(options_), 0);
  EXPECT_EQ(seen, 3);
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheRunWithTheApplicationQuit) {
  // No frame limit: the close event has to end the run.
  options_.frames = -1;
  bool applicationQuit = false;
  std::int64_t lastFrame = 0;
  options_.setup = [&](engine::World& world) {
    probe_ = world.CreateObject("Probe")->AddComponent<Probe>();
    probe_->applicationQuit = &applicationQuit;
  };
  options_.afterFrame = [&](engine::World& world) {
    lastFrame = world.time().frameCount;
    // The close is handled before frame 4 starts, so 3 stays the last frame reported.
    if (lastFrame == 3) PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    return true;
  };
  ASSERT_EQ(engine::RunGame(options_), 0);
  EXPECT_EQ(lastFrame, 3);
  EXPECT_TRUE(applicationQuit);
}

TEST_F(WindowLoopTest, WorldQuitEndsTheRunAfterThatFrame) {
  options_.frames = -1;
  bool applicationQuit = false;
  std::int64_t lastFrame = 0;
  options_.setup = [&](engine::World& world) {
    probe_ = world.CreateObject("Probe")->AddComponent<Probe>();
    // Quit is called inside Update, and the frame under way still completes and reaches
    // afterFrame, hence a last frame of 4.
    probe_->quitAtFrame = 4;
    probe_->applicationQuit = &applicationQuit;
  };
  options_.afterFrame = [&](engine::World& world) {
    lastFrame = world.time().frameCount;
    return true;
  };
  ASSERT_EQ(engine::RunGame(options_), 0);
  EXPECT_EQ(lastFrame, 4);
  EXPECT_TRUE(applicationQuit);
}

// Atomic because SDL calls timer callbacks on a thread of its own while the game loop writes the
// frame count. Both are shared by the focus tests, so each test resets them before its run.
std::atomic<std::int64_t> g_frame{0};
std::atomic<std::int64_t> g_frameAtResume{-1};

// Plays the focus coming back from the timer thread, with the window id packed into the pointer
// argument. The frame count is stored before the event is pushed; the other way round, the resumed
// game could advance it first. Returning 0 makes the timer fire once.
Uint32 ResumeFocus(Uint32, void* windowId) {
  g_frameAtResume = g_frame.load();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(windowId));
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  return 0;
}

// Focus goes after frame 3 and returns 400 ms later. The timer must still read frame 3, and the
// run must then go on to its limit of 8.
TEST_F(WindowLoopTest, LosingTheFocusPausesTheGameUntilItComesBack) {
  options_.pauseWithoutFocus = true;
  options_.frames = 8;
  g_frame = 0;
  g_frameAtResume = -1;
  float longestFrame = 0;
  // The timer has to come from outside the game loop, since a paused game runs no afterFrame that
  // could push the event.
  SDL_InitSubSystem(SDL_INIT_TIMER);
  options_.afterFrame = [&](engine::World& world) {
    g_frame = world.time().frameCount;
    longestFrame = std::max(longestFrame, world.time().unscaledDeltaTime);
    if (world.time().frameCount == 3) {
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      SDL_AddTimer(400, ResumeFocus, reinterpret_cast<void*>(static_cast<std::uintptr_t>(WindowId())));
    }
    return true;
  };
  ASSERT_EQ(engine::RunGame(options_), 0);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  EXPECT_EQ(g_frameAtResume.load(), 3) << "no frame ran while the window was without focus";
  EXPECT_EQ(g_frame.load(), 8) << "the game went on once the focus came back";
  // 0.4 s is the timer's delay, so a frame time that included the pause would reach it.
  EXPECT_LT(longestFrame, 0.4f) << "the pause is not counted as frame time";
}

TEST_F(WindowLoopTest, WithThePlayersPauseSettingOffTheGameRunsOnWithoutFocus) {
  options_.pauseWithoutFocus = true;
  // The option still asks for pausing; the player's setting has to win over it.
  engine::Screen::SetPauseWithoutFocus(false);
  // A distant cap. The run normally ends when afterFrame returns false, two frames after the
  // resume: a resume at frame 50 stops it at 52.
  options_.frames = 100000;
  g_frame = 0;
  g_frameAtResume = -1;
  SDL_InitSubSystem(SDL_INIT_TIMER);
  options_.afterFrame = [&](engine::World& world) {
    g_frame = world.time().frameCount;
    if (world.time().frameCount == 3) {
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      SDL_AddTimer(300, ResumeFocus, reinterpret_cast<void*>(static_cast<std::uintptr_t>(WindowId())));
    }
    // Two frames after the focus came back, to let its event through.
    return g_frameAtResume.load() < 0 || g_frame.load() < g_frameAtResume.load() + 2;
  };
  // Kept in a local so that the setting and the timer subsystem are restored before the assertion,
  // which leaves the test at once on failure. The setting is global, and the pausing test needs it
  // on.
  const int code = engine::RunGame(options_);
  engine::Screen::SetPauseWithoutFocus(true);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  ASSERT_EQ(code, 0);
  EXPECT_GT(g_frameAtResume.load(), 3) << "frames ran while the window was without focus";
}

class ResolutionRequest : public engine::Behaviour {
  LIMO_COMPONENT(ResolutionRequest, engine::Behaviour);

 public:
  // Asks from Start, once the window is already open at 640 by 360, so the run has to resize a
  // live window.
  void Start() override { engine::Screen::SetResolution(400, 300, false); }
};
LIMO_REGISTER(ResolutionRequest)
void ResolutionRequest::Reflect(engine::TypeBuilder<ResolutionRequest>&) {}

TEST_F(WindowLoopTest, TheWindowTakesTheResolutionGameCodeAsksFor) {
  std::filesystem::path shot = TempFile("resized.png");
  options_.frames = 10;
  options_.screenshotPath = shot.string();
  // Overwritten after each frame, so it ends up holding the sizes of the last one, when the resize
  // has had time to settle.
  struct {
    int width = 0, height = 0, inputWidth = 0;
  } reported;
  options_.setup = [](engine::World& world) {
    AddCamera(world, TestSky());
    world.CreateObject("Setup")->AddComponent<ResolutionRequest>();
  };
  options_.afterFrame = [&](engine::World& world) {
    reported.width = engine::Screen::width();
    reported.height = engine::Screen::height();
    reported.inputWidth = engine::Input::Of(world).screenWidth();
    return true;
  };
  ASSERT_EQ(engine::RunGame(options_), 0);
  EXPECT_EQ(reported.width, 400);
  EXPECT_EQ(reported.height, 300);
  EXPECT_EQ(reported.inputWidth, 400) << "input lays the canvas out for the new size";
  // The picture's own size shows that drawing followed the resize too, not just the numbers
  // reported to game code.
  engine::RenderedImage image = ReadPng(shot);
  EXPECT_EQ(image.width, 400);
  EXPECT_EQ(image.height, 300);
}

}  // namespace
}  // namespace limo::e2e
