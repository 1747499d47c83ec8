// Input state as components see it: keys, mouse buttons and fingers across frames, the
// rule that a change shorter than a frame is spread over two frames, named axes and
// the emulated accelerometer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "support/test_world.h"

namespace input_state_test {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::TouchPhase;
using limo::testing::TestWorld;

// GoogleTest builds a new fixture for each test, so every test starts with its own world and no
// key, finger or controller state is carried over.
class InputTest : public ::testing::Test {
 protected:
  Input& input() { return Input::Of(tw.world()); }
  // One frame of the default length. Tests that check easing call tw.Frames with a length of their
  // own, because their expected numbers depend on it.
  void Frame() { tw.Frames(1); }
  TestWorld tw;
};

struct KeyFrame {
  bool down, held, up;
};

TEST_F(InputTest, KeyIsDownHeldAndUpInTheFramesItChanges) {
  input().Feed(InputEvent::KeyDown(Key::W));
  std::vector<KeyFrame> seen;
  for (int frame = 0; frame < 4; ++frame) {
    // Fed ahead of the third frame, index 2, so the second frame shows a key that is held with
    // nothing new happening to it.
    if (frame == 2) input().Feed(InputEvent::KeyUp(Key::W));
    Frame();
    seen.push_back({input().GetKeyDown(Key::W), input().GetKey(Key::W), input().GetKeyUp(Key::W)});
  }
  // Held is already true in the frame of the press and already false in the frame of the release,
  // so down and held overlap while held and up do not.
  const KeyFrame expected[] = {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
    EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
    EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
  }
}

TEST_F(InputTest, TapShorterThanAFrameIsSeenDownThenUp) {
  // The press is applied in the first frame. The release would change the same key a second time
  // in that frame, so it waits, and the press of C behind it waits as well.
  input().Feed(InputEvent::KeyDown(Key::Space));
  input().Feed(InputEvent::KeyUp(Key::Space));
  input().Feed(InputEvent::KeyDown(Key::C));
  Frame();
  EXPECT_TRUE(input().GetKeyDown(Key::Space));
  // Events after the one that had to wait keep their order: C waits too.
  EXPECT_FALSE(input().GetKey(Key::C));
  Frame();
  EXPECT_TRUE(input().GetKeyUp(Key::Space));
  // Two different keys change here, so the release of Space and the press of C fit into one frame
  // and the queue is empty afterwards.
  EXPECT_TRUE(input().GetKeyDown(Key::C));
  EXPECT_EQ(input().pendingEvents(), 0u);
}

TEST_F(InputTest, KeyRepeatsAndStrayReleasesChangeNothing) {
  // A release of a key that is not held is dropped. If it counted as a change, the press that
  // follows would have to wait a frame and the first check would fail.
  input().Feed(InputEvent::KeyUp(Key::A));
  input().Feed(InputEvent::KeyDown(Key::A));
  input().Feed(InputEvent::KeyDown(Key::A));
  Frame();
  EXPECT_TRUE(input().GetKeyDown(Key::A));
  EXPECT_FALSE(input().GetKeyUp(Key::A));
  input().Feed(InputEvent::KeyDown(Key::A));
  Frame();
  EXPECT_FALSE(input().GetKeyDown(Key::A)) << "a repeat while held is not a new press";
  EXPECT_TRUE(input().GetKey(Key::A));
}

TEST_F(InputTest, KeysByNameIgnoreCaseAndUnknownNamesReadIdle) {
  input().Feed(InputEvent::KeyDown(Key::LeftShift));
  input().Feed(InputEvent::KeyDown(Key::Escape));
  Frame();
  EXPECT_TRUE(input().GetKey("leftshift"));
  EXPECT_TRUE(input().GetKeyDown("LeftShift"));
  // Escape is what makes backPressed true. It reads false one frame later although Escape is still
  // down, so it reports the press and not the hold.
  EXPECT_TRUE(input().backPressed());
  EXPECT_TRUE(input().anyKeyDown());
  EXPECT_FALSE(input().GetKey("Shfit"));
  // The same wrong name is asked for twice on purpose, so that the log count of 1 proves the
  // second question added no line.
  EXPECT_FALSE(input().GetKey("Shfit"));
  EXPECT_EQ(tw.log().Count("Shfit"), 1) << "an unknown name is reported once";
  Frame();
  EXPECT_FALSE(input().backPressed());
  EXPECT_FALSE(input().anyKeyDown());
}

TEST_F(InputTest, FocusLossLetsGoOfEverythingHeld) {
  input().Feed(InputEvent::KeyDown(Key::W));
  input().Feed(InputEvent::MouseDown(0, {10, 10}));
  Frame();
  // No key or button release is fed: the loss of focus alone has to produce the "up" frame for
  // both, so that code waiting for a release still gets one.
  input().Feed(InputEvent::FocusLost());
  Frame();
  EXPECT_TRUE(input().GetKeyUp(Key::W));
  EXPECT_FALSE(input().GetKey(Key::W));
  EXPECT_TRUE(input().GetMouseButtonUp(0));
}

TEST_F(InputTest, MousePositionDeltaAndCanvasUnits) {
  input().Feed(InputEvent::Resize(2560, 1440));
  input().Feed(InputEvent::MouseMove({1280, 720}));
  Frame();
  EXPECT_EQ(input().mouseDelta(), engine::Vec2(0, 0)) << "the first position reported has no delta";
  EXPECT_EQ(input().screenSize(), engine::Vec2(2560, 1440));
  input().Feed(InputEvent::MouseMove({1300, 700}));
  // Moves do not wait for each other as presses do. Both are applied in one frame and the delta
  // spans them: 1380 - 1280 = 100 and 620 - 720 = -100.
  input().Feed(InputEvent::MouseMove({1380, 620}));
  Frame();
  EXPECT_EQ(input().mouseDelta(), engine::Vec2(100, -100));
  // The axis is a tenth of the delta in pixels: 100 pixels read as 10. Pixel y grows downwards, so
  // for Mouse Y the sign is turned round as well.
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 10.0f);
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse Y"), 10.0f) << "pointer up is a positive Mouse Y";
  // Twice the reference resolution: two pixels per canvas unit, y up from the centre.
  EXPECT_NEAR(input().mouseCanvasPosition().x, 50.0f, 1e-3f);
  EXPECT_NEAR(input().mouseCanvasPosition().y, 50.0f, 1e-3f);
  Frame();
  // The delta belongs to one frame and falls back to zero when no move arrives, while the position
  // stays.
  EXPECT_EQ(input().mouseDelta(), engine::Vec2(0, 0));
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  input().Feed(InputEvent::TouchBegan(7, {100, 100}));
  Frame();
  ASSERT_EQ(input().touchCount(), 1);
  // GetTouch takes an index into the list of current touches, not a finger id: finger 7 is at
  // index 0.
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
  input().Feed(InputEvent::TouchMoved(7, {130, 90}));
  Frame();
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the finger's last position: 130 - 100 = 30 and 90 - 100 = -10.
  EXPECT_EQ(input().GetTouch(0).deltaPosition, engine::Vec2(30, -10));
  input().Feed(InputEvent::TouchEnded(7, {130, 90}));
  Frame();
  ASSERT_EQ(input().touchCount(), 1) << "a lifted finger is reported once more";
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAreIndependentAndAQuickTapSpansTwoFrames) {
  input().Feed(InputEvent::TouchBegan(0, {100, 600}));
  input().Feed(InputEvent::TouchBegan(1, {1100, 600}));
  Frame();
  ASSERT_EQ(input().touchCount(), 2);
  input().Feed(InputEvent::TouchEnded(1, {1100, 600}));
  input().Feed(InputEvent::TouchBegan(2, {640, 360}));
  // Finger 2 began in this same frame, so its end is held back. The frame therefore shows three
  // entries: finger 0 resting, finger 1 ended and finger 2 begun.
  input().Feed(InputEvent::TouchEnded(2, {640, 360}));
  Frame();
  ASSERT_EQ(input().touchCount(), 3);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(input().GetTouch(2).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(input().touchCount(), 2);
  // Finger 1 has left the list after its ended frame, so finger 2 moves up from index 2 to index
  // 1. Code that follows a finger across frames must compare fingerId and not the index.
  EXPECT_EQ(input().GetTouch(1).fingerId, 2);
  EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, HorizontalAxisEasesTowardsKeysAndSnapsOnReversal) {
  input().Feed(InputEvent::KeyDown(Key::D));
  tw.Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
  tw.Frames(1, 0.1f);
  // Two frames of 0.1 s have run but the value is one step, 3 * 0.1 = 0.3: the first frame sets
  // the raw axis and adds nothing to the eased one.
  EXPECT_NEAR(input().GetAxis("Horizontal"), 0.3f, 1e-5f) << "3 units per second";
  // Five more steps would give 0.3 + 1.5 = 1.8, so the limit of 1 is reached and held.
  tw.Frames(5, 0.1f);
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 1.0f) << "never past full";
  input().Feed(InputEvent::KeyUp(Key::D));
  // Left drives the same axis as A and D. It is another key than D, so both changes land in one
  // frame; the value drops from 1 to 0 and then takes one step to -0.3, where plain easing would
  // give 0.7.
  input().Feed(InputEvent::KeyDown(Key::Left));
  tw.Frames(1, 0.1f);
  EXPECT_NEAR(input().GetAxis("Horizontal"), -0.3f, 1e-5f) << "reversing starts from 0";
}

