/*
 * Drives a SoundController in a test world whose silent backend records play requests, so results
 * are read back as clip names. Music is observed through the AudioSource on the controller's
 * object, and effects through the recorded one-shots. The "music" and "sound" preferences gate the
 * two kinds separately, with 0 meaning on and 1 meaning off. The static instance and objCreated
 * outlive a single controller, so the last tests cover scene loads, duplicate copies and a second
 * world.
 */
#include "game/audio/sound_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/progress/constants.h"
#include "game/support/named_sound_controller.h"
#include "support/test_world.h"

namespace limo {
namespace {

// A second of silence: long enough that nothing a test plays ends before it looks.
constexpr std::size_t kClipSamples = 44100;

std::shared_ptr<engine::AudioClip> ControllerClip(const std::string& name) {
  return testing::NamedClip(name, kClipSamples);
}

std::vector<std::shared_ptr<engine::AudioClip>> Clips(const std::string& prefix, int n) {
  return testing::NamedClips(prefix, n, kClipSamples);
}

class SoundControllerTest : public ::testing::Test {
 protected:
  SoundControllerTest() : sounds(Make("Sound")) {}

  // Clips are assigned before SetActive(true), so whatever runs on activation finds them in place.
  // The four horns give the traffic test its expected set, horn0 to horn3.
  SoundController* Make(const std::string& objectName) {
    SoundController* controller = testing::AddNamedSoundController(w.world(), objectName, kClipSamples);
    controller->menu_music_clip = ControllerClip("menu");
    controller->btn_sound_clip = ControllerClip("click");
    controller->TrafficSoundsList = Clips("horn", 4);
    controller->gameObject().SetActive(true);
    return controller;
  }

  engine::SilentAudioBackend& heard() { return *engine::Audio::Of(w.world()).silent(); }
  // Looked up afresh at each call and dereferenced at once, so the controller must still be alive
  // and its object must have an AudioSource.
  engine::AudioSource& source() { return *sounds->gameObject().GetComponent<engine::AudioSource>(); }
  std::vector<std::string> OneShots() {
    std::vector<std::string> out;
    for (const engine::PlayRequest& r : heard().oneShots()) out.push_back(r.clip);
    return out;
  }
  // Reads "" for a stopped source even if it still holds a clip, so an empty string means that no
  // music is playing.
  std::string Music() { return source().isPlaying() && source().clip ? source().clip->name : ""; }

