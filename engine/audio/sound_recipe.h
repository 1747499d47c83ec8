// Sound recipes: every sound of the game is synthesised from a small JSON file in
// content/sounds/NAME.json and rendered to PCM, deterministically, when it is loaded.
//
// A recipe (times in seconds, frequencies in Hz or as note names such as "A4", "F#3",
// "Bb2"; pitch changes in semitones):
//
//   {
//     "length": 2.0,        required, 0 < length <= 60: the clip's length
//     "channels": 1,        1 (mono, the default) or 2 (stereo)
//     "loop": false,        true: the clip is made to repeat seamlessly (see below)
//     "volume": 0.8,        peak level 0..1 the finished sound is scaled to
//     "seed": 1,            seed of the noise (whole number >= 0)
//     "layers": [ LAYER, ... ],    single sounds placed in time
//     "tracks": [ TRACK, ... ]     sequences of notes
//   }
//
// LAYER is a VOICE plus
//     "frequency": 440 or "A4"   required except for noise
//     "start": 0                 when it begins
//     "duration": 0.5            how long it is held before its release (default: to
//                                the end; in a loop, a layer without a duration is a
//                                steady sound that runs round the whole loop)
// TRACK:
//     "voice": VOICE             how every note sounds
//     "tempo": 120               beats per minute, required
//     "notes": "C4:1 E4:0.5 -:0.5 C4+E4+G4:2 x:0.25"
//                                space-separated PITCH:BEATS (":BEATS" may be left out
//                                for one beat); PITCH is a note, several joined by "+"
//                                (a chord), "-" (a rest) or "x" (the voice's own
//                                "frequency": drums)
//     "start": 0, "repeat": 1    when the first note begins; times the notes are played
//     "gate": 0.9                part of each note's length it is held before release
// VOICE (every field optional, except "wave"):
//     "wave": "sine" | "triangle" | "square" | "saw" | "noise"
//     "frequency"                only for "x" notes of a track
//     "gain": 1                  mix level
//     "pan": 0                   -1 left .. 1 right (stereo recipes)
//     "duty": 0.5                high part of a square wave's cycle, 0.05..0.95
//     "partials": [[1, 1]]       [frequency ratio, gain] pairs added together: [[1, 1],
//                                [2, 0.5]] adds the octave; [[1, 1], [2.76, 0.4]] rings
//     "envelope": {"attack": 0.005, "decay": 0, "sustain": 1, "release": 0.02}
//                                attack, decay and release in seconds; sustain 0..1
//     "glide": -12, "glideTime": 0.1
//                                pitch bend in semitones reached after glideTime
//                                (default: the note's whole length)
//     "vibrato": {"rate": 5, "depth": 0.3}    Hz, semitones
//     "tremolo": {"rate": 8, "depth": 0.5}    Hz, 0..1 of the level
//     "filter": {"type": "lowpass" | "highpass" | "bandpass", "cutoff": 1000,
//                "cutoffTo": 200, "q": 0.707}  cutoffTo: swept there over the note
//     "vowel": "a" | ["o", "i"]  a voice-like formant filter, one of "a", "e", "i",
//                                "o", "u", or a list it moves through over the note
//     "formantShift": 1          scales the formants (about 1.2 for a higher voice)
//
// Looping recipes: notes and layers that ring past the end carry on at the start, and
// the steady layers (no duration) are tuned to a whole number of cycles (and of
// vibrato and tremolo cycles) per loop and filtered as a repeating signal, so the
// last sample runs straight into the first. Steady layers take no envelope, glide or
// filter sweep.
//
// Unknown fields are errors, so that a misspelt name is not silently ignored.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Renders the recipe in `json` to a clip. Null on a bad recipe, with `error` set to
/// "SOURCE: FIELD: what was expected" (`source` names the file).
std::shared_ptr<AudioClip> RenderSoundRecipe(std::string_view json, std::string_view source, std::string& error);

/// Reads and renders the recipe file `file`; errors name the file.
std::shared_ptr<AudioClip> RenderSoundRecipeFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