TEST_F(InputTest, StickDrivesAxesPastItsDeadZone) {
  input().Feed(InputEvent::ControllerAxisMoved(engine::ControllerAxis::LeftY, -0.8f));
  input().Feed(InputEvent::ControllerAxisMoved(engine::ControllerAxis::LeftX, 0.1f));
  Frame();
  // No connected event was fed: movement of a stick is enough to count a controller as connected.
  EXPECT_TRUE(input().controllerConnected());
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 0.8f) << "stick pushed away reads up";
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
  // The stick is not fed back to its centre first, so the disconnection itself has to clear the
  // axis. Otherwise it would keep reading 0.8.
  input().Feed(InputEvent::ControllerDisconnected());
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, ControllerButtonsAreHeldWentDownAndWereLetGoLikeKeys) {
  using engine::ControllerButton;
  input().Feed(InputEvent::ControllerButtonDown(ControllerButton::Start));
  input().Feed(InputEvent::ControllerButtonUp(ControllerButton::Start));  // a tap shorter than a frame
  Frame();
  EXPECT_TRUE(input().GetButtonDown(ControllerButton::Start));
  EXPECT_TRUE(input().GetButton(ControllerButton::Start));
  EXPECT_TRUE(input().controllerConnected());
  Frame();
  EXPECT_TRUE(input().GetButtonUp(ControllerButton::Start)) << "the release waits for the next frame";
  EXPECT_FALSE(input().GetButton(ControllerButton::Start));
  input().Feed(InputEvent::ControllerButtonDown(ControllerButton::A));
  Frame();
  // A is still held and gets no release event. The disconnection has to end the hold and report it
  // as a normal release.
  input().Feed(InputEvent::ControllerDisconnected());
  Frame();
  EXPECT_FALSE(input().GetButton(ControllerButton::A)) << "unplugging lets go of what was held";
  EXPECT_TRUE(input().GetButtonUp(ControllerButton::A));
}

