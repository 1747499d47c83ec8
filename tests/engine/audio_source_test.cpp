// Audio sources heard through the silent back end: what plays, for how long, how loud.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;

// Plays clips of known length through sources in a test world and checks the result without a
// sound device. A test sets a source's fields, calls Play, PlayOneShot, Pause or Stop, then steps
// the world by frames or seconds. Results are read in two places: the voices of Audio show what
// sounds now and with what mix, while the silent back end's request log also keeps plays that have
// since been replaced. Spatial cases add a listener, and the last tests load clips from recipe
// files in a temporary folder.
std::shared_ptr<AudioClip> MakeClip(std::string name, float seconds) {
  // Rounded to the nearest frame, since plain truncation could drop one when the float product
  // lands just under a whole number.
  auto frames = static_cast<std::size_t>(std::lround(seconds * AudioClip::kFrequency));
  auto clip = std::make_shared<AudioClip>(1, std::vector<std::int16_t>(frames, 1000));
  clip->name = std::move(name);
  return clip;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // A source that does not start by itself, so each test decides when it plays.
  AudioSource* AddSource(std::shared_ptr<AudioClip> clip, std::string name = "Speaker") {
    engine::GameObject* object = world->CreateObject(std::move(name));
    auto* source = object->AddComponent<AudioSource>();
    // playOnAwake starts out true, which PlayOnAwakeFollowsEnablingAndActivation relies on, so it
    // has to be cleared here.
    source->playOnAwake = false;
    source->clip = std::move(clip);
    return source;
  }
  Audio& audio() { return Audio::Of(world.world()); }
  // Dereferences silent() unchecked, so it needs the silent back end in place; the first test
  // asserts that a test world has it.
  engine::SilentAudioBackend& heard() { return *audio().silent(); }

  limo::testing::TestWorld world;
  std::shared_ptr<AudioClip> halfSecond = MakeClip("Half", 0.5f);
};

TEST_F(AudioSourceTest, TheWorldsAudioIsSilentUnlessTheAppAsksForTheDevice) {
  ASSERT_NE(audio().silent(), nullptr);
  EXPECT_EQ(audio().backend().name(), "silent");
}

// A clip of 0.5 s lasts 0.5 s / pitch of real time, whatever the time scale.
struct EndCase {
  float pitch;
  float timeScale;
};
// AudioSourceTest already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class AudioSourceEnds : public AudioSourceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioSourceEnds, AfterItsLengthOverPitch) {
  world->time().timeScale = GetParam().timeScale;
  AudioSource* source = AddSource(halfSecond);
  source->pitch = GetParam().pitch;
  source->Play();
  // Pitch 2 gives 0.25 s of frames and pitch 0.5 gives 1 s. timeScale is left out on purpose:
  // scales 0 and 3 must end on the same frame as scale 1.
  const int frames = static_cast<int>(std::lround(0.5f / GetParam().pitch / limo::testing::TestWorld::kFrame));
  world.Frames(frames - 1);
  EXPECT_TRUE(source->isPlaying());
  // time() is the place in the clip, not the time elapsed, so it moves on by pitch times the frame
  // length.
  EXPECT_NEAR(source->time(), (frames - 1) * limo::testing::TestWorld::kFrame * GetParam().pitch, 1e-3);
  world.Frames(1);
  EXPECT_FALSE(source->isPlaying());
  // A clip that ran out reads as position 0, not as its full length, and its voice is gone in the
  // same frame.
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_TRUE(audio().voices().empty());
}

INSTANTIATE_TEST_SUITE_P(PitchAndTimeScale, AudioSourceEnds,
                         ::testing::Values(EndCase{1.0f, 1.0f}, EndCase{2.0f, 1.0f}, EndCase{0.5f, 1.0f},
                                           EndCase{1.0f, 0.0f}, EndCase{1.0f, 3.0f}));

// Plays its object's source in its first frame, as the game's sound controllers do.
class PlaysAtStart : public engine::Behaviour {
 public:
  void Start() override { gameObject().GetComponent<AudioSource>()->Play(); }
};

