// Recording the input of a run and replaying it: the replayed world sees the same
// input state frame by frame, and the text form reads back exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace input_recording_test {
namespace {

using engine::ControllerAxis;
using engine::Input;
using engine::InputEvent;
using engine::InputRecording;
using engine::Key;
using limo::testing::TestWorld;

// What a component could read from the input in one frame, as text to compare.
std::string Snapshot(const Input& in) {
  std::string s;
  // Each key adds three digits, down, held and up, so a key pressed in this frame reads "110" and
  // an idle one "000". S is not in the script: it is watched because the replay test feeds it as
  // live input, and its digits would differ if that input got through.
  for (Key k : {Key::W, Key::S, Key::Space, Key::Escape}) {
    s += std::to_string(in.GetKeyDown(k)) + std::to_string(in.GetKey(k)) + std::to_string(in.GetKeyUp(k));
  }
  // std::to_string writes six decimals, so two positions that differ by less than that compare as
  // equal text.
  s += " m" + std::to_string(in.mousePosition().x) + "," + std::to_string(in.mousePosition().y);
  s += " b" + std::to_string(in.GetMouseButtonDown(0)) + std::to_string(in.GetMouseButtonUp(0));
  // Fingers are written in list order with id, phase and x, so a change of order counts as a
  // difference. The y coordinate is left out.
  for (const auto& t : in.touches()) {
    s += " t" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
         std::to_string(t.position.x);
  }
  // The eased axis and the emulated tilt depend on the frame lengths as well as on the events, so
  // a replay stepped with other lengths shows up here even when its events are right.
  s += " h" + std::to_string(in.GetAxis("Horizontal"));
  s += " g" + std::to_string(in.acceleration().x);
  s += " s" + std::to_string(in.screenWidth());
  return s;
}

// A scripted run with taps shorter than a frame, so that events had to wait.
std::vector<std::vector<InputEvent>> Script() {
  // Each inner list is fed before the step of its frame. In frame 2 Space goes down and up
  // together, so its release is held back to frame 3, ahead of the touch move and stick event fed
  // there. The mouse click of frame 4 is split into frames 4 and 5 the same way. The empty lists
  // at the end let the eased values run on without new events.
  return {
      {InputEvent::Resize(1920, 1080), InputEvent::KeyDown(Key::W)},
      {},
      {InputEvent::TouchBegan(0, {100, 900}), InputEvent::TouchBegan(1, {1800, 900}),
       InputEvent::KeyDown(Key::Space), InputEvent::KeyUp(Key::Space)},
      {InputEvent::TouchMoved(1, {1750, 880}), InputEvent::ControllerAxisMoved(ControllerAxis::LeftX, 0.6f)},
      {InputEvent::KeyUp(Key::W), InputEvent::MouseMove({5, 6}), InputEvent::MouseDown(0, {5, 6}),
       InputEvent::MouseUp(0, {5, 6})},
      {InputEvent::TouchEnded(0, {100, 900}), InputEvent::KeyDown(Key::Escape)},
      {},
      {},
  };
}

TEST(InputRecording, ReplayReproducesTheStateOfEveryFrame) {
  // One length for each list of Script(), eight of both: the loop indexes this vector by script
  // frame, so a frame added to the script needs a length here too. The lengths differ so that a
  // replay with a fixed step would fail.
  std::vector<float> frameSeconds{0.016f, 0.020f, 0.033f, 0.016f, 0.017f, 0.050f, 0.016f, 0.016f};
  std::vector<std::string> original;
  // Declared outside the block because the recorded world is gone at its end. The replay then has
  // this recording to work from and no live state of the first world.
  InputRecording recording;
  {
    TestWorld tw;
    Input& in = Input::Of(tw.world());
    in.StartRecording();
    auto script = Script();
    for (std::size_t f = 0; f < script.size(); ++f) {
      for (const auto& e : script[f]) in.Feed(e);
      tw->Step(frameSeconds[f]);
      // Read after the step, when the events fed above have been applied. The replay loop takes
      // its snapshots at the same point, otherwise the two lists would be shifted by a frame.
      original.push_back(Snapshot(in));
    }
    recording = in.StopRecording();
    EXPECT_FALSE(in.isRecording());
  }
  // An assertion that stops the test, since the next line indexes the frames and the replay below
  // runs for as many frames as the original.
  ASSERT_EQ(recording.frames.size(), original.size());
  EXPECT_FLOAT_EQ(recording.frames[2].seconds, 0.033f);

  std::string error;
  InputRecording reread;
  ASSERT_TRUE(InputRecording::FromText(recording.ToText(), reread, error)) << error;
  EXPECT_EQ(reread, recording) << "the text form reads back bit for bit";

  TestWorld replay;
  Input& in = Input::Of(replay.world());
  // The replay runs from the copy read back from text, so a value lost in the text form would also
  // show as a differing snapshot.
  in.StartReplay(reread);
  in.Feed(InputEvent::KeyDown(Key::S));  // live input is ignored during a replay
  for (std::size_t f = 0; f < original.size(); ++f) {
    // Asked before the step, this is the length of the frame about to be replayed. The caller has
    // to pass it on to Step itself, as the next line does.
    EXPECT_FLOAT_EQ(in.replayFrameSeconds(), frameSeconds[f]);
    replay->Step(in.replayFrameSeconds());
    EXPECT_EQ(Snapshot(in), original[f]) << "frame " << f;
  }
  EXPECT_TRUE(in.replayFinished());
}

TEST(InputRecording, RecordingStartsWithTheNextFrame) {
  TestWorld tw;
  Input& in = Input::Of(tw.world());
  // These three frames come before the recording starts and must not be in it: two frames are
  // expected below, not five.
  tw.Frames(3);
  in.StartRecording();
  in.Feed(InputEvent::KeyDown(Key::W));
  tw.Frames(2);
  InputRecording r = in.StopRecording();
  ASSERT_EQ(r.frames.size(), 2u);
  ASSERT_EQ(r.frames[0].events.size(), 1u);
  EXPECT_EQ(r.frames[0].events[0], InputEvent::KeyDown(Key::W));
  // W is still held in the second frame, but a recording stores events and not state, so that
  // frame is empty.
  EXPECT_TRUE(r.frames[1].events.empty());
}

TEST(InputRecording, SavesAndLoadsFiles) {
  InputRecording r;
  // The value holds a space, so the text form must keep everything after the key as the value.
  r.SetRunInfo("scene", "Game Play");
  r.SetRunInfo("level", "3");
  r.SetRunInfo("level", "4");
  // 1/60, 0.1 and 1e-7 have no exact binary or short decimal form. They come back equal only if
  // enough digits are written, which is what the exact comparison below checks.
  r.frames.push_back({1.0f / 60.0f, {InputEvent::TouchCanceled(3, {0.1f, 1e-7f}), InputEvent::FocusLost()}});
  r.frames.push_back({0.25f, {InputEvent::Accelerometer({0.3f, -0.2f, -0.9f}), InputEvent::ControllerConnected()}});
  r.frames.push_back({0.02f,
                      {InputEvent::ControllerConnected(true), InputEvent::ControllerButtonDown(engine::ControllerButton::Start),
                       InputEvent::ControllerButtonUp(engine::ControllerButton::DPadLeft)}});
  limo::testing::TempFolder folder("limo-input-recording-test");
  const std::filesystem::path path = folder / "recording.txt";
  std::string error;
  ASSERT_TRUE(r.Save(path, error)) << error;
  InputRecording back;
  ASSERT_TRUE(InputRecording::Load(path, back, error)) << error;
  EXPECT_EQ(back, r);
  EXPECT_EQ(back.RunInfo("scene"), "Game Play");
  EXPECT_EQ(back.RunInfo("level"), "4") << "a key set again keeps one line";
  // A key that was not set reads as an empty string and is not an error.
  EXPECT_EQ(back.RunInfo("seed"), "");
  std::filesystem::remove(path);
  EXPECT_FALSE(InputRecording::Load(path, back, error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

// One damaged or incomplete recording and the words its refusal must contain.
struct BadText {
  const char* text;
  const char* expected;  // part of the error message
};

class InputRecordingErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(InputRecordingErrors, NameTheLineAndWhatWasExpected) {
  InputRecording out;
  std::string error;
  EXPECT_FALSE(InputRecording::FromText(GetParam().text, out, error));
  // A substring search, so a case may give the whole message with its line number or just the
  // telling part, such as "whole-number id".
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRecordingErrors,
    ::testing::Values(BadText{"", "line 1: expected 'limo-input 1'"},
                      BadText{"limo-input 2\n", "line 1: expected 'limo-input 1'"},
                      BadText{"limo-input 1\nkey_down W\n", "line 2: an event before the first 'frame'"},
                      BadText{"limo-input 1\nframe x\n", "line 2: 'frame' expects a length"},
                      BadText{"limo-input 1\nframe -1\n", "line 2: 'frame' expects a length"},
                      BadText{"limo-input 1\n\n# note\nframe 0.1\nkey_down Wkey\n", "line 5: unknown key 'Wkey'"},
                      BadText{"limo-input 1\nframe 0.1\ntouch_began 1 2\n", "line 3: 'touch_began' expects an id"},
                      BadText{"limo-input 1\nframe 0.1\ntouch_began a 2 3\n", "whole-number id"},
                      BadText{"limo-input 1\nframe 0.1\nmouse_move 1 up\n", "expected two numbers"},
                      BadText{"limo-input 1\nframe 0.1\naxis LeftZ 1\n", "unknown controller axis 'LeftZ'"},
                      BadText{"limo-input 1\nframe 0.1\njump\n", "unknown input event 'jump'"},
                      BadText{"limo-input 1\nframe 0.1\nbutton_down Z\n", "unknown controller button 'Z'"},
                      BadText{"limo-input 1\nframe 0.1\ncontroller_connected loud\n", "or 'rumble'"},
                      BadText{"limo-input 1\nframe 0.1\nfocus_lost now\nend 1\n", "expects nothing more"},
                      BadText{"limo-input 1\nrun level 1\nframe 0.1\nkey_down W\n", "line 4: the recording stops before its 'end'"},
                      BadText{"limo-input 1\nframe 0.1\nframe 0.1\nend 3\n", "line 4: 'end' counts 3 frames but the recording has 2"},
                      BadText{"limo-input 1\nframe 0.1\nend\n", "line 3: 'end' expects the number of frames"},
                      BadText{"limo-input 1\nframe 0.1\nend 1\nframe 0.1\n", "line 4: 'frame 0.1' after the 'end' line"},
                      BadText{"limo-input 1\nframe 0.1\nrun level 2\nend 1\n", "line 3: a 'run' line after the first 'frame'"},
                      BadText{"limo-input 1\nrun level\nend 0\n", "line 2: 'run' expects a key and a value"},
                      BadText{"limo-input 1\nrun seed 1\nrun seed 2\nend 0\n", "line 3: 'run seed' given twice"},
                      // Numbers that are not finite are refused like numbers out of range.
                      BadText{"limo-input 1\nframe inf\n", "line 2: 'frame' expects a length"},
                      BadText{"limo-input 1\nframe nan\n", "line 2: 'frame' expects a length"},
                      BadText{"limo-input 1\nframe 1e39\n", "line 2: 'frame' expects a length"},
                      BadText{"limo-input 1\nframe 0.1\nmouse_move inf 2\n", "expected two numbers, found 'inf 2'"},
                      BadText{"limo-input 1\nframe 0.1\ntouch_moved 1 nan 3\n", "expected two numbers"},
                      BadText{"limo-input 1\nframe 0.1\naxis LeftX -inf\n", "'axis': expected a number"},
                      BadText{"limo-input 1\nframe 0.1\naccel 0 1 nan\n", "'accel': expected a number"},
                      // Control characters of a damaged file are quoted, not sent to the terminal.
                      BadText{"limo-input 1\nframe 0.1\nkey_down \x1b[2J\x07\n", "unknown key '\\x1b[2J\\x07'"},
                      BadText{"\x1b]0;pwned\x07\n", "found '\\x1b]0;pwned\\x07'"}));

}  // namespace
}  // namespace input_recording_test