  // Must stay declared before sounds: members are initialised in declaration order, and Make
  // already uses the world.
  testing::TestWorld w;
  SoundController* sounds;
};

// One call and the clip it should start; isMusic selects both the switch that governs it and the
// place where the result is looked for.
struct Request {
  const char* operation;
  std::function<void(SoundController&)> call;
  bool isMusic;
  const char* clip;
};

const Request kRequests[] = {
    {"MenuMusicPlay", [](SoundController& s) { s.MenuMusicPlay(); }, true, "menu"},
    {"IngameMusicPlay", [](SoundController& s) { s.IngameMusicPlay(); }, true, "ingame"},
    {"LevelCompleteSound", [](SoundController& s) { s.LevelCompleteSound(); }, true, "complete"},
    {"GameOverSound", [](SoundController& s) { s.GameOverSound(); }, true, "over"},
    {"ButtonSoundPlay", [](SoundController& s) { s.ButtonSoundPlay(); }, false, "click"},
    {"CarCrashSoundPlay", [](SoundController& s) { s.CarCrashSoundPlay(); }, false, "crash"},
    {"GreetingSound(4)", [](SoundController& s) { s.GreetingSound(4); }, false, "greeting4"},
    {"GreenRingSoundPlay", [](SoundController& s) { s.GreenRingSoundPlay(); }, false, "ring"},
    {"StarsSoundPlay", [](SoundController& s) { s.StarsSoundPlay(); }, false, "star"},
};

TEST_F(SoundControllerTest, EachRequestObeysOnlyItsOwnSwitch) {
  struct Switches {
    int music, sound;
  };
  for (const Request& r : kRequests) {
    for (Switches s : {Switches{0, 0}, Switches{1, 0}, Switches{0, 1}, Switches{1, 1}}) {
      SCOPED_TRACE(std::string(r.operation) + " music=" + std::to_string(s.music) + " sound=" + std::to_string(s.sound));
      // Music left over from the previous combination would show up in a blocked case: {0, 0}
      // starts "menu", and {1, 0} then expects "".
      source().Stop();
      heard().ClearRequests();
      engine::Prefs::SetInt("music", s.music);
      engine::Prefs::SetInt("sound", s.sound);
      r.call(*sounds);
      // Only the request's own switch counts: with music=1 and sound=0, MenuMusicPlay is blocked
      // while ButtonSoundPlay is still heard.
      const bool allowed = r.isMusic ? s.music == 0 : s.sound == 0;
      if (r.isMusic) {
        EXPECT_EQ(Music(), allowed ? r.clip : "");
        EXPECT_TRUE(heard().oneShots().empty());
      } else {
        EXPECT_EQ(OneShots(), allowed ? std::vector<std::string>{r.clip} : std::vector<std::string>{});
      }
    }
  }
}

// Exactly one click proves a fresh read: a value kept from construction would give two, and one
// kept from the first request would give none.
TEST_F(SoundControllerTest, SwitchesAreReadAtEveryRequest) {
  Constants::setSound(1);
  sounds->ButtonSoundPlay();
  Constants::setSound(0);
  sounds->ButtonSoundPlay();
  EXPECT_EQ(OneShots(), std::vector<std::string>{"click"});
}

TEST_F(SoundControllerTest, EffectsLayerOverTheMusicAtFullVolume) {
  sounds->IngameMusicPlay();
  sounds->StarsSoundPlay();
  EXPECT_EQ(Music(), "ingame");
  ASSERT_EQ(heard().oneShots().size(), 1u);
  EXPECT_EQ(heard().oneShots()[0].volume, 1.0f);
  EXPECT_EQ(heard().oneShots()[0].source, "Sound");
}

TEST_F(SoundControllerTest, MusicRequestsReplaceAndRestartTheMusic) {
  sounds->IngameMusicPlay();
  w.Seconds(0.5f);
  // The bound sits a little under the half second that was played, so rounding in the frame steps
  // cannot fail it.
  EXPECT_GT(source().time(), 0.4f);
  sounds->IngameMusicPlay();
  EXPECT_EQ(source().time(), 0.0f) << "the same clip starts again from its beginning";
  sounds->LevelCompleteSound();
  EXPECT_EQ(Music(), "complete") << "the jingle ends the in-game music";
  // The log text marks MenuMusicPlay alone among the calls here: absent after the in-game music
  // and the jingle, present once after the menu music.
  EXPECT_FALSE(w.log().Contains("menu music"));
  sounds->MenuMusicPlay();
  EXPECT_EQ(Music(), "menu");
  EXPECT_EQ(w.log().Count("menu music"), 1);
}

// The switch blocks new music but does not silence what is already playing; StopMusicCheck applies
// it. Switched back on, the check starts the menu clip from its beginning and does not resume the
// in-game one.
TEST_F(SoundControllerTest, MusicSwitchedOffLeavesTheMusicPlayingUntilTheCheck) {
  sounds->IngameMusicPlay();
  Constants::setMusic(1);
  sounds->GameOverSound();
  EXPECT_EQ(Music(), "ingame");
  sounds->StopMusicCheck();
  EXPECT_FALSE(source().isPlaying());
  Constants::setMusic(0);
  sounds->StopMusicCheck();
  EXPECT_EQ(Music(), "menu");
  EXPECT_EQ(source().time(), 0.0f);
}

TEST_F(SoundControllerTest, SoundSwitchedOffDoesNotStopTheMusic) {
  sounds->IngameMusicPlay();
  Constants::setSound(1);
  sounds->CarCrashSoundPlay();
  EXPECT_EQ(Music(), "ingame");
}

TEST_F(SoundControllerTest, RandomPicksCoverTheirRanges) {
  struct Pick {
    const char* operation;
    std::function<void(SoundController&)> call;
    std::set<std::string> expected;
  };
  // GreetingSound(-1) asks for a random greeting, and the draw leaves out the last clip: greeting4
  // can be requested by index but must not appear here.
  const Pick picks[] = {
      {"GreetingSound(-1)", [](SoundController& s) { s.GreetingSound(-1); },
       {"greeting0", "greeting1", "greeting2", "greeting3"}},
      {"CrashSound", [](SoundController& s) { s.CrashSound(); }, {"crashes0", "crashes1", "crashes2"}},
      {"TrafficSound", [](SoundController& s) { s.TrafficSound(); }, {"horn0", "horn1", "horn2", "horn3"}},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.operation);
    heard().ClearRequests();
    // With four equally likely clips, the chance that 200 draws miss one is about 4 × 0.75^200,
    // far below 1e-20, so the exact set comparison is stable.
    for (int i = 0; i < 200; ++i) p.call(*sounds);
    const std::vector<std::string> played = OneShots();
    EXPECT_EQ(played.size(), 200u);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), p.expected);
  }
}