// Start runs within the first frame, so that frame's own length must not count towards the clip:
// time() is still 0 after it. The 0.5 s then take 30 further frames, with the source still playing
// after 29 of them.
TEST_F(AudioSourceTest, AClipStartedDuringAFrameLastsItsLengthFromThatFrame) {
  AudioSource* source = AddSource(halfSecond);
  source->gameObject().AddComponent<PlaysAtStart>();
  world.Frames(1);
  ASSERT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  world.Frames(29);
  EXPECT_TRUE(source->isPlaying());
  world.Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

// Each Play adds a request to the log but the source keeps one clip voice, hence two requests and
// one voice. The ten frames in between move the position off 0, so the reset to the start can be
// seen.
TEST_F(AudioSourceTest, PlayRecordsWhatIsHeardAndStartsFromTheBeginningEachTime) {
  AudioSource* source = AddSource(halfSecond, "Music");
  source->volume = 0.6f;
  source->loop = true;
  source->Play();
  world.Frames(10);
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(audio().voices().size(), 1u) << "a restart replaces the clip's voice";
  ASSERT_EQ(heard().requests().size(), 2u);
  const engine::PlayRequest& r = heard().requests().back();
  EXPECT_EQ(r.clip, "Half");
  EXPECT_EQ(r.source, "Music");
  EXPECT_FLOAT_EQ(r.gain, 0.6f);
  EXPECT_TRUE(r.loop);
  EXPECT_FALSE(r.oneShot);
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointHasAnObjectThereUntilItEnds) {
  EXPECT_EQ(AudioSource::PlayClipAtPoint(world.world(), nullptr, {}), nullptr);
  // The Ref turns false once its object is destroyed, so it can be tested after the clip's end,
  // where a raw pointer would dangle.
  engine::Ref<engine::GameObject> player(AudioSource::PlayClipAtPoint(world.world(), halfSecond, {3, 0, 4}));
  ASSERT_TRUE(player);
  EXPECT_EQ(player->transform().position(), engine::Vec3(3, 0, 4));
  ASSERT_EQ(heard().requests().size(), 1u);
  EXPECT_EQ(heard().requests().back().clip, "Half");
  EXPECT_FALSE(heard().requests().back().loop);
  world.Seconds(0.4f);
  EXPECT_TRUE(player);
  // 0.4 s plus 0.2 s passes the clip's 0.5 s, and the player object goes with it.
  world.Seconds(0.2f);
  EXPECT_FALSE(player) << "gone with the end of its clip";
}

TEST_F(AudioSourceTest, ALoopingClipGoesRoundUntilStopped) {
  AudioSource* source = AddSource(halfSecond);
  source->loop = true;
  source->Play();
  world.Seconds(1.6f);
  EXPECT_TRUE(source->isPlaying());
  // 1.6 s is three full passes of 0.5 s and 0.1 s of the fourth. The tolerance leaves room for
  // about one frame.
  EXPECT_NEAR(source->time(), 0.1f, 0.02f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio().voices().empty());
}

// Clearing loop neither cuts the sound nor restarts it. At 0.75 s the clip is 0.25 s into its
// second pass; 0.2 s more brings it to 0.45 s, still playing, and the last 0.1 s crosses the end
// at 0.5 s.
TEST_F(AudioSourceTest, TurningLoopOffLetsTheClipEndAtItsNextPass) {
  AudioSource* source = AddSource(halfSecond);
  source->loop = true;
  source->Play();
  world.Seconds(0.75f);
  source->loop = false;
  world.Seconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  world.Seconds(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsAreLayeredOverTheClipAndLoggedWithTheirVolume) {
  AudioSource* source = AddSource(MakeClip("Music", 4.0f), "SoundController");
  source->volume = 0.5f;
  source->Play();
  auto ding = MakeClip("Ding", 0.25f);
  source->PlayOneShot(ding, 0.8f);
  source->PlayOneShot(ding);

  std::vector<engine::PlayRequest> shots = heard().oneShots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].clip, "Ding");
  EXPECT_FLOAT_EQ(shots[0].volume, 0.8f);
  // The request's volume is the argument of PlayOneShot, while gain also takes in the source's own
  // volume: 0.5 * 0.8 = 0.4. The second shot leaves the argument out and gets 1.
  EXPECT_FLOAT_EQ(shots[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(shots[1].volume, 1.0f);
  EXPECT_FALSE(shots[0].loop);
  EXPECT_EQ(source->clip->name, "Music") << "a one-shot does not replace the clip";

  world.Seconds(0.3f);
  EXPECT_EQ(audio().voices().size(), 1u) << "the one-shots have ended, the music goes on";
  EXPECT_TRUE(source->isPlaying());
}

// The 3 s one-shot is far from its end throughout, so only Stop can have removed it. isPlaying()
// follows the clip's voice alone, so a source can be heard while it reports false.
TEST_F(AudioSourceTest, StopEndsTheOneShotsTooButPlayDoesNot) {
  AudioSource* source = AddSource(MakeClip("Music", 4.0f));
  source->PlayOneShot(MakeClip("Long", 3.0f));
  EXPECT_FALSE(source->isPlaying()) << "one-shots do not count as the source playing";
  source->Play();
  EXPECT_EQ(audio().voices().size(), 2u);
  source->Stop();
  EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  AudioSource* source = AddSource(halfSecond);
  source->Play();
  world.Frames(6);
  source->Pause();
  float held = source->time();
  world.Seconds(1.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), held);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  world.Frames(6);
  // Six frames before the pause and six after it; the second spent paused adds nothing.
  EXPECT_NEAR(source->time(), 12 * limo::testing::TestWorld::kFrame, 1e-4);
}

// Fields set after Play are not pushed to the voice at once; the next frame copies them into its
// mix. The limit on pitch and the effect of mute are therefore read from the mix.
TEST_F(AudioSourceTest, VolumeMuteAndPitchChangesReachTheVoiceNextFrame) {
  AudioSource* source = AddSource(MakeClip("Engine", 1.0f));
  source->loop = true;
  source->Play();
  source->volume = 0.25f;
  source->pitch = 1.5f;
  world.Frames(1);
  ASSERT_EQ(audio().voices().size(), 1u);
  EXPECT_FLOAT_EQ(audio().voices()[0].mix.gain, 0.25f);
  EXPECT_FLOAT_EQ(audio().voices()[0].mix.pitch, 1.5f);
  source->mute = true;
  source->pitch = 9.0f;
  world.Frames(1);
  // Mute brings the gain to 0 but keeps the voice, so the clip's position goes on and unmuting
  // does not restart it.
  EXPECT_EQ(audio().voices()[0].mix.gain, 0.0f);
  EXPECT_FLOAT_EQ(audio().voices()[0].mix.pitch, 4.0f) << "pitch is held to 0..4";
  EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing";
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheClipStill) {
  AudioSource* source = AddSource(halfSecond);
  source->Play();
  world.Frames(3);
  source->pitch = 0.0f;
  world.Seconds(2.0f);
  EXPECT_TRUE(source->isPlaying());
  // Three frames at pitch 1 and then a fourth: the frame after the change still advances at the
  // old pitch before the voice takes the new one. From there the clip stands still, yet counts as
  // playing.
  EXPECT_NEAR(source->time(), 4 * limo::testing::TestWorld::kFrame, 1e-4);
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsEnablingAndActivation) {
  engine::GameObject* object = world->CreateObject("Boost");
  // The object is made inactive before the source is added, so that clip and loop are in place
  // when activation starts the sound. No frame is needed between SetActive and the check.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = halfSecond;
  source->loop = true;
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  world.Frames(5);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // Disabling ends the voice instead of pausing it, so nothing is left to resume and the five
  // frames already played are lost.
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f) << "enabling plays from the beginning";
  object->SetActive(false);
  EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeOffWaitsToBeTold) {
  engine::GameObject* object = world->CreateObject("Horn");
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = halfSecond;
  source->playOnAwake = false;
  object->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
  object->SendMessage("Play");
  EXPECT_TRUE(source->isPlaying()) << "Play is callable by name, for buttons and messages";
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayAndSaysSo) {
  AudioSource* source = AddSource(halfSecond, "Siren");
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(halfSecond);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio().voices().empty());
  // Play and PlayOneShot each log their own refusal, hence two.
  EXPECT_EQ(world.log().Count("cannot play"), 2);
  EXPECT_TRUE(world.log().Contains("'Siren'"));
}

