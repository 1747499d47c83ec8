// The output side of audio: what actually makes (or records) the sound of each voice.
//
// The Audio system keeps the state of every voice (clip, position, playing, paused) on
// the game's own clock, so that the game behaves the same with or without a sound
// device; a back end is only told what to sound. Voices that reach the end of a
// non-looping clip are not stopped by the system: the back end lets them run out.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

/// Names one voice: a clip being played by a source (its clip or a one-shot). 0 is none.
using VoiceId = std::uint32_t;

/// How a voice sounds at this moment.
struct VoiceMix {
  /// Linear gain 0..1: the source's volume × the one-shot's volume scale × the distance
  /// attenuation; 0 while the source is muted.
  float gain = 1.0f;
  /// Playback rate (1 = as recorded, 2 = an octave up and twice as fast); 0 holds still.
  float pitch = 1.0f;
  /// Stereo position, -1 (left) .. 1 (right).
  float pan = 0.0f;
  bool loop = false;

  bool operator==(const VoiceMix&) const = default;
};

/// Everything a back end learns when a voice starts.
struct VoiceStart {
  std::shared_ptr<const AudioClip> clip{};
  VoiceMix mix;
  /// True for AudioSource::PlayOneShot, false for AudioSource::Play.
  bool oneShot = false;
  /// The volume scale the one-shot was asked with (1 for Play).
  float volumeScale = 1.0f;
  /// Name of the source's object, for logs.
  std::string_view source{};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Short name for logs ("silent", "mixer").
  virtual std::string_view name() const = 0;
  /// Starts voice `id` from the beginning of its clip.
  virtual void Start(VoiceId id, const VoiceStart& start) = 0;
  /// The voice's gain, pitch, pan or looping changed.
  virtual void Update(VoiceId id, const VoiceMix& mix) = 0;
  /// Holds the voice where it is (true) or lets it go on (false).
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  /// Silences the voice at once; its id is not used again.
  virtual void Stop(VoiceId id) = 0;
  /// Once per frame, after every voice was updated (housekeeping of finished voices).
  virtual void EndFrame() {}
};

}  // namespace engine
