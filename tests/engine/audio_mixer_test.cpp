// The sound-device back end: its voice renderer on its own, and SDL_mixer on SDL's
// dummy driver (no sound card needed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/voice_renderer.h"
#include "engine/core/game_object.h"
#include "support/test_world.h"

namespace {

using engine::AudioClip;
using engine::VoiceMix;

// --- Voice renderer ---

/// 0, 100, 200, ... 700: a ramp that shows which frames were read.
std::shared_ptr<const AudioClip> Ramp() {
  std::vector<std::int16_t> s;
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<std::int16_t>(100 * i));
  return std::make_shared<AudioClip>(1, std::move(s));
}

// The 12 frames outlast the 8-frame ramp, so at normal pitch a case also shows what follows the
// clip's end: silence, or the start again when it loops.
struct RenderCase {
  const char* what;
  VoiceMix mix;
  std::vector<int> left, right;  // 12 frames, in blocks of 4
  // Compared with the result of the third Render call alone, since each block overwrites the one
  // before.
  bool endsBy12;
};

class VoiceRendering : public ::testing::TestWithParam<RenderCase> {};

TEST_P(VoiceRendering, ReadsTheClipAtItsPitchGainPanAndLoop) {
  engine::VoiceRenderer voice(Ramp());
  std::vector<int> left, right;
  bool playing = true;
  for (int block = 0; block < 3; ++block) {
    // Four interleaved stereo frames, filled with a value that no case expects, so that a frame
    // Render leaves unwritten after the clip's end is caught instead of passing for silence.
    std::vector<std::int16_t> out(8, 12345);
    playing = voice.Render(out, GetParam().mix);
    for (int f = 0; f < 4; ++f) {
      left.push_back(out[2 * f]);
      right.push_back(out[2 * f + 1]);
    }
  }
  EXPECT_EQ(left, GetParam().left);
  EXPECT_EQ(right, GetParam().right);
  EXPECT_EQ(!playing, GetParam().endsBy12);
}

