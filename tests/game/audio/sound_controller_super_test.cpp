/*
 * Checks the sound controller by listening to what reaches a silent audio backend. The fixture
 * wires five audio sources and three named clips into one controller, each test calls the
 * controller, and the expectations compare the recorded requests or the state of the sources.
 * Requests pile up in the backend, so the table-driven tests clear them before each row.
 */
#include "game/audio/sound_controller_super.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/progress/constants.h"
#include "support/test_world.h"

namespace limo {
namespace {

// The samples are all zero because only the name matters: it is what a recorded request shows as
// its clip.
std::shared_ptr<engine::AudioClip> SuperClip(const std::string& name) {
  auto clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(44100, 0));
  clip->name = name;
  return clip;
}

class SoundControllerSuperTest : public ::testing::Test {
 protected:
  SoundControllerSuperTest() {
    engine::GameObject* object = w->CreateObject("Effects");
    first = Source("ChannelA");
    second = Source("ChannelB");
    bg = Source("Background");
    engineLoop = Source("Engine");
    nitro = Source("Nitro");
    effects = object->AddComponent<SoundControllerSuper>();
    effects->ClickSound = SuperClip("click");
    effects->audioSources = {first, second};
    // Clips and ClipsName are paired by index, so "carHit" at index 1 plays the clip at index 1.
    // Keep both lists in step.
    effects->Clips = {SuperClip("start"), SuperClip("carHit"), SuperClip("claps")};
    effects->ClipsName = {"start", "carHit", "claps"};
    effects->bgSound = bg;
    effects->carEngine = engineLoop;
    effects->nitrousBG = nitro;
  }

  // With playOnAwake off a source stays quiet until a test or the controller plays it, so the
  // backend hears no start-up sounds.
  engine::AudioSource* Source(const std::string& name) {
    auto* source = w->CreateObject(name)->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
  }
  engine::SilentAudioBackend& heard() { return *engine::Audio::Of(w.world()).silent(); }
  /// "clip@source" for each one-shot heard.
  std::vector<std::string> OneShots() {
    // Only one-shots are listed. A loop started with Play() on a source does not appear, which
    // lets tests keep a channel busy without changing the expected list.
    std::vector<std::string> out;
    for (const engine::PlayRequest& r : heard().oneShots()) out.push_back(r.clip + "@" + r.source);
    return out;
  }

  // Declared first so that the world exists before the constructor body creates objects in it. The
  // raw pointers below refer to components living in this world and are valid only while their
  // objects are.
  testing::TestWorld w;
  engine::AudioSource* first;
  engine::AudioSource* second;
  engine::AudioSource* bg;
  engine::AudioSource* engineLoop;
  engine::AudioSource* nitro;
  SoundControllerSuper* effects;
};

TEST_F(SoundControllerSuperTest, ClicksIgnoreThePlayersSwitches) {
  Constants::setSound(1);
  Constants::setMusic(1);
  effects->PlayClickSound();
  EXPECT_EQ(OneShots(), std::vector<std::string>{"click@ChannelA"});
  EXPECT_EQ(heard().oneShots()[0].volume, 1.0f);
}

// The first click finds ChannelA playing and goes to ChannelB; once ChannelA is stopped, the
// second click returns to it.
TEST_F(SoundControllerSuperTest, TheSecondChannelTakesOverWhileTheFirstIsPlaying) {
  first->clip = SuperClip("loop");
  first->loop = true;
  first->Play();
  effects->PlayClickSound();
  first->Stop();
  effects->PlayClickSound();
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"click@ChannelB", "click@ChannelA"}));
}

// A null first channel passes the click to the second. With no second channel, the click plays on
// the first even though it is busy, and an empty list plays nothing.
TEST_F(SoundControllerSuperTest, MissingChannelsHandTheirTurnOver) {
  struct Case {
    const char* name;
    std::vector<engine::Ref<engine::AudioSource>> sources;
    bool firstBusy;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"first missing", {nullptr, second}, false, {"click@ChannelB"}},
      {"only the first, busy", {first}, true, {"click@ChannelA"}},
      {"none", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects->audioSources = c.sources;
    // The second row leaves this source playing, so each row starts by stopping it.
    first->Stop();
    if (c.firstBusy) {
      first->clip = SuperClip("loop");
      first->Play();
    }
    // Comes after Play() and just before the click, so the list holds this row's click alone.
    // Without it the second row would also show "click@ChannelB" from the first.
    heard().ClearRequests();
    effects->PlayClickSound();
    EXPECT_EQ(OneShots(), c.expected);
  }
}

// The last two rows are names absent from ClipsName; they are ignored without a one-shot.
TEST_F(SoundControllerSuperTest, NamedClipsPlayByName) {
  struct Case {
    const char* name;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"carHit", {"carHit@ChannelA"}},
      {"claps", {"claps@ChannelA"}},
      {"CheckPoint", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard().ClearRequests();
    effects->playSoundFromName(c.name);
    EXPECT_EQ(OneShots(), c.expected);
  }
}

TEST_F(SoundControllerSuperTest, ANameWithoutAClipPlaysNothingAndWarns) {
  // Makes four names against three clips, so index 3 has a name but no clip behind it.
  effects->ClipsName.push_back("CheckPoint");
  effects->playSoundFromName("CheckPoint");
  EXPECT_TRUE(heard().requests().empty());
  EXPECT_TRUE(w.log().Contains("CheckPoint"));
}

TEST_F(SoundControllerSuperTest, LoopsAreSwitchedByEnabling) {
  effects->playNitrousSound();
  EXPECT_TRUE(nitro->enabled());
  effects->stopNitrousSound();
  EXPECT_FALSE(nitro->enabled());
  effects->muteSounds();
  EXPECT_FALSE(bg->enabled());
  EXPECT_FALSE(engineLoop->enabled());
  effects->resetListner();
  EXPECT_TRUE(bg->enabled());
  EXPECT_TRUE(engineLoop->enabled());
  // StopSounds must leave the background source enabled, unlike muteSounds above.
  effects->StopSounds();
  EXPECT_TRUE(bg->enabled());
}

// The controller copies pichvolume to the engine source during a frame, so a frame must run before
// each check. Zero is passed on as it is, not raised to a minimum.
TEST_F(SoundControllerSuperTest, EnginePitchFollowsEachFrame) {
  effects->pichvolume = 1.7f;
  w.Frames(1);
  EXPECT_EQ(engineLoop->pitch, 1.7f);
  effects->pichvolume = 0.0f;
  w.Frames(1);
  EXPECT_EQ(engineLoop->pitch, 0.0f);
}

TEST_F(SoundControllerSuperTest, StaticNamesTheLastEnabledInstance) {
  EXPECT_EQ(SoundControllerSuper::Static.get(), effects);
  auto* other = w->CreateObject("OtherEffects")->AddComponent<SoundControllerSuper>();
  EXPECT_EQ(SoundControllerSuper::Static.get(), other);
  // Switching off first makes the next call a real change to enabled, which is what takes Static
  // back from the other instance.
  effects->SetEnabled(false);
  effects->SetEnabled(true);
  EXPECT_EQ(SoundControllerSuper::Static.get(), effects);
  // Destroying the current holder leaves Static null; it does not fall back to the other
  // controller, which still exists. The effects pointer must not be used after this.
  w->DestroyImmediate(&effects->gameObject());
  EXPECT_EQ(SoundControllerSuper::Static, nullptr);
}

}  // namespace
}  // namespace limo