TEST_F(SoundControllerTest, ListsThatCannotServeARequestPlayNothingAndWarn) {
  struct Case {
    const char* name;
    int greetings, crashes, horns;
    std::function<void(SoundController&)> call;
  };
  // A random greeting skips the last entry, so a list of one leaves nothing to draw from. Four
  // greetings have indices 0 to 3, so 4 is out of range, and -2 is simply invalid because only -1
  // means random.
  const Case cases[] = {
      {"random greeting of one", 1, 3, 4, [](SoundController& s) { s.GreetingSound(-1); }},
      {"random greeting of none", 0, 3, 4, [](SoundController& s) { s.GreetingSound(-1); }},
      {"greeting past the end", 4, 3, 4, [](SoundController& s) { s.GreetingSound(4); }},
      {"negative greeting", 5, 3, 4, [](SoundController& s) { s.GreetingSound(-2); }},
      {"no crash sounds", 5, 0, 4, [](SoundController& s) { s.CrashSound(); }},
      {"no traffic sounds", 5, 3, 0, [](SoundController& s) { s.TrafficSound(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three lists are rebuilt for each case, so a list emptied by one case cannot affect the
    // next.
    sounds->GreetingSoundsList = Clips("greeting", c.greetings);
    sounds->CrashSoundsList = Clips("crashes", c.crashes);
    sounds->TrafficSoundsList = Clips("horn", c.horns);
    heard().ClearRequests();
    // Without this, a warning logged by an earlier case would satisfy the check below.
    w.log().Clear();
    c.call(*sounds);
    EXPECT_TRUE(heard().requests().empty());
    EXPECT_TRUE(w.log().Contains("SoundController"));
  }
}

TEST_F(SoundControllerTest, ButtonClickWithoutAnAudioSourceIsSkipped) {
  // Destroys the fixture's own controller, so neither sounds nor source() may be used after this.
  // It also keeps the new controller from being a later copy beside a living one.
  w->DestroyImmediate(&source().gameObject());
  engine::GameObject* bare = w->CreateObject("Bare");
  auto* controller = bare->AddComponent<SoundController>();
  controller->btn_sound_clip = ControllerClip("click");
  controller->ButtonSoundPlay();
  controller->MenuMusicPlay();
  EXPECT_TRUE(heard().requests().empty());
}

TEST_F(SoundControllerTest, TheFirstControllerSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  EXPECT_EQ(SoundController::instance.get(), sounds);
  EXPECT_TRUE(SoundController::objCreated);
  sounds->MenuMusicPlay();

  w->UnloadScene();
  // Held as a Ref because the copy destroys itself: the Ref then compares equal to null, where a
  // raw pointer would dangle.
  engine::Ref<SoundController> copy = Make("SoundCopy");
  EXPECT_EQ(SoundController::instance.get(), sounds);
  // The copy may still exist right after Make; its removal is checked only once a frame has run.
  w.Frames(1);
  EXPECT_EQ(w->Find("SoundCopy"), nullptr);
  EXPECT_EQ(copy, nullptr);
  ASSERT_NE(w->Find("Sound"), nullptr);
  EXPECT_EQ(Music(), "menu") << "the survivor's music goes on across the load";
  EXPECT_EQ(w->FindObjectOfType<SoundController>(), sounds);
}

// The inner scope ends the first world before the second is made, while the static members live
// on. If the new controller took the old state for a living instance, it would remove itself as a
// copy, so a frame runs before the object is looked up.
TEST(SoundControllerLifetime, AControllerOfANewWorldTakesOverFromOneThatIsGone) {
  {
    testing::TestWorld first;
    first->CreateObject("Sound")->AddComponent<SoundController>();
  }
  testing::TestWorld second;
  auto* controller = second->CreateObject("Sound")->AddComponent<SoundController>();
  second.Frames(1);
  EXPECT_EQ(SoundController::instance.get(), controller);
  EXPECT_NE(second->Find("Sound"), nullptr);
}

}  // namespace
}  // namespace limo
