// The sound recipes: the game's own sounds, and the renderer that makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/wav_file.h"
#include "engine/core/assets.h"

namespace {

using engine::AudioClip;

// Built from the source folder given at compile time, so the tests read the game's real recipes
// whatever the working directory is.
const std::filesystem::path kSounds = std::filesystem::path(LIMO_SOURCE_DIR) / "content" / "sounds";

std::shared_ptr<AudioClip> Render(const std::string& json) {
  std::string error;
  auto clip = engine::RenderSoundRecipe(json, "test.json", error);
  // A refused recipe fails the calling test with the renderer's own message, which names the field
  // at fault.
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

// from and to count frames, not samples, and all channels are averaged together. An empty range
// gives 0, because the divisor is kept at 1 or more.
double Rms(const AudioClip& clip, std::int64_t from, std::int64_t to) {
  double sum = 0.0;
  const auto& s = clip.samples();
  for (std::int64_t i = from * clip.channels(); i < to * clip.channels(); ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(std::max<std::int64_t>(1, (to - from) * clip.channels())));
}

/// Rising zero crossings per second of the first channel: the pitch of a pure tone.
double Frequency(const AudioClip& clip, std::int64_t from, std::int64_t to) {
  int rises = 0;
  const auto& s = clip.samples();
  const int c = clip.channels();
  // One cycle counts once, as the step from below zero to zero or above. Only whole crossings
  // count, so the result moves in steps of 1 Hz over one second and 2 Hz over half a second, which
  // the callers' tolerances allow for.
  for (std::int64_t i = from + 1; i < to; ++i) rises += (s[(i - 1) * c] < 0 && s[i * c] >= 0) ? 1 : 0;
  return rises / (double(to - from) / AudioClip::kFrequency);
}

/// The strength of `hz` in the first channel (the Goertzel filter).
double Power(const AudioClip& clip, double hz) {
  const double k = 2.0 * std::cos(6.283185307179586 * hz / AudioClip::kFrequency);
  double s1 = 0.0, s2 = 0.0;
  for (std::int64_t i = 0; i < clip.frames(); ++i) {
    // Each step feeds back the last two values, a resonance at hz: samples near that pitch build
    // up and others mostly cancel.
    double s0 = clip.samples()[i * clip.channels()] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // This is a squared strength that grows with the clip's length, so compare only values from the
  // same clip; 100 times the power is 10 times the amplitude.
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// --- The game's sounds ---

struct GameSound {
  const char* name;
  // Both limits are in seconds and inclusive.
  float minSeconds, maxSeconds;
  bool loop;
};

// GoogleTest finds this by the argument's type and prints the name in failures; without it the
// parameter would show as raw bytes.
void PrintTo(const GameSound& sound, std::ostream* out) { *out << sound.name; }

class GameSounds : public ::testing::TestWithParam<GameSound> {};

TEST_P(GameSounds, RenderAudiblyWithoutClippingAtTheirLength) {
  const GameSound& sound = GetParam();
  std::filesystem::path file = kSounds / (std::string(sound.name) + ".json");
  std::string error;
  auto clip = engine::RenderSoundRecipeFile(file, error);
  ASSERT_NE(clip, nullptr) << error;

  std::ifstream in(file);
  // The recipe is parsed a second time, apart from the renderer, so the clip's length is checked
  // against the file itself: a length of 0.5 must give 22050 frames.
  nlohmann::json recipe = nlohmann::json::parse(in);
  EXPECT_EQ(clip->frames(), std::llround(recipe["length"].get<double>() * AudioClip::kFrequency));
  EXPECT_GE(clip->length(), sound.minSeconds);
  EXPECT_LE(clip->length(), sound.maxSeconds);
  EXPECT_EQ(recipe.value("loop", false), sound.loop);

  // 1000 is about 3% of full scale, some 30 dB below it.
  EXPECT_GT(Rms(*clip, 0, clip->frames()), 1000.0) << "the sound is too quiet to hear";
  // A recipe with volume 1 peaks at full scale by design, so a few such samples are allowed; a
  // clipped wave would hold many in a row.
  auto pinned = std::count_if(clip->samples().begin(), clip->samples().end(),
                              [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  EXPECT_LT(pinned, 10) << "samples at full scale: the sound clips";

  if (sound.loop) {
    // Going round the loop, the step from the last sample to the first is no bigger
    // than the steps inside the clip: no click at the seam.
    const auto& s = clip->samples();
    const int c = clip->channels();
    int biggest = 0;
    // Samples are interleaved, so stepping back by the channel count compares a sample with the
    // one before it in the same channel; a step of 1 in a stereo clip would compare left with
    // right.
    for (std::size_t i = c; i < s.size(); ++i) biggest = std::max(biggest, std::abs(s[i] - s[i - c]));
    for (int ch = 0; ch < c; ++ch) {
      // s[ch] is in the first frame and s[size - c + ch] in the last, so this is the step the ear
      // hears each time the loop comes round.
      EXPECT_LE(std::abs(s[ch] - s[s.size() - c + ch]), biggest) << "channel " << ch;
    }
  }
}

// Each name is the recipe's file name without .json and also the end of the test's name, so it may
// hold only letters, digits and underscores. The last value must agree with the recipe's own
// "loop", which is false when the file leaves it out.
INSTANTIATE_TEST_SUITE_P(Content, GameSounds,
                         ::testing::Values(GameSound{"BGMusic", 16, 30, true},
                                           GameSound{"EngineLoop", 0.5f, 4, true},
                                           GameSound{"Siren", 1, 8, true},
                                           GameSound{"Skid", 0.5f, 4, true},
                                           GameSound{"Horn", 0.2f, 2, false},
                                           GameSound{"Crash", 0.3f, 3, false},
                                           GameSound{"Ring", 0.2f, 2, false},
                                           GameSound{"Star", 0.2f, 2, false},
                                           GameSound{"Coin", 0.1f, 1.5f, false},
                                           GameSound{"ButtonClick", 0.02f, 0.3f, false},
                                           GameSound{"Greeting_Male", 0.2f, 1.5f, false},
                                           GameSound{"Greeting_Female", 0.2f, 1.5f, false},
                                           GameSound{"LevelComplete", 1, 6, false},
                                           GameSound{"LevelFail", 1, 6, false},
                                           GameSound{"Countdown_Tick", 0.03f, 0.5f, false},
                                           GameSound{"DoorOpen", 0.2f, 2, false},
                                           GameSound{"EngineStart", 0.5f, 3, false},
                                           GameSound{"CarHit", 0.1f, 1, false},
                                           GameSound{"Claps", 1, 4, false},
                                           GameSound{"CheckPoint", 0.2f, 2, false},
                                           GameSound{"Nitro", 0.5f, 4, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Playing through a sound device, a clip is synthesised on the audio worker as soon as
// it is loaded, so that its first play finds it ready; without a device nothing is
// synthesised until asked. Either way the samples are the same.
TEST(SoundRecipe, ClipsLoadedForASoundDeviceAreMadeAheadOnTheWorkerAndSoundTheSame) {
  const std::filesystem::path oldRoot = engine::AssetLibrary::Get().contentRoot();
  // The content root belongs to the one shared asset library, so the old value is kept and put
  // back after the loads for the sake of other tests.
  engine::AssetLibrary::Get().SetContentRoot(kSounds.parent_path());
  std::string error;
  std::shared_ptr<AudioClip> silent = AudioClip::LoadFromContent("Crash", error);
  ASSERT_NE(silent, nullptr) << error;
  // The switch is on only around the second load, because its state at loading decides whether the
  // worker is given the clip. Turning it off again does not cancel work already handed over.
  engine::Audio::UseMixer(true);
  std::shared_ptr<AudioClip> ahead = AudioClip::LoadFromContent("Crash", error);
  engine::Audio::UseMixer(false);
  engine::AssetLibrary::Get().SetContentRoot(oldRoot);
  ASSERT_NE(ahead, nullptr) << error;

  // Waits for the worker without asking for the samples (asking would make them here).
  for (int i = 0; i < 6000 && !ahead->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above gives the worker up to 6000 times 10 ms, one minute, before this fails.
  EXPECT_TRUE(ahead->ready()) << "the worker has not made the clip";
  EXPECT_FALSE(silent->ready()) << "nothing is made for the silent back end until it is asked for";
  // This comparison comes last because asking the silent clip for its samples makes them, after
  // which the check above could no longer hold.
  EXPECT_EQ(ahead->samples(), silent->samples());
}

// --- The renderer ---

TEST(SoundRecipe, TheSameRecipeGivesTheSameSamples) {
  // The recipe combines noise, a moving filter, vibrato and changing vowels, so random numbers or
  // filter state carried over from the first render would make the second one differ.
  const std::string recipe = R"({"length": 0.5, "channels": 2, "layers": [
      {"wave": "noise", "filter": {"type": "bandpass", "cutoff": 900, "cutoffTo": 3000}, "pan": -0.5},
      {"wave": "saw", "frequency": "C4", "vibrato": {"rate": 6, "depth": 0.5}, "vowel": ["a", "i"]}]})";
  EXPECT_EQ(Render(recipe)->samples(), Render(recipe)->samples());
}

TEST(SoundRecipe, TheSeedChangesTheNoiseOnly) {
  auto noise = [](int seed) {
    return Render(R"({"length": 0.1, "seed": )" + std::to_string(seed) + R"(, "layers": [{"wave": "noise"}]})")->samples();
  };
  auto tone = [](int seed) {
    return Render(R"({"length": 0.1, "seed": )" + std::to_string(seed) +
                  R"(, "layers": [{"wave": "square", "frequency": 300}]})")->samples();
  };
  EXPECT_NE(noise(1), noise(2));
  // A square wave draws no random numbers, so its samples must not depend on the seed.
  EXPECT_EQ(tone(1), tone(2));
}

TEST(SoundRecipe, NotesAndFrequenciesSoundAtTheirPitch) {
  struct Case {
    // This text goes into the JSON as it stands, so note names bring their own quotes while 300
    // stays a number. Notes are tuned from A4 = 440 Hz in equal steps: C4 is 9 semitones lower,
    // 440 * 2^(-9/12) = 261.63.
    const char* frequency;
    double hz;
  } cases[] = {{"\"A4\"", 440.0}, {"\"A5\"", 880.0}, {"\"C4\"", 261.63}, {"\"F#3\"", 185.0}, {"\"Bb2\"", 116.54},
               {"300", 300.0}};
  for (const Case& c : cases) {
    auto clip = Render(std::string(R"({"length": 1.0, "layers": [{"wave": "sine", "frequency": )") + c.frequency + "}]}");
    EXPECT_NEAR(Frequency(*clip, 0, clip->frames()), c.hz, 2.0) << c.frequency;
  }
}

TEST(SoundRecipe, ATracksNotesFallOnItsBeats) {
  // At 60 beats a minute: a note at 0 s, a rest, a note at 2 s, each held half a beat.
  auto clip = Render(R"({"length": 3.0, "tracks": [{"tempo": 60, "gate": 0.5, "notes": "A4:1 -:1 A5:1",
      "voice": {"wave": "sine", "envelope": {"attack": 0.001, "release": 0.001}}}]})");
  const std::int64_t second = AudioClip::kFrequency;
  EXPECT_GT(Rms(*clip, 0, second / 2), 5000.0);
  // The first note is let go at 0.5 s and the second starts at 2 s. Measuring from 0.6 s to 1.9 s
  // stays clear of both edges, so what remains must be practically silent.
  EXPECT_LT(Rms(*clip, second * 6 / 10, second * 19 / 10), 1.0);
  EXPECT_GT(Rms(*clip, 2 * second, 2 * second + second / 2), 5000.0);
  // Half a second of sound can only be counted in steps of 2 Hz, hence the wider tolerance than
  // for a full second.
  EXPECT_NEAR(Frequency(*clip, 0, second / 2), 440.0, 4.0);
  EXPECT_NEAR(Frequency(*clip, 2 * second, 2 * second + second / 2), 880.0, 4.0);
}

TEST(SoundRecipe, AChordSoundsItsNotesTogether) {
  auto chord = Render(R"({"length": 1, "tracks": [{"tempo": 60, "notes": "C4+G4:1", "voice": {"wave": "sine"}}]})");
  // E4 lies between the two notes of the chord, so its power shows how much the measurement picks
  // up from a pitch that is not played.
  double c4 = Power(*chord, 261.63), g4 = Power(*chord, 392.0), e4 = Power(*chord, 329.63);
  EXPECT_NEAR(c4 / g4, 1.0, 0.1);
  EXPECT_GT(c4, 100 * e4) << "a note that is not in the chord";
}

TEST(SoundRecipe, PanPlacesAStereoLayer) {
  auto clip = Render(R"({"length": 0.2, "channels": 2, "layers": [{"wave": "sine", "frequency": 500, "pan": -1}]})");
  double left = 0, right = 0;
  for (std::size_t i = 0; i < clip->samples().size(); i += 2) {
    left += std::abs(clip->samples()[i]);
    right += std::abs(clip->samples()[i + 1]);
  }
  // The left channel must average more than 1000 a frame, so that the exact zero on the right is
  // the effect of the pan and not of a silent clip.
  EXPECT_GT(left, 1000.0 * clip->frames());
  EXPECT_EQ(right, 0.0);
}

TEST(SoundRecipe, TheLoudestSampleIsTheRecipesVolume) {
  for (double volume : {0.25, 0.8, 1.0}) {
    std::ostringstream json;
    // Gains of 3 and 2 would go far past full scale if simply added, so the mix has to be scaled
    // to the requested peak, whatever the layers add up to.
    json << R"({"length": 0.3, "volume": )" << volume
         << R"(, "layers": [{"wave": "saw", "frequency": 220, "gain": 3}, {"wave": "noise", "gain": 2}]})";
    auto clip = Render(json.str());
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
    // A volume of 0.25 asks for 8191.75, which no whole sample can hold; a tolerance of 1 leaves
    // room for rounding either way.
    EXPECT_NEAR(peak, volume * 32767, 1.0) << volume;
  }
}

TEST(SoundRecipe, ALoopCarriesWhatRingsPastTheEndOnAtTheStart) {
  // The text opens with a comma because it continues the object begun in each Render call below.
  // The note starts at 0.9 s and fades for 0.5 s once released, so its tail runs well past the
  // clip's end at 1.0 s.
  const std::string notes = R"(, "tracks": [{"tempo": 60, "start": 0.9, "notes": "A4:0.05",
      "voice": {"wave": "sine", "envelope": {"attack": 0.001, "release": 0.5}}}]})";
  auto once = Render(R"({"length": 1.0, "loop": false)" + notes);
  auto looped = Render(R"({"length": 1.0, "loop": true)" + notes);
  const std::int64_t tenth = AudioClip::kFrequency / 10;
  // Nothing plays before 0.9 s, so without the loop the first tenth is exactly silent; any sound
  // there in the looped clip is the tail carried round.
  EXPECT_EQ(Rms(*once, 0, tenth), 0.0);
  EXPECT_GT(Rms(*looped, 0, tenth), 1000.0);
}