TEST_F(AudioSourceTest, DestroyingTheSourceSilencesIt) {
  AudioSource* source = AddSource(halfSecond);
  source->loop = true;
  source->Play();
  source->PlayOneShot(halfSecond);
  world->Destroy(&source->gameObject());
  // A looping clip never runs out, and the 0.5 s one-shot outlasts one frame, so the voices can
  // only be gone because the object was destroyed.
  world.Frames(1);
  EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, WithoutAClipPlayDoesNothingAndStopsWhatPlayed) {
  AudioSource* source = AddSource(halfSecond);
  source->loop = true;
  source->Play();
  source->clip = nullptr;
  // The voice started with the old clip survives the assignment of null; it is this Play that must
  // end it.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(audio().voices().empty());
  EXPECT_TRUE(world.log().Contains("without a clip"));
}

// A spatial source is heard from the listener: full within minDistance, inverse with
// distance beyond, silent at maxDistance; placed left or right of the listener's facing.
struct PlaceCase {
  // An offset from the listener, not a world position.
  engine::Vec3 where;
  float gain;
  int side;  // -1 left, 0 centre, 1 right
};
class SpatialSource : public AudioSourceTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SpatialSource, IsHeardFromTheListener) {
  engine::GameObject* ears = world->CreateObject("Camera");
  // Away from the origin, so a distance or side measured from the world's origin instead of the
  // listener gives a wrong result.
  ears->transform().SetPosition({10, 0, 0});
  ears->AddComponent<engine::AudioListener>();
  AudioSource* source = AddSource(MakeClip("Traffic", 2.0f));
  source->spatial = true;
  source->minDistance = 2.0f;
  source->maxDistance = 102.0f;
  source->transform().SetPosition(engine::Vec3{10, 0, 0} + GetParam().where);
  source->Play();
  world.Frames(1);
  const engine::VoiceMix& mix = audio().voices().at(0).mix;
  EXPECT_NEAR(mix.gain, GetParam().gain, 1e-4);
  if (GetParam().side == 0) {
    EXPECT_NEAR(mix.pan, 0.0f, 1e-4);
  } else {
    // Multiplying by side makes a correct pan positive for both left and right, so one check also
    // catches a swapped side.
    EXPECT_GT(mix.pan * static_cast<float>(GetParam().side), 0.5f);
  }
}