TEST_F(InputTest, TheLastDeviceUsedDecidesWhetherTheControllerIsInUse) {
  struct Step {
    InputEvent event;
    bool inUse;
  };
  // The rows build on each other, since one world runs through them all. The trigger is still at
  // 0.8 when W is pressed, yet the answer turns false: what counts is the latest event that
  // qualifies, not what is still held.
  const Step steps[] = {
      {InputEvent::ControllerConnected(), false},
      {InputEvent::ControllerAxisMoved(engine::ControllerAxis::LeftX, 0.2f), false},  // a drifting stick
      {InputEvent::ControllerAxisMoved(engine::ControllerAxis::RightTrigger, 0.8f), true},
      {InputEvent::KeyDown(Key::W), false},
      {InputEvent::ControllerButtonDown(engine::ControllerButton::X), true},
      {InputEvent::MouseDown(0, {10, 10}), false},
      {InputEvent::ControllerButtonDown(engine::ControllerButton::Y), true},
      {InputEvent::TouchBegan(0, {10, 10}), false},
  };
  EXPECT_FALSE(input().touchSeen());
  for (const Step& s : steps) {
    input().Feed(s.event);
    Frame();
    // The event is printed on failure, because the loop gives no other sign of which row went
    // wrong.
    EXPECT_EQ(input().controllerInUse(), s.inUse) << engine::FormatInputEvent(s.event);
  }
  EXPECT_TRUE(input().touchSeen());
}