TEST(SoundRecipe, ASteadyLoopLayerIsTunedToRunIntoItsStart) {
  // 440.3 Hz does not fit a whole number of cycles into 0.5 s; the loop tunes it so the
  // step across the seam is like any other step of the wave.
  auto clip = Render(R"({"length": 0.5, "loop": true, "volume": 1, "layers": [
      {"wave": "sine", "frequency": 440.3, "vibrato": {"rate": 3.3, "depth": 1}}]})");
  const auto& s = clip->samples();
  // A sine's largest step is amplitude * 2 pi * frequency / sample rate. The factor 2^(1/12)
  // raises 440 Hz by the one semitone of vibrato, giving about 2176; the check below allows 5%
  // more.
  double steepest = 32767.0 * 6.2832 * 440.0 * std::pow(2.0, 1.0 / 12) / AudioClip::kFrequency;
  EXPECT_LE(std::abs(s.front() - s.back()), steepest * 1.05);
  // 440.3 Hz makes 220.15 cycles in half a second, and the nearest whole number, 220, is 440 Hz. A
  // semitone there is about 26 Hz, so the tolerance leaves room for the vibrato.
  EXPECT_NEAR(Frequency(*clip, 0, clip->frames()), 440.0, 25.0);
}

TEST(SoundRecipe, AClipThatDoesNotLoopFadesOutAtItsEnd) {
  auto clip = Render(R"({"length": 0.2, "layers": [{"wave": "square", "frequency": 100}]})");
  // A square wave jumps between its high and low levels, so a last sample of 0 shows the fade at
  // work and not a lucky zero crossing.
  EXPECT_EQ(clip->samples().back(), 0);
}