// Gain is minDistance / d times a linear fade, 1 - (d - 2) / 100, that reaches 0 at 102. At 52
// that is 2/52 * 0.5; at 4 it is 0.5 * 0.98; at 1 no reduction applies.
INSTANTIATE_TEST_SUITE_P(Places, SpatialSource,
                         ::testing::Values(PlaceCase{{0, 0, 1}, 1.0f, 0},          // within minDistance
                                           PlaceCase{{0, 0, 52}, 2.0f / 52 * 0.5f, 0},  // half way to silence
                                           PlaceCase{{0, 0, 200}, 0.0f, 0},        // beyond maxDistance
                                           PlaceCase{{4, 0, 0}, 0.5f * 0.98f, 1},   // to the right
                                           PlaceCase{{-4, 0, 0}, 0.5f * 0.98f, -1}));

TEST_F(AudioSourceTest, WithoutAListenerSpatialSourcesSoundPlain) {
  AudioSource* source = AddSource(halfSecond);
  source->spatial = true;
  source->transform().SetPosition({0, 0, 1000});
  source->Play();
  world.Frames(1);
  EXPECT_FLOAT_EQ(audio().voices().at(0).mix.gain, 1.0f);
}

class ClipAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "sounds");
    // The library is shared by the whole process, so the old root is saved before it is replaced
    // and put back in TearDown. The cache is cleared both times, or a clip loaded under one root
    // could be served under the other.
    oldRoot = engine::AssetLibrary::Get().contentRoot();
    engine::AssetLibrary::Get().SetContentRoot(dir);
    engine::AssetLibrary::Get().ClearCache();
  }
  void TearDown() override {
    engine::AssetLibrary::Get().SetContentRoot(oldRoot);
    engine::AssetLibrary::Get().ClearCache();
  }
  // Must stay declared before dir, which is bound to this folder's path; members are initialised
  // in order of declaration.
  limo::testing::TempFolder folder{"limo-clip-test"};
  const std::filesystem::path& dir = folder.path();
  std::filesystem::path oldRoot;
};

TEST_F(ClipAssetTest, AClipIsRenderedFromItsRecipeOnceAndShared) {
  std::ofstream(dir / "sounds" / "Beep.json") << R"({"length": 0.25, "layers": [{"wave": "sine", "frequency": 880}]})";
  std::string error;
  auto clip = engine::AssetLibrary::Get().Load<AudioClip>("Beep", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name, "Beep");
  EXPECT_EQ(clip->frames(), AudioClip::kFrequency / 4);
  // Compares pointers: the second Load must return the same clip, not an equal one rendered again.
  EXPECT_EQ(engine::AssetLibrary::Get().Load<AudioClip>("Beep", error), clip);
}

TEST_F(ClipAssetTest, AMissingRecipeIsAnErrorNamingTheFile) {
  std::string error;
  EXPECT_EQ(engine::AssetLibrary::Get().Load<AudioClip>("Nothing", error), nullptr);
  EXPECT_NE(error.find("Nothing.json"), std::string::npos) << error;
}

}  // namespace