TEST(StickResponse, NothingInsideTheDeadZoneThenAGentleCurveToFullLock) {
  using engine::Input;
  EXPECT_EQ(Input::StickResponse(Input::kSteerDeadZone * 0.9f), 0.0f);
  // The edge belongs to the dead zone: a reading exactly at it still gives 0.
  EXPECT_EQ(Input::StickResponse(-Input::kSteerDeadZone), 0.0f);
  EXPECT_FLOAT_EQ(Input::StickResponse(1), 1.0f);
  EXPECT_FLOAT_EQ(Input::StickResponse(-1.4f), -1.0f) << "a reading past full lock is full lock";
  // 0.56 is the midpoint between a dead zone of 0.12 and full lock at 1: (0.12 + 1) / 2. A
  // straight line would answer 0.5 there, so a result below 0.5 shows the curve.
  const float half = Input::StickResponse(0.56f);  // halfway through the travel past the dead zone
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 0.5f) << "finer control near the centre";
  EXPECT_FLOAT_EQ(Input::StickResponse(-0.56f), -half);
  float previous = 0;
  // The response may stay level but must not fall as the stick moves out. Rounding in the repeated
  // 0.05 steps may leave out 1.0 itself, which is checked on its own above.
  for (float r = 0; r <= 1.0f; r += 0.05f) {
    EXPECT_GE(Input::StickResponse(r), previous) << r;
    previous = Input::StickResponse(r);
  }
}

TEST_F(InputTest, RumbleIsAskedOnlyOfAControllerThatCanAndTheStrongestRequestWins) {
  // The argument says whether the controller has rumble.
  input().Feed(InputEvent::ControllerConnected(false));
  Frame();
  input().Rumble(1, 0.5f);
  EXPECT_EQ(input().TakeRumbleRequest().strength, 0.0f) << "no motor, no request";
  input().Feed(InputEvent::ControllerConnected(true));
  Frame();
  ASSERT_TRUE(input().controllerCanRumble());
  input().Rumble(0.4f, 0.6f);
  // Strength and duration are combined separately: (0.4, 0.6 s) and (0.9, 0.2 s) give 0.9 for 0.6
  // s, a pair that neither call asked for.
  input().Rumble(0.9f, 0.2f);
  const engine::Input::RumbleRequest r = input().TakeRumbleRequest();
  EXPECT_FLOAT_EQ(r.strength, 0.9f);
  EXPECT_FLOAT_EQ(r.seconds, 0.6f);
  // Taking the request also clears it, so one rumble is not passed to the device again in the next
  // frame.
  EXPECT_EQ(input().TakeRumbleRequest().strength, 0.0f) << "taken once";
}