// A bad recipe is refused with the file, the field and what was expected.
struct BadRecipe {
  const char* what;
  const char* json;
  // Only a part of the message, so its wording around this text can change without breaking the
  // case.
  const char* error;
};

void PrintTo(const BadRecipe& bad, std::ostream* out) { *out << bad.what; }

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, AreRefusedNamingTheFileAndField) {
  std::string error;
  // The recipe is passed as text and the path serves only to label the error, so no such file has
  // to exist.
  EXPECT_EQ(engine::RenderSoundRecipe(GetParam().json, "sounds/Bad.json", error), nullptr);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // message begins with the file's name.
  EXPECT_EQ(error.rfind("sounds/Bad.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Places in lists count from 0 but notes count from 1, so in "C4 H4:1" the bad one is note 2; C4
// is accepted there without a length. In NoFrequency the first layer is noise, which needs no
// pitch, so the error must point at layers[1]. The two Steady cases apply to looped recipes: a
// layer without a duration sounds all the way round, so an envelope or a sweep would break at the
// seam.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadRecipes,
    ::testing::Values(
        BadRecipe{"NotJson", R"({"length": 1,)", "not valid JSON"},
        BadRecipe{"NoLength", R"({"layers": [{"wave": "sine", "frequency": 1}]})", "length: required"},
        BadRecipe{"TooLong", R"({"length": 600, "layers": [{"wave": "noise"}]})", "length: expected a number in (0, 60]"},
        BadRecipe{"Empty", R"({"length": 1})", "at least one layer or track"},
        BadRecipe{"Misspelt", R"({"length": 1, "layers": [{"wave": "sine", "frequency": 1, "envelope": {"atack": 0}}]})",
                  "layers[0].envelope.atack: unknown field"},
        BadRecipe{"Wave", R"({"length": 1, "layers": [{"wave": "sawtooth", "frequency": 1}]})",
                  "layers[0].wave: expected \"sine\""},
        BadRecipe{"NoFrequency", R"({"length": 1, "layers": [{"wave": "noise"}, {"wave": "square"}]})",
                  "layers[1].frequency: required"},
        BadRecipe{"WaveNotAName", R"({"length": 1, "layers": [{"wave": 5}]})", "layers[0].wave: expected"},
        BadRecipe{"NoteName", R"({"length": 1, "layers": [{"wave": "sine", "frequency": "H4"}]})",
                  "layers[0].frequency: expected Hz"},
        BadRecipe{"Pan", R"({"length": 1, "layers": [{"wave": "sine", "frequency": 9, "pan": 2}]})",
                  "layers[0].pan: expected a number in [-1, 1]"},
        BadRecipe{"Channels", R"({"length": 1, "channels": 3, "layers": [{"wave": "noise"}]})",
                  "channels: expected a whole number from 1 to 2"},
        BadRecipe{"Partial", R"({"length": 1, "layers": [{"wave": "sine", "frequency": 9, "partials": [[1]]}]})",
                  "layers[0].partials[0]: expected [frequency ratio"},
        BadRecipe{"Vowel", R"({"length": 1, "layers": [{"wave": "saw", "frequency": 90, "vowel": ["a", "y"]}]})",
                  "layers[0].vowel: expected one of"},
        BadRecipe{"Token", R"({"length": 1, "tracks": [{"tempo": 90, "voice": {"wave": "sine"}, "notes": "C4 H4:1"}]})",
                  "tracks[0].notes: note 2 'H4:1'"},
        BadRecipe{"Beats", R"({"length": 1, "tracks": [{"tempo": 90, "voice": {"wave": "sine"}, "notes": "C4:0"}]})",
                  "note 1 'C4:0': expected a length in beats"},
        BadRecipe{"DrumWithoutPitch", R"({"length": 1, "tracks": [{"tempo": 90, "voice": {"wave": "sine"}, "notes": "x"}]})",
                  "'x' plays the voice's own \"frequency\""},
        BadRecipe{"NoTempo", R"({"length": 1, "tracks": [{"voice": {"wave": "noise"}, "notes": "x"}]})",
                  "tracks[0].tempo: required"},
        BadRecipe{"SteadyEnvelope", R"({"length": 1, "loop": true, "layers": [{"wave": "noise", "envelope": {}}]})",
                  "layers[0].envelope: a layer without a duration runs round the whole loop"},
        BadRecipe{"SteadySweep",
                  R"({"length": 1, "loop": true, "layers": [{"wave": "noise", "filter": {"type": "lowpass", "cutoff": 100, "cutoffTo": 900}}]})",
                  "layers[0].filter.cutoffTo: a layer without a duration"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(SoundRecipe, AnUnreadableFileIsAnErrorNamingIt) {
  std::string error;
  // A file that cannot be read is reported like a bad recipe, with a null clip and an error text,
  // and does not throw.
  EXPECT_EQ(engine::RenderSoundRecipeFile(kSounds / "NoSuchSound.json", error), nullptr);
  EXPECT_NE(error.find("NoSuchSound.json: cannot read"), std::string::npos) << error;
}

TEST(WavFile, HeaderDescribesTheClipsFormatAndSize) {
  // Six samples in two channels are 3 frames, or 12 bytes at 2 bytes a sample, after a 44-byte
  // header.
  AudioClip clip(2, {1, -2, 300, -400, 5, 6});
  std::vector<std::uint8_t> wav = engine::EncodeWav(clip);
  // WAV numbers store their lowest byte first. The top byte is made unsigned before its shift,
  // since a byte of 128 or more moved up by 24 bits would land in an int's sign bit.
  auto u32 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | std::uint32_t(wav[at + 3]) << 24; };
  auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
  // This one must stop the test on failure, as the reads below index straight into the bytes.
  ASSERT_EQ(wav.size(), 44u + 12u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length: 56 - 8 = 48.
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(u16(22), 2u);       // channels
  EXPECT_EQ(u32(24), 44100u);   // frames a second
  EXPECT_EQ(u32(28), 176400u);  // bytes a second
  EXPECT_EQ(u16(32), 4u);       // bytes a frame
  EXPECT_EQ(u32(40), 12u);      // bytes of samples
  // The fourth sample starts 3 * 2 = 6 bytes into the data. Its bytes read as 65136 unsigned, and
  // the cast to 16 bits turns that back into -400.
  EXPECT_EQ(std::int16_t(u16(44 + 6)), -400);
}

}  // namespace