// At pitch 1.5 the looped read positions are 0, 1.5, 3, 4.5, 6, 7.5, then 9, which wraps to 1.
// Position 7.5 lies between the last frame (700) and the first (0), so it gives 350. Half gain
// applies from the very first frame: a new voice does not glide in from another level. Pan only
// turns down the far side, so 0.5 to the right halves the left and leaves the right at full level.
// Pitch 0 stays on frame 0 and so never ends.
INSTANTIATE_TEST_SUITE_P(
    Mixes, VoiceRendering,
    ::testing::Values(
        RenderCase{"AsRecorded", VoiceMix{}, {0, 100, 200, 300, 400, 500, 600, 700, 0, 0, 0, 0},
                   {0, 100, 200, 300, 400, 500, 600, 700, 0, 0, 0, 0}, true},
        RenderCase{"OctaveUp", VoiceMix{.pitch = 2}, {0, 200, 400, 600, 0, 0, 0, 0, 0, 0, 0, 0},
                   {0, 200, 400, 600, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        RenderCase{"OctaveDownInterpolates", VoiceMix{.pitch = 0.5f}, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550},
                   {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550}, false},
        RenderCase{"Loops", VoiceMix{.loop = true}, {0, 100, 200, 300, 400, 500, 600, 700, 0, 100, 200, 300},
                   {0, 100, 200, 300, 400, 500, 600, 700, 0, 100, 200, 300}, false},
        RenderCase{"LoopWrapsBetweenFrames", VoiceMix{.pitch = 1.5f, .loop = true},
                   {0, 150, 300, 450, 600, 350, 100, 250, 400, 550, 700, 50},
                   {0, 150, 300, 450, 600, 350, 100, 250, 400, 550, 700, 50}, false},
        RenderCase{"HalfGain", VoiceMix{.gain = 0.5f}, {0, 50, 100, 150, 200, 250, 300, 350, 0, 0, 0, 0},
                   {0, 50, 100, 150, 200, 250, 300, 350, 0, 0, 0, 0}, true},
        RenderCase{"Left", VoiceMix{.pan = -1}, {0, 100, 200, 300, 400, 500, 600, 700, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        RenderCase{"HalfRight", VoiceMix{.pan = 0.5f}, {0, 50, 100, 150, 200, 250, 300, 350, 0, 0, 0, 0},
                   {0, 100, 200, 300, 400, 500, 600, 700, 0, 0, 0, 0}, true},
        RenderCase{"HeldStill", VoiceMix{.pitch = 0}, std::vector<int>(12, 0), std::vector<int>(12, 0), false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(VoiceRenderer, KeepsTheChannelsOfAStereoClip) {
  engine::VoiceRenderer voice(std::make_shared<AudioClip>(2, std::vector<std::int16_t>{10, -10, 20, -20}));
  std::vector<std::int16_t> out(4);
  voice.Render(out, VoiceMix{});
  // Samples are interleaved left, right; a centred pan must pass both through without mixing them.
  EXPECT_EQ(out, (std::vector<std::int16_t>{10, -10, 20, -20}));
}

TEST(VoiceRenderer, AVolumeChangeGlidesAcrossTheBlockInsteadOfStepping) {
  // Every sample is 1000, so the output divided by 1000 is the gain in force at that frame,
  // wherever the voice is reading.
  engine::VoiceRenderer voice(std::make_shared<AudioClip>(1, std::vector<std::int16_t>(64, 1000)));
  std::vector<std::int16_t> out(8);
  voice.Render(out, VoiceMix{.gain = 1, .loop = true});
  voice.Render(out, VoiceMix{.gain = 0, .loop = true});
  // The gain goes from 1 to 0 over the block's 4 frames and arrives on the last one: 0.75, 0.5,
  // 0.25, 0. The even indexes are the left channel.
  EXPECT_EQ(out[0], 750);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(out[4], 250);
  EXPECT_EQ(out[6], 0);
}

// --- SDL_mixer on the dummy driver ---

class DummyDriver : public ::testing::Test {
 protected:
  void SetUp() override { UseDriver("dummy"); }
  // Both the environment variable and the UseMixer switch outlive the test, so they are put back
  // here; otherwise later tests in the process would pick up this driver or try to open a device.
  void TearDown() override {
    if (old_) {
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    engine::Audio::UseMixer(false);
  }
  void UseDriver(const char* name) {
    // Only the first call saves the old value. BackendChoice calls this again after SetUp, and a
    // second save would record "dummy" as the value to restore.
    if (!saved_) {
      saved_ = true;
      // The text is copied into a string because the setenv below may invalidate the pointer that
      // getenv returned.
      if (const char* was = std::getenv("SDL_AUDIODRIVER")) old_ = was;
    }
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  std::unique_ptr<engine::MixerAudioBackend> Open() {
    std::string error;
    auto mixer = engine::MixerAudioBackend::Open(error);
    // ASSERT_NE cannot be used in a function that returns a value, so the tests check the result
    // again and stop before using a null mixer.
    EXPECT_NE(mixer, nullptr) << error;
    return mixer;
  }
  static engine::VoiceStart Clip(float seconds, bool loop) {
    // Seconds become mono frames: at 44100 frames a second, 2 s is 88200 frames.
    auto frames = static_cast<std::size_t>(seconds * AudioClip::kFrequency);
    return engine::VoiceStart{.clip = std::make_shared<AudioClip>(1, std::vector<std::int16_t>(frames, 800)),
                              .mix = VoiceMix{.loop = loop}};
  }

 private:
  bool saved_ = false;
  // Empty when the variable was not set at all, in which case TearDown removes it instead of
  // setting it to an empty text.
  std::optional<std::string> old_;
};

TEST_F(DummyDriver, VoicesTakeChannelsAndGiveThemBack) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  mixer->Start(1, Clip(2.0f, true));
  mixer->Start(2, Clip(2.0f, false));
  mixer->Start(3, Clip(2.0f, true));
  EXPECT_EQ(mixer->channelsInUse(), 3);
  mixer->Update(1, VoiceMix{.gain = 0.3f, .pitch = 1.7f, .pan = -0.5f, .loop = true});
  mixer->SetPaused(3, true);
  mixer->SetPaused(3, false);
  mixer->Stop(2);
  // The count is read after EndFrame, the per-frame call that the run-out test below also relies
  // on to see finished voices freed.
  mixer->EndFrame();
  EXPECT_EQ(mixer->channelsInUse(), 2);
  // Stopping a voice twice, or naming an id that was never started, must do nothing: a voice can
  // run out by itself while its owner still holds the id.
  mixer->Stop(2);
  mixer->Stop(99);
  mixer->Update(99, VoiceMix{});
  EXPECT_EQ(mixer->channelsInUse(), 2);
}

TEST_F(DummyDriver, WhenEveryChannelIsBusyMoreVoicesAreNotHeard) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  // The clips loop, so no voice can run out during the test and free a channel; the last five
  // starts find none left and are dropped without an error.
  for (engine::VoiceId id = 1; id <= engine::MixerAudioBackend::kChannels + 5; ++id) mixer->Start(id, Clip(1.0f, true));
  EXPECT_EQ(mixer->channelsInUse(), engine::MixerAudioBackend::kChannels);
  mixer->Stop(1);
  mixer->Start(100, Clip(1.0f, true));
  EXPECT_EQ(mixer->channelsInUse(), engine::MixerAudioBackend::kChannels);
}

TEST_F(DummyDriver, AVoiceRunsOutOnTheDevicesThread) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  // Not looped, as a looping voice would never give its channel back.
  mixer->Start(1, Clip(0.05f, false));
  // The device plays in real time on its own thread; wait (with a generous guard
  // against a driver that never pulls) for the voice to run out and be freed.
  auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (mixer->channelsInUse() > 0 && std::chrono::steady_clock::now() < guard) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mixer->EndFrame();
  }
  // If the guard time passes, the loop above ends with the voice still counted and the test fails
  // here instead of hanging.
  EXPECT_EQ(mixer->channelsInUse(), 0);
}

TEST_F(DummyDriver, AWorldsSourcesPlayThroughTheMixer) {
  limo::testing::TestWorld world;
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  // The pointer is taken before the move, which leaves mixer null; from then on the world's audio
  // system owns the back end, so device may be used only while the world lives.
  engine::MixerAudioBackend* device = mixer.get();
  world->AddSystem<engine::Audio>(std::move(mixer));
  engine::GameObject* car = world->CreateObject("Car");
  auto* engineLoop = car->AddComponent<engine::AudioSource>();
  engineLoop->clip = std::make_shared<AudioClip>(1, std::vector<std::int16_t>(4410, 500));
  engineLoop->loop = true;
  engineLoop->Play();
  // The one-shot lasts 2 s at 44100 frames a second, far longer than the 0.1 s loop clip, so it is
  // unlikely to have ended by itself before the car is destroyed.
  engineLoop->PlayOneShot(std::make_shared<AudioClip>(1, std::vector<std::int16_t>(88200, 300)), 0.5f);
  for (int frame = 0; frame < 10; ++frame) {
    // Pitch climbs from 1.0 to 1.9, a new value each frame, so the running voice has to take
    // updates while the device is playing it.
    engineLoop->pitch = 1.0f + 0.1f * static_cast<float>(frame);
    world.Frames(1);
  }
  EXPECT_TRUE(engineLoop->isPlaying());
  // Only the loop is sure to be counted, because the one-shot runs out in the device's own time.
  EXPECT_GE(device->channelsInUse(), 1);
  world->Destroy(car);
  // The count is read one frame after Destroy; by then both the loop and the one-shot must have
  // let go of their channels.
  world.Frames(1);
  EXPECT_EQ(device->channelsInUse(), 0);
}

struct DriverCase {
  const char* driver;
  const char* backend;
  bool warns;
};

// DummyDriver already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BackendChoice : public DummyDriver, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(BackendChoice, UseMixerPlaysThroughTheDeviceOrFallsBackToSilent) {
  // The driver and the switch are both set before the world exists, so the audio system finds them
  // in place when it chooses its back end.
  UseDriver(GetParam().driver);
  engine::Audio::UseMixer(true);
  limo::testing::TestWorld world;
  engine::Audio& audio = engine::Audio::Of(world.world());
  EXPECT_EQ(audio.backend().name(), GetParam().backend);
  EXPECT_EQ(world.log().Contains("No sound device"), GetParam().warns);
}

// SDL cannot open a driver it does not know, which forces the fallback and its warning. The back
// end's name is also the test's name, so it must differ between rows.
INSTANTIATE_TEST_SUITE_P(Drivers, BackendChoice,
                         ::testing::Values(DriverCase{"dummy", "mixer", false},
                                           DriverCase{"no_such_driver", "silent", true}),
                         [](const auto& p) { return std::string(p.param.backend); });

}  // namespace