TEST_F(InputTest, UnknownAxisReadsZero) {
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Throttle"), 0.0f);
  EXPECT_TRUE(tw.log().Contains("Throttle"));
}

TEST_F(InputTest, EmulatedTiltFollowsArrowKeysAndEasesBackToLevel) {
  tw.Frames(1, 0.05f);
  EXPECT_EQ(input().acceleration(), engine::Vec3(0, 0, -1)) << "a level device";
  input().Feed(InputEvent::KeyDown(Key::Right));
  float previous = 0;
  for (int i = 0; i < 20; ++i) {
    tw.Frames(1, 0.05f);
    float x = input().acceleration().x;
    EXPECT_GE(x, previous) << "frame " << i;
    previous = x;
  }
  EXPECT_GT(previous, 0.98f);
  EXPECT_LE(previous, 1.0f);
  // As x grows towards 1 the other components must shrink, so that the vector keeps length 1 like
  // gravity on a device that is turned.
  engine::Vec3 g = input().acceleration();
  EXPECT_NEAR(g.SqrLength(), 1.0f, 1e-4f) << "one g whatever the tilt";
  input().Feed(InputEvent::KeyUp(Key::Right));
  tw.Frames(1, 0.05f);
  tw.Frames(1, 0.05f);
  float easing = input().acceleration().x;
  EXPECT_LT(easing, previous);
  EXPECT_GT(easing, 0.5f) << "eases back rather than jumping";
  // Forty frames of 0.05 s are two seconds, long enough for the easing to come within 0.001 of
  // level.
  tw.Frames(40, 0.05f);
  EXPECT_NEAR(input().acceleration().x, 0.0f, 1e-3f);
}

TEST_F(InputTest, KeysAndStickTiltTogetherWithinFullTilt) {
  input().Feed(InputEvent::KeyDown(Key::A));
  // Added up, the key and the stick would ask for -1.9. Three seconds of easing bring the tilt to
  // its target, so an unlimited sum would be plain to see here.
  input().Feed(InputEvent::ControllerAxisMoved(engine::ControllerAxis::LeftX, -0.9f));
  tw.Frames(60, 0.05f);
  EXPECT_NEAR(input().acceleration().x, -1.0f, 1e-3f);
  EXPECT_GE(input().acceleration().x, -1.0f);
}

TEST_F(InputTest, RealSensorReplacesTheEmulation) {
  // The reading is fed once and still holds ten frames later, with Left held down all the while:
  // after one sensor event the keys no longer tilt the device. The 1.3 lies beyond what the
  // emulation can reach.
  input().Feed(InputEvent::Accelerometer({1.3f, 0.1f, -0.5f}));
  input().Feed(InputEvent::KeyDown(Key::Left));
  tw.Frames(10, 0.05f);
  EXPECT_EQ(input().acceleration(), engine::Vec3(1.3f, 0.1f, -0.5f)) << "passed on unchanged, unclamped";
}

TEST(AccelerometerEmulator, EasingDoesNotDependOnTheFrameRate) {
  engine::AccelerometerEmulator whole;
  engine::AccelerometerEmulator halves;
  // The tilt closes in on its target by the factor exp(-t / tiltTime). Two half steps multiply to
  // the same factor as one whole step, whereas adding a share proportional to t would depend on
  // how the time is cut up.
  whole.Advance(0.1f, 1, 0);
  halves.Advance(0.05f, 1, 0);
  halves.Advance(0.05f, 1, 0);
  EXPECT_NEAR(whole.tilt(), halves.tilt(), 1e-5f);
  EXPECT_NEAR(whole.tilt(), 1 - std::exp(-0.1f / whole.tiltTime), 1e-5f);
}

}  // namespace
}  // namespace input_state_test
