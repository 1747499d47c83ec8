/*
 * Turns JSON text that describes a sound into a clip of 16-bit samples, in two stages.
 * RenderSoundRecipe reads and checks the text at once with Parser, then gives the clip a function
 * that owns the finished Recipe. When the samples are first needed, that function calls Render,
 * which sums layers and notes into one Mixdown; each of them runs an Oscillator and a FilterChain
 * sample by sample, and Mixdown scales the sum at the end. The second stage has no way to report
 * an error, so whatever it relies on must be refused in the first.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

constexpr double kRate = AudioClip::kFrequency;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxLength = 60.0;
// Every layer is rendered over the clip's whole length and every note of every pass of a
// track on its own, so their numbers bound the work a recipe asks for (the game's
// richest sounds use 5 layers, 7 tracks and 64 notes a track).
constexpr std::size_t kMaxLayers = 32;
constexpr std::size_t kMaxTracks = 16;
// Checked against notes × repeat: 100 notes played 100 times just pass, 101 notes played 100 times
// do not. Rests count as notes.
constexpr std::size_t kMaxNotesPlayed = 10000;
// Filter coefficients follow their sweeps in steps this many samples long: fine enough
// to be inaudible, coarse enough to keep rendering cheap.
constexpr int kControlStep = 32;
// Non-looping clips end with a fade this many samples long, so that a sound cut off by
// the clip's end does not click.
constexpr std::int64_t kEndFade = 64;

// --- What a recipe says ---

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Times are in seconds and sustain is a level from 0 to 1. The short default attack and release
// soften both ends of a plain note.
struct Envelope {
  double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.02;
};
// Rate is in Hz. Depth is in semitones either way for vibrato, and the share of the level taken
// away for tremolo; at depth 0 neither has an effect.
struct Lfo {
  double rate = 0.0, depth = 0.0;
};
struct FilterRecipe {
  FilterType type = FilterType::None;
  double cutoff = 1000.0;
  std::optional<double> cutoffTo;
  double q = 0.7071;
};
// One tone of a voice: ratio multiplies the voice's base frequency, so {2, 0.5} on A4 sounds at
// 880 Hz with half the gain.
struct Partial {
  double ratio = 1.0, gain = 1.0;
};
struct Formants {
  double f1, f2, f3;
};

struct VoiceRecipe {
  Wave wave = Wave::Sine;
  std::optional<double> frequency;
  double gain = 1.0, pan = 0.0, duty = 0.5;
  std::vector<Partial> partials{Partial{}};
  Envelope envelope;
  // Tells an envelope written in the recipe from the default one; ReadLayer refuses a written one
  // on steady layers.
  bool hasEnvelope = false;
  double glide = 0.0;
  std::optional<double> glideTime;
  Lfo vibrato, tremolo;
  FilterRecipe filter;
  std::vector<Formants> vowels;
  double formantShift = 1.0;
};

struct LayerRecipe {
  VoiceRecipe voice;
  double start = 0.0;
  // Empty means up to the end of the clip or, in a looping recipe, a steady layer without
  // beginning or end.
  std::optional<double> duration;
};

struct NoteRecipe {
  std::vector<double> frequencies;  // empty: a rest
  double beats = 1.0;
};

struct TrackRecipe {
  VoiceRecipe voice;
  // Tempo is in beats per minute and start in seconds; gate is the share of a note's beats for
  // which it is held before its release begins.
  double tempo = 120.0, start = 0.0, gate = 0.9;
  int repeat = 1;
  std::vector<NoteRecipe> notes;
};

struct Recipe {
  double length = 0.0;
  int channels = 1;
  bool loop = false;
  // The peak level of the finished clip, not a gain: Finish scales the mix to it, so layer gains
  // matter only relative to one another.
  double volume = 0.8;
  std::uint64_t seed = 1;
  std::vector<LayerRecipe> layers;
  std::vector<TrackRecipe> tracks;
};

// --- Reading it ---

std::optional<Formants> VowelFormants(std::string_view vowel) {
  // Typical formant frequencies of an adult voice.
  if (vowel == "a") return Formants{730, 1090, 2440};
  if (vowel == "e") return Formants{530, 1840, 2480};
  if (vowel == "i") return Formants{270, 2290, 3010};
  if (vowel == "o") return Formants{570, 840, 2410};
  if (vowel == "u") return Formants{300, 870, 2240};
  return std::nullopt;
}

/// A note name ("A4", "F#3", "Bb-1") in Hz, equal temperament with A4 at 440 Hz.
std::optional<double> NoteFrequency(std::string_view name) {
  // Semitones above the C of the same octave. Octaves turn over at C, so A4 lies above C4 although
  // A comes first in this table.
  static constexpr std::array<int, 7> kSemitone = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitone[static_cast<std::size_t>(name[0] - 'A')];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  int octave = 0;
  auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  // The octave must use up the rest of the name, so "A#" and "A4x" are both refused.
  if (ec != std::errc() || end != name.data() + name.size() || octave < -1 || octave > 9) return std::nullopt;
  // These are MIDI note numbers: A4 gives 12 × 5 + 9 = 69 and so 440 Hz; C4 gives 60 and 440 ×
  // 2^(-9/12), about 261.6 Hz.
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A number that fills the whole text, or nothing. It lets "nan" and "inf" through, so callers must
// check the result against a Range, which refuses both when its bounds are finite.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An interval that includes both ends, or leaves out the lower one with openLow, for values that
// may not be 0: {0, 60, true} takes 0.001 but not 0. NaN fails the comparisons and so is refused.
struct Range {
  double lo, hi;
  bool openLow = false;
  bool Contains(double v) const { return (openLow ? v > lo : v >= lo) && v <= hi; }
  std::string Text() const {
    std::ostringstream s;
    s << (openLow ? "(" : "[") << lo << ", " << hi << "]";
    return s.str();
  }
};

/// Reads the recipe's JSON into a Recipe, keeping the first error with the place it
/// was found; once an error is kept the rest of the reading does nothing harmful.
class Parser {
 public:
  explicit Parser(std::string_view source) : source_(source) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // A message reads like "boom.json: layers[0].gain: expected a number in [0, 4]". Later errors
  // are dropped, as they may only follow from the first.
  void Fail(const std::string& path, const std::string& what) {
    if (ok()) error_ = std::string(source_) + ": " + path + ": " + what;
  }

  Recipe ReadRecipe(const json& j) {
    Recipe r;
    if (!Object(j, "recipe", {"length", "channels", "loop", "volume", "seed", "layers", "tracks"})) return r;
    if (!j.contains("length")) Fail("length", "required: the clip's length in seconds");
    r.length = Number(j, "", "length", 0.0, {0.0, kMaxLength, true});
    r.channels = Integer(j, "", "channels", 1, 1, 2);
    // Has to be read before the layers, because ReadLayer looks at recipe.loop to tell steady
    // layers apart.
    r.loop = Bool(j, "", "loop", false);
    r.volume = Number(j, "", "volume", 0.8, {0.0, 1.0, true});
    r.seed = static_cast<std::uint64_t>(Integer(j, "", "seed", 1, 0, 2147483647));
    if (const json* layers = List(j, "", "layers"); layers != nullptr && layers->size() > kMaxLayers) {
      Fail("layers", "more than " + std::to_string(kMaxLayers) + " layers (" + std::to_string(layers->size()) + ")");
    } else if (layers != nullptr) {
      for (std::size_t i = 0; i < layers->size() && ok(); ++i) {
        r.layers.push_back(ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]", r));
      }
    }
    if (const json* tracks = List(j, "", "tracks"); tracks != nullptr && tracks->size() > kMaxTracks) {
      Fail("tracks", "more than " + std::to_string(kMaxTracks) + " tracks (" + std::to_string(tracks->size()) + ")");
    } else if (tracks != nullptr) {
      for (std::size_t i = 0; i < tracks->size() && ok(); ++i) {
        r.tracks.push_back(ReadTrack((*tracks)[i], "tracks[" + std::to_string(i) + "]"));
      }
    }
    if (ok() && r.layers.empty() && r.tracks.empty()) Fail("layers", "a recipe needs at least one layer or track");
    return r;
  }

 private:
  static std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }

  bool Object(const json& j, const std::string& path, std::initializer_list<std::string_view> keys) {
    return Object(j, path, std::span<const std::string_view>(keys.begin(), keys.size()));
  }

  // Checks the field names as well as the type, so that a misspelt optional field is an error and
  // is not silently replaced by its default.
  bool Object(const json& j, const std::string& path, std::span<const std::string_view> keys) {
    if (!j.is_object()) {
      Fail(path, "expected an object");
      return false;
    }
    for (const auto& [key, value] : j.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        Fail(Join(path, key), "unknown field");
        return false;
      }
    }
    return true;
  }

  // Returns fallback both for a missing field, which is no error here, and for a wrong one, which
  // is recorded; only ok() tells the two apart.
  double Number(const json& obj, const std::string& path, std::string_view key, double fallback, Range range) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number() || !range.Contains(it->get<double>())) {
      Fail(Join(path, key), "expected a number in " + range.Text());
      return fallback;
    }
    return it->get<double>();
  }

  int Integer(const json& obj, const std::string& path, std::string_view key, int fallback, int lo, int hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // Compared in 64 bits before the cast, so that a value too large for int is refused and not
    // cut down to one in range. A value written as 2.0 is refused too.
    if (!it->is_number_integer() || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi) {
      Fail(Join(path, key), "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return fallback;
    }
    return static_cast<int>(it->get<std::int64_t>());
  }

  bool Bool(const json& obj, const std::string& path, std::string_view key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
      Fail(Join(path, key), "expected true or false");
      return fallback;
    }
    return it->get<bool>();
  }

  const json* List(const json& obj, const std::string& path, std::string_view key) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
      Fail(Join(path, key), "expected a list");
      return nullptr;
    }
    return &*it;
  }

  std::optional<double> Frequency(const json& obj, const std::string& path) {
    auto it = obj.find("frequency");
    if (it == obj.end()) return std::nullopt;
    std::optional<double> hz;
    if (it->is_number()) hz = it->get<double>();
    if (it->is_string()) hz = NoteFrequency(it->get<std::string>());
    if (!hz || !Range{0.0, 20000.0, true}.Contains(*hz)) {
      Fail(Join(path, "frequency"), "expected Hz in (0, 20000] or a note name such as \"A4\"");
      return std::nullopt;
    }
    return hz;
  }

  void ReadVoiceFields(const json& j, const std::string& path, VoiceRecipe& v) {
    auto wave = j.find("wave");
    static constexpr std::array<std::pair<std::string_view, Wave>, 5> kWaves = {{
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
        {"saw", Wave::Saw}, {"noise", Wave::Noise}}};
    bool known = false;
    if (wave != j.end() && wave->is_string()) {
      for (const auto& [name, kind] : kWaves) {
        if (wave->get<std::string>() == name) {
          v.wave = kind;
          known = true;
        }
      }
    }
    if (!known) Fail(Join(path, "wave"), "expected \"sine\", \"triangle\", \"square\", \"saw\" or \"noise\"");
    v.frequency = Frequency(j, path);
    v.gain = Number(j, path, "gain", 1.0, {0.0, 4.0});
    v.pan = Number(j, path, "pan", 0.0, {-1.0, 1.0});
    v.duty = Number(j, path, "duty", 0.5, {0.05, 0.95});
    if (const json* partials = List(j, path, "partials")) {
      v.partials.clear();
      for (std::size_t i = 0; i < partials->size(); ++i) {
        const json& p = (*partials)[i];
        std::string at = Join(path, "partials") + "[" + std::to_string(i) + "]";
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !Range{0.0, 64.0, true}.Contains(p[0].get<double>()) || !Range{0.0, 4.0}.Contains(p[1].get<double>())) {
          Fail(at, "expected [frequency ratio in (0, 64], gain in [0, 4]]");
          return;
        }
        v.partials.push_back(Partial{p[0].get<double>(), p[1].get<double>()});
      }
      if (v.partials.empty() || v.partials.size() > 16) Fail(Join(path, "partials"), "expected 1 to 16 partials");
    }
    if (auto env = j.find("envelope"); env != j.end()) {
      std::string at = Join(path, "envelope");
      v.hasEnvelope = true;
      if (Object(*env, at, {"attack", "decay", "sustain", "release"})) {
        v.envelope.attack = Number(*env, at, "attack", v.envelope.attack, {0.0, kMaxLength});
        v.envelope.decay = Number(*env, at, "decay", v.envelope.decay, {0.0, kMaxLength});
        v.envelope.sustain = Number(*env, at, "sustain", v.envelope.sustain, {0.0, 1.0});
        v.envelope.release = Number(*env, at, "release", v.envelope.release, {0.0, kMaxLength});
      }
    }
    v.glide = Number(j, path, "glide", 0.0, {-96.0, 96.0});
    if (j.contains("glideTime")) v.glideTime = Number(j, path, "glideTime", 0.0, {0.0, kMaxLength, true});
    v.vibrato = ReadLfo(j, path, "vibrato", 24.0);
    v.tremolo = ReadLfo(j, path, "tremolo", 1.0);
    if (auto filter = j.find("filter"); filter != j.end()) {
      std::string at = Join(path, "filter");
      if (Object(*filter, at, {"type", "cutoff", "cutoffTo", "q"})) {
        auto type = filter->find("type");
        std::string name = type != filter->end() && type->is_string() ? type->get<std::string>() : "";
        if (name == "lowpass") v.filter.type = FilterType::Lowpass;
        else if (name == "highpass") v.filter.type = FilterType::Highpass;
        else if (name == "bandpass") v.filter.type = FilterType::Bandpass;
        else Fail(Join(at, "type"), "expected \"lowpass\", \"highpass\" or \"bandpass\"");
        if (!filter->contains("cutoff")) Fail(Join(at, "cutoff"), "required: the cutoff in Hz");
        v.filter.cutoff = Number(*filter, at, "cutoff", 1000.0, {10.0, 20000.0});
        if (filter->contains("cutoffTo")) v.filter.cutoffTo = Number(*filter, at, "cutoffTo", 1000.0, {10.0, 20000.0});
        v.filter.q = Number(*filter, at, "q", v.filter.q, {0.1, 30.0});
      }
    }
    if (auto vowel = j.find("vowel"); vowel != j.end()) {
      std::vector<std::string> names;
      if (vowel->is_string()) names.push_back(vowel->get<std::string>());
      if (vowel->is_array()) {
        // "?" is no vowel, so a list entry that is not a string leaves v.vowels shorter than names
        // and fails below.
        for (const json& n : *vowel) names.push_back(n.is_string() ? n.get<std::string>() : "?");
      }
      for (const std::string& n : names) {
        if (auto f = VowelFormants(n)) v.vowels.push_back(*f);
      }
      if (names.empty() || v.vowels.size() != names.size()) {
        Fail(Join(path, "vowel"), "expected one of \"a\", \"e\", \"i\", \"o\", \"u\" or a list of them");
      }
    }
    v.formantShift = Number(j, path, "formantShift", 1.0, {0.5, 2.0});
  }

  // The largest depth is 24 semitones for vibrato but 1 for tremolo, since a deeper tremolo would
  // take the level below 0.
  Lfo ReadLfo(const json& j, const std::string& path, std::string_view key, double maxDepth) {
    Lfo lfo;
    auto it = j.find(key);
    if (it == j.end()) return lfo;
    std::string at = Join(path, key);
    if (!Object(*it, at, {"rate", "depth"})) return lfo;
    lfo.rate = Number(*it, at, "rate", 0.0, {0.0, 100.0});
    lfo.depth = Number(*it, at, "depth", 0.0, {0.0, maxDepth});
    return lfo;
  }

  static constexpr std::array<std::string_view, 14> kVoiceKeys = {
      "wave", "frequency", "gain", "pan", "duty", "partials", "envelope", "glide", "glideTime",
      "vibrato", "tremolo", "filter", "vowel", "formantShift"};
  // The voice's keys again, with the two that only a layer has. A new voice field has to go into
  // both lists, or either layers or track voices will refuse it.
  static constexpr std::array<std::string_view, 16> kLayerKeys = {
      "wave", "frequency", "gain", "pan", "duty", "partials", "envelope", "glide", "glideTime",
      "vibrato", "tremolo", "filter", "vowel", "formantShift", "start", "duration"};

  LayerRecipe ReadLayer(const json& j, const std::string& path, const Recipe& recipe) {
    LayerRecipe layer;
    if (!Object(j, path, kLayerKeys)) return layer;
    ReadVoiceFields(j, path, layer.voice);
    if (layer.voice.wave != Wave::Noise && !layer.voice.frequency) {
      Fail(Join(path, "frequency"), "required for every wave but noise");
    }
    layer.start = Number(j, path, "start", 0.0, {0.0, kMaxLength});
    if (j.contains("duration")) layer.duration = Number(j, path, "duration", 0.0, {0.0, kMaxLength});
    if (recipe.loop && !layer.duration) {
      // A steady layer of a loop runs round and round: nothing in it may have a
      // beginning or an end.
      const char* steady = "a layer without a duration runs round the whole loop and cannot have this";
      // Start and envelope are refused for being there at all, so even a start of 0 fails; glide
      // is judged by its value, so 0 passes.
      if (j.contains("start")) Fail(Join(path, "start"), steady);
      if (layer.voice.hasEnvelope) Fail(Join(path, "envelope"), steady);
      if (layer.voice.glide != 0.0) Fail(Join(path, "glide"), steady);
      if (layer.voice.filter.cutoffTo) Fail(Join(path, "filter.cutoffTo"), steady);
      if (layer.voice.vowels.size() > 1) Fail(Join(path, "vowel"), steady);
    }
    return layer;
  }

  TrackRecipe ReadTrack(const json& j, const std::string& path) {
    TrackRecipe track;
    if (!Object(j, path, {"voice", "tempo", "notes", "start", "repeat", "gate"})) return track;
    auto voice = j.find("voice");
    if (voice == j.end()) {
      Fail(Join(path, "voice"), "required: how the notes sound");
    } else if (Object(*voice, Join(path, "voice"), kVoiceKeys)) {
      // Read before the notes, because an "x" note takes its frequency from the voice.
      ReadVoiceFields(*voice, Join(path, "voice"), track.voice);
    }
    if (!j.contains("tempo")) Fail(Join(path, "tempo"), "required: beats per minute");
    track.tempo = Number(j, path, "tempo", 120.0, {1.0, 1000.0});
    track.start = Number(j, path, "start", 0.0, {0.0, kMaxLength});
    track.repeat = Integer(j, path, "repeat", 1, 1, 1000);
    track.gate = Number(j, path, "gate", 0.9, {0.0, 1.0, true});
    auto notes = j.find("notes");
    if (notes == j.end() || !notes->is_string()) {
      Fail(Join(path, "notes"), "expected a string of notes such as \"C4:1 E4:0.5 -:0.5\"");
      return track;
    }
    std::istringstream tokens(notes->get<std::string>());
    std::string token;
    for (int index = 1; ok() && tokens >> token; ++index) {
      std::string at = Join(path, "notes");
      if (track.notes.size() == kMaxNotesPlayed) {
        Fail(at, "more than " + std::to_string(kMaxNotesPlayed) + " notes");
        break;
      }
      std::string where = "note " + std::to_string(index) + " '" + token + "': ";
      NoteRecipe note;
      std::string_view pitch = token;
      // "C4+E4:0.5" splits into the chord C4+E4 and 0.5 beats; without a colon the note lasts 1
      // beat.
      if (std::size_t colon = token.find(':'); colon != std::string::npos) {
        pitch = std::string_view(token).substr(0, colon);
        std::optional<double> beats = ParseNumber(std::string_view(token).substr(colon + 1));
        if (!beats || !Range{0.0, 64.0, true}.Contains(*beats)) {
          Fail(at, where + "expected a length in beats in (0, 64] after ':'");
          break;
        }
        note.beats = *beats;
      }
      if (pitch == "x") {
        if (!track.voice.frequency && track.voice.wave != Wave::Noise) {
          Fail(at, where + "'x' plays the voice's own \"frequency\", which it does not have");
          break;
        }
        // Noise may have no frequency but still needs an entry here, as an empty list would make
        // the note a rest.
        note.frequencies.push_back(track.voice.frequency.value_or(0.0));
      } else if (pitch != "-") {
        std::size_t begin = 0;
        // The test is <= so that an empty pitch, as in ":1" or after the plus in "C4+", still
        // enters the loop and fails.
        while (begin <= pitch.size()) {
          std::size_t plus = pitch.find('+', begin);
          std::string_view one = pitch.substr(begin, plus == std::string_view::npos ? std::string_view::npos : plus - begin);
          std::optional<double> hz = NoteFrequency(one);
          if (!hz) hz = ParseNumber(one);
          if (!hz || !Range{0.0, 20000.0, true}.Contains(*hz)) {
            Fail(at, where + "expected a note name such as \"C4\" or \"F#3\", Hz, \"-\" or \"x\"");
            break;
          }
          note.frequencies.push_back(*hz);
          if (plus == std::string_view::npos) break;
          begin = plus + 1;
        }
      }
      track.notes.push_back(std::move(note));
    }
    if (ok() && track.notes.empty()) Fail(Join(path, "notes"), "expected at least one note");
    if (ok() && track.notes.size() * static_cast<std::size_t>(track.repeat) > kMaxNotesPlayed) {
      Fail(Join(path, "notes"), "more than " + std::to_string(kMaxNotesPlayed) + " notes played (" +
                                    std::to_string(track.notes.size()) + " notes, " + std::to_string(track.repeat) +
                                    " times)");
    }
    return track;
  }

  std::string_view source_;
  std::string error_;
};

// --- Making the sound ---

std::uint64_t SplitMix(std::uint64_t& state) {
  // The SplitMix64 generator: the state moves on by a fixed step and the mixing below touches only
  // the result, so the same starting state always gives the same series.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

/// The seed of one event's noise: the same recipe always gives the same noise, and
/// adding a layer does not change the noise of the others.
std::uint64_t EventSeed(std::uint64_t recipeSeed, std::uint64_t group, std::uint64_t index) {
  std::uint64_t s = recipeSeed * 0x100000001B3ull + group * 0x9E3779B97F4A7C15ull + index;
  SplitMix(s);
  return s;
}

double Fraction(double x) { return x - std::floor(x); }

/// The band-limiting correction of a step in a waveform (polyBLEP), so that square and
/// saw waves do not alias audibly at high notes.
double Blep(double phase, double step) {
  // Just after the jump the correction starts at -1 and rises to 0 within one step. With a step of
  // 0.01, phase 0.005 gives t = 0.5 and 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  // Just before the jump it rises from 0 to 1. The two stretches cannot overlap, because
  // Oscillator::Next only asks for steps below 0.45.
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double WaveSample(Wave wave, double phase, double step, double duty) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw: return 2.0 * phase - 1.0 - Blep(phase, step);
    case Wave::Square:
      // A square jumps twice a cycle, up at phase 0 and down at duty. The second correction shifts
      // the phase so that duty falls on 0, and is subtracted because that jump goes down.
      return (phase < duty ? 1.0 : -1.0) + Blep(phase, step) - Blep(Fraction(phase + 1.0 - duty), step);
    case Wave::Noise: return 0.0;
  }
  return 0.0;
}

/// The voice's level at `t` seconds into a note held for `hold` seconds.
double EnvelopeLevel(const Envelope& e, double t, double hold) {
  // A stage of zero length is skipped by the < tests, so neither division is by 0. With attack
  // 0.1, decay 0.2 and sustain 0.5, s = 0.2 gives 1 - 0.5 × 0.1 / 0.2 = 0.75.
  auto held = [&](double s) {
    if (s < e.attack) return s / e.attack;
    if (s < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (s - e.attack) / e.decay;
    return e.sustain;
  };
  if (t < hold) return held(t);
  if (e.release <= 0.0) return 0.0;
  // The release starts from the level reached at the end of the hold and not from sustain, so a
  // note let go during its attack does not jump first.
  return held(hold) * std::max(0.0, 1.0 - (t - hold) / e.release);
}

/// A second-order filter section (the usual audio-cookbook forms), in transposed direct
/// form II so that coefficients may change while it runs.
class Biquad {
 public:
  // Changes only the coefficients; s1_ and s2_ keep the signal's history, so a sweep goes on
  // without a restart.
  void Set(FilterType type, double frequency, double q) {
    // Kept to 0.45 of the sample rate, 19845 Hz, to stay clear of half the rate, where sin(w)
    // reaches 0; a recipe's cutoff may be as high as 20000.
    double w = kTwoPi * std::clamp(frequency, 10.0, 0.45 * kRate) / kRate;
    double c = std::cos(w);
    double alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    switch (type) {
      case FilterType::Lowpass: b0_ = b2_ = (1.0 - c) / 2.0; b1_ = 1.0 - c; break;
      case FilterType::Highpass: b0_ = b2_ = (1.0 + c) / 2.0; b1_ = -(1.0 + c); break;
      case FilterType::Bandpass: b0_ = alpha; b1_ = 0.0; b2_ = -alpha; break;
      case FilterType::None: b0_ = a0; b1_ = b2_ = 0.0; break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  // Must be given the samples one by one and in order, since s1_ and s2_ carry over from call to
  // call.
  double Process(double x) {
    double y = b0_ * x + s1_;
    s1_ = b1_ * x - a1_ * y + s2_;
    s2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double s1_ = 0, s2_ = 0;
};

/// The voice's filtering: the vowel's formants (three band-passes side by side), then
/// its own filter.
class FilterChain {
 public:
  explicit FilterChain(const VoiceRecipe& v) : voice_(v) {}

  /// Sets the coefficients for `t` seconds into a note held `hold` seconds.
  void Follow(double t, double hold) {
    // The share of the hold gone by. It stays at 1 through the release, so the filters rest at
    // their end values there.
    double along = hold > 0.0 ? std::clamp(t / hold, 0.0, 1.0) : 0.0;
    if (!voice_.vowels.empty()) {
      Formants f = voice_.vowels.front();
      if (voice_.vowels.size() > 1) {
        double at = along * static_cast<double>(voice_.vowels.size() - 1);
        // The last vowel has no next one to blend towards, so i stops at size - 2: with 3 vowels
        // and along = 1, at is 2, i is 1 and k is 1, which gives exactly the third vowel.
        std::size_t i = std::min(static_cast<std::size_t>(at), voice_.vowels.size() - 2);
        double k = at - static_cast<double>(i);
        const Formants& a = voice_.vowels[i];
        const Formants& b = voice_.vowels[i + 1];
        f = Formants{a.f1 + (b.f1 - a.f1) * k, a.f2 + (b.f2 - a.f2) * k, a.f3 + (b.f3 - a.f3) * k};
      }
      double s = voice_.formantShift;
      // Bandwidths of about 80, 100 and 120 Hz, as in speech.
      formant_[0].Set(FilterType::Bandpass, f.f1 * s, std::max(1.0, f.f1 * s / 80.0));
      formant_[1].Set(FilterType::Bandpass, f.f2 * s, std::max(1.0, f.f2 * s / 100.0));
      formant_[2].Set(FilterType::Bandpass, f.f3 * s, std::max(1.0, f.f3 * s / 120.0));
    }
    const FilterRecipe& sweep = voice_.filter;
    if (sweep.type != FilterType::None) {
      // The cutoff covers equal ratios in equal times: from 200 to 3200 Hz, half way is 200 ×
      // 16^0.5 = 800 Hz and not 1700.
      double cutoff = sweep.cutoffTo ? sweep.cutoff * std::pow(*sweep.cutoffTo / sweep.cutoff, along) : sweep.cutoff;
      filter_.Set(sweep.type, cutoff, sweep.q);
    }
  }

  double Process(double x) {
    if (!voice_.vowels.empty()) {
      x = formant_[0].Process(x) + 0.6 * formant_[1].Process(x) + 0.3 * formant_[2].Process(x);
    }
    if (voice_.filter.type != FilterType::None) x = filter_.Process(x);
    return x;
  }

 private:
  // A reference, as in Oscillator, so the recipe must outlive the rendering; the clip's function
  // holds it until Render returns.
  const VoiceRecipe& voice_;
  std::array<Biquad, 3> formant_;
  Biquad filter_;
};

/// The raw tone or noise of a voice at one pitch, sample by sample.
class Oscillator {
 public:
  Oscillator(const VoiceRecipe& v, double frequency, std::uint64_t seed)
      : voice_(v), frequency_(frequency), noise_(seed), phases_(v.partials.size(), 0.0) {
    for (const Partial& p : v.partials) ratios_.push_back(p.ratio);
  }

  /// The base frequency in Hz at `t` seconds into a note held `hold` seconds.
  double FrequencyAt(double t, double hold) const {
    double semitones = 0.0;
    if (voice_.glide != 0.0) {
      // With a glide of 12 over 0.5 s, t = 0.25 gives 6 semitones, so 440 Hz has become 440 ×
      // 2^0.5, about 622 Hz. Past span the pitch stays where the glide ended; a span of 0 puts it
      // there from the first sample.
      double span = voice_.glideTime.value_or(hold);
      semitones += voice_.glide * (span > 0.0 ? std::min(1.0, t / span) : 1.0);
    }
    if (voice_.vibrato.depth > 0.0) semitones += voice_.vibrato.depth * std::sin(kTwoPi * vibratoRate_ * t);
    return semitones == 0.0 ? frequency_ : frequency_ * std::pow(2.0, semitones / 12.0);
  }

  /// Makes every partial complete a whole number of cycles over `seconds` (for steady
  /// layers of a loop), the vibrato too.
  void TuneToLoop(double seconds, std::int64_t frames) {
    // Rounds to whole cycles, but at least one: 5.2 Hz over 1.5 s is 7.8 cycles, so it becomes 8 /
    // 1.5, about 5.33 Hz. A rate of 0 stays off.
    auto whole = [&](double rate) { return rate > 0.0 ? std::max(1.0, std::round(rate * seconds)) / seconds : 0.0; };
    // Set first, because FrequencyAt in the sum below must already use the new rate.
    vibratoRate_ = whole(voice_.vibrato.rate);
    double cycles = 0.0;
    for (std::int64_t i = 0; i < frames; ++i) cycles += FrequencyAt(static_cast<double>(i) / kRate, seconds) / kRate;
    // Noise without a frequency has no cycles to tune, and the next line would divide by 0.
    if (cycles <= 0.0) return;
    // A base of 100.3 Hz over 2 s makes 200.6 cycles, so ratio 1 becomes 201 / 200.6 and that
    // partial sounds at 100.5 Hz, ending the loop where it began.
    for (double& ratio : ratios_) ratio = std::max(1.0, std::round(ratio * cycles)) / cycles;
  }

  double Next(double t, double hold) {
    if (voice_.wave == Wave::Noise) {
      // The top 53 bits fit a double exactly; times 2^-52 they run from 0 to just under 2, so the
      // noise lies from -1 to just under 1.
      return static_cast<double>(SplitMix(noise_) >> 11) * 0x1.0p-52 - 1.0;
    }
    double base = FrequencyAt(t, hold);
    double sum = 0.0;
    for (std::size_t k = 0; k < phases_.size(); ++k) {
      double step = base * ratios_[k] / kRate;
      // Partials above the band the clip can hold would fold back as noise.
      if (step < 0.45) sum += voice_.partials[k].gain * WaveSample(voice_.wave, phases_[k], step, voice_.duty);
      // The phase is added up step by step and not worked out from t, so that glides and vibrato
      // bend the pitch without jumps. It also moves on for muted partials, which keeps them in
      // step when a falling pitch brings them back.
      phases_[k] = Fraction(phases_[k] + step);
    }
    return sum;
  }

  double tremoloRate() const { return tremoloRate_; }
  void SetTremoloRate(double rate) { tremoloRate_ = rate; }

 private:
  const VoiceRecipe& voice_;
  double frequency_;
  std::uint64_t noise_;
  std::vector<double> phases_;
  std::vector<double> ratios_;
  double vibratoRate_ = voice_.vibrato.rate;
  double tremoloRate_ = voice_.tremolo.rate;
};

double Tremolo(const Lfo& lfo, double rate, double t) {
  if (lfo.depth == 0.0) return 1.0;
  // Starts at full level and dips by depth half way through the cycle: a depth of 0.4 swings
  // between 1 and 0.6.
  return 1.0 - lfo.depth * (0.5 - 0.5 * std::cos(kTwoPi * rate * t));
}

/// The clip being made: interleaved double samples; in a loop, what runs past the end
/// carries on at the start.
class Mixdown {
 public:
  Mixdown(std::int64_t frames, int channels, bool loop)
      : frames_(frames), channels_(channels), loop_(loop), data_(static_cast<std::size_t>(frames * channels), 0.0) {}

  std::int64_t frames() const { return frames_; }

  void Add(std::int64_t frame, double sample, double pan) {
    if (frame >= frames_) {
      // Samples past the end are dropped unless the clip loops. A loop of no frames has no place
      // for them either, and the remainder below would divide by 0.
      if (!loop_ || frames_ == 0) return;
      // In a loop of 44100 frames, frame 44200 is added to frame 100.
      frame %= frames_;
    }
    auto at = static_cast<std::size_t>(frame * channels_);
    if (channels_ == 1) {
      data_[at] += sample;
    } else {
      // Panning only turns down the far side: pan 0.5 gives 0.5 on the left and 1 on the right,
      // and the centre leaves both at 1. A mono clip ignores pan.
      data_[at] += sample * std::min(1.0, 1.0 - pan);
      data_[at + 1] += sample * std::min(1.0, 1.0 + pan);
    }
  }

  /// Scales the peak to `volume`, fades the end of a clip that does not loop, and
  /// rounds to 16 bits.
  std::vector<std::int16_t> Finish(double volume) {
    if (!loop_) {
      std::int64_t fade = std::min(kEndFade, frames_);
      for (std::int64_t i = 0; i < fade; ++i) {
        // Counted back from the end, so the last frame is multiplied by 0 and, in a fade of 64,
        // the earliest by 63 / 64.
        double k = static_cast<double>(i) / static_cast<double>(fade);
        for (int c = 0; c < channels_; ++c) data_[static_cast<std::size_t>((frames_ - 1 - i) * channels_ + c)] *= k;
      }
    }
    double peak = 0.0;
    for (double s : data_) peak = std::max(peak, std::abs(s));
    // The sum may have gone far past 1, as the scale is found from the whole mix after the fade. A
    // silent mix has a peak of 0 and gets scale 0 in place of a division by 0.
    double scale = peak > 0.0 ? volume / peak : 0.0;
    std::vector<std::int16_t> out(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
      out[i] = static_cast<std::int16_t>(std::clamp(std::lround(data_[i] * scale * 32767.0), -32767l, 32767l));
    }
    return out;
  }

 private:
  std::int64_t frames_;
  int channels_;
  bool loop_;
  std::vector<double> data_;
};

/// One note or layer: `voice` at `frequency`, from `start` seconds, held for `hold`
/// seconds and then released.
void RenderEvent(const VoiceRecipe& voice, double frequency, double start, double hold, std::uint64_t seed, bool loop,
                 Mixdown& out) {
  Oscillator osc(voice, frequency, seed);
  FilterChain filters(voice);
  std::int64_t first = std::llround(start * kRate);
  auto count = static_cast<std::int64_t>(std::ceil((hold + voice.envelope.release) * kRate));
  // Cuts off what would fall past the end; for an event that starts beyond it, count is negative
  // and nothing is made. A loop keeps the full length, because Mixdown carries the tail round to
  // the start.
  if (!loop) count = std::min(count, out.frames() - first);
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % kControlStep == 0) filters.Follow(t, hold);
    double s = osc.Next(t, hold) * EnvelopeLevel(voice.envelope, t, hold) * Tremolo(voice.tremolo, osc.tremoloRate(), t);
    out.Add(first + i, filters.Process(s) * voice.gain, voice.pan);
  }
}

/// A steady layer of a loop: a repeating signal exactly one loop long, filtered as one
/// (the filter runs round twice and the second round is kept, so that its state at the
/// end matches the start).
void RenderSteady(const VoiceRecipe& voice, double frequency, std::uint64_t seed, Mixdown& out) {
  const std::int64_t frames = out.frames();
  // Taken from the rounded frame count and not from the recipe's length, so that whole cycles fit
  // the samples made.
  const double seconds = static_cast<double>(frames) / kRate;
  Oscillator osc(voice, frequency, seed);
  osc.TuneToLoop(seconds, frames);
  if (voice.tremolo.rate > 0.0) osc.SetTremoloRate(std::max(1.0, std::round(voice.tremolo.rate * seconds)) / seconds);
  // The signal is stored because the filter has to hear the same samples twice; noise made anew
  // would differ in the second round.
  std::vector<double> raw(static_cast<std::size_t>(frames));
  for (std::int64_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kRate;
    raw[static_cast<std::size_t>(i)] = osc.Next(t, seconds) * Tremolo(voice.tremolo, osc.tremoloRate(), t);
  }
  FilterChain filters(voice);
  // Setting the filters once is enough, since ReadLayer refuses a cutoff sweep or several vowels
  // on a steady layer.
  filters.Follow(0.0, seconds);
  for (double s : raw) filters.Process(s);
  for (std::int64_t i = 0; i < frames; ++i) {
    out.Add(i, filters.Process(raw[static_cast<std::size_t>(i)]) * voice.gain, voice.pan);
  }
}

// Works from the recipe alone, so it can run on the audio worker or on whichever thread first
// reads the clip's samples.
std::vector<std::int16_t> Render(const Recipe& r) {
  Mixdown out(std::llround(r.length * kRate), r.channels, r.loop);
  for (std::size_t i = 0; i < r.layers.size(); ++i) {
    const LayerRecipe& layer = r.layers[i];
    std::uint64_t seed = EventSeed(r.seed, 0, i);
    double frequency = layer.voice.frequency.value_or(0.0);
    if (r.loop && !layer.duration) {
      RenderSteady(layer.voice, frequency, seed, out);
    } else {
      double hold = layer.duration.value_or(std::max(0.0, r.length - layer.start));
      RenderEvent(layer.voice, frequency, layer.start, hold, seed, r.loop, out);
    }
  }
  for (std::size_t i = 0; i < r.tracks.size(); ++i) {
    const TrackRecipe& track = r.tracks[i];
    const double beat = 60.0 / track.tempo;
    double at = track.start;
    std::uint64_t index = 0;
    for (int pass = 0; pass < track.repeat; ++pass) {
      for (const NoteRecipe& note : track.notes) {
        for (double frequency : note.frequencies) {
          // At tempo 120 and gate 0.9 a note of one beat is held for 0.45 s of its 0.5 s. The
          // notes of a chord share the same start.
          RenderEvent(track.voice, frequency, at, note.beats * beat * track.gate, EventSeed(r.seed, i + 1, index++),
                      r.loop, out);
        }
        // Moves on by the full beats whatever the gate, and for rests too, so the rhythm does not
        // depend on how long notes are held. Repeats follow one another without a gap.
        at += note.beats * beat;
      }
    }
  }
  return out.Finish(r.volume);
}

}  // namespace

// Returns null with error set when the text is not JSON or the recipe is refused. Otherwise only
// the clip's shape is settled here, and the synthesis waits until the samples are needed.
std::shared_ptr<AudioClip> RenderSoundRecipe(std::string_view text, std::string_view source, std::string& error) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser's message gives the line and column.
    error = std::string(source) + ": not valid JSON: " + e.what();
    return nullptr;
  }
  Parser parser(source);
  Recipe recipe = parser.ReadRecipe(j);
  if (!parser.ok()) {
    error = parser.error();
    return nullptr;
  }
  // The same rounding as in Render, so the length the clip reports matches the samples it gets
  // later.
  const std::int64_t frames = std::llround(recipe.length * kRate);
  // Copied out because the capture below moves recipe away.
  const int channels = recipe.channels;
  return std::make_shared<AudioClip>(channels, frames, [recipe = std::move(recipe)] { return Render(recipe); });
}

std::shared_ptr<AudioClip> RenderSoundRecipeFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the sound recipe";
    return nullptr;
  }
  std::ostringstream text;
  // An empty file gives empty text, which then fails as invalid JSON under the file's name.
  text << in.rdbuf();
  return RenderSoundRecipe(text.str(), file.string(), error);
}

}  // namespace engine
